#pragma once
// The game's haptic switch and relay: requests reach the haptics service only while the
// stored switch is on.
#include <string>

#include "framework/core/singleton.h"
#include "platform/device/haptics/haptics.h"

namespace bb {

class VibrationMan : public GSingleton<VibrationMan> {
  public:
    static constexpr const char* K_VIBRATION_ENABLE_FLAG = "vibration_enable_flag";

    void Init() { GetVibrationEnabled(); }
    // Reads the stored switch: missing means on (and 1 is written); any value but 1 is off.
    bool GetVibrationEnabled();
    // Keeps the switch and stores 1 or 0, flushed at once.
    void SetVibrationEnabled(bool value);
    bool VibrationEnabled() const { return _enableVibration; }

    // Forwards to the haptics service, unchanged, while the switch is on; nothing otherwise.
    // `type` is a haptic kind 0..9 (see HapticType).
    void Haptic(int type, bool defaultToRegularVibrate = false, bool alsoRumble = false,
                RoutineHost* routineHost = nullptr, int controllerID = -1);

  private:
    friend class GSingleton<VibrationMan>;
    VibrationMan() = default;

    bool _enableVibration = true;
};

}  // namespace bb
