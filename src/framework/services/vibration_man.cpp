/*
 * Keeps a haptic on/off switch in memory, mirrored in the preferences, and drops requests while it
 * is off. Haptic tests only the member, so Init must run first for a stored "off" to count.
 */
#include "framework/services/vibration_man.h"

#include "platform/storage/prefs.h"

namespace bb {

bool VibrationMan::GetVibrationEnabled() {
    auto& prefs = storage::Prefs::Instance();
    if (!prefs.HasKey(K_VIBRATION_ENABLE_FLAG)) {
        SetVibrationEnabled(true);
    } else {
        _enableVibration = prefs.GetInt(K_VIBRATION_ENABLE_FLAG) == 1;
    }
    return _enableVibration;
}

void VibrationMan::SetVibrationEnabled(bool value) {
    _enableVibration = value;
    auto& prefs = storage::Prefs::Instance();
    prefs.SetInt(K_VIBRATION_ENABLE_FLAG, value ? 1 : 0);
    prefs.Flush();
}

void VibrationMan::Haptic(int type, bool defaultToRegularVibrate, bool alsoRumble,
                          RoutineHost* routineHost, int controllerID) {
    if (!_enableVibration) {
        return;
    }
    // The cast does no range check, so callers must pass a valid kind.
    Haptics::Instance().Play({static_cast<HapticType>(type), defaultToRegularVibrate, alsoRumble,
                              routineHost, controllerID});
}

}  // namespace bb
