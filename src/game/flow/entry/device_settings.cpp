#include "game/flow/entry/device_settings.h"

#include "platform/device/display/screen_sleep.h"
#include "platform/loop/clock.h"

namespace bb {

void DeviceSettings::SetTargetFrameRate(int fps) {
    targetFrameRate = fps;
    Clock::Instance().SetTargetFrameRate(fps);
}

void DeviceSettings::SetSleepTimeout(int timeout) {
    sleepTimeout = timeout;
    // A timeout in seconds has no desktop counterpart; only "never" changes anything.
    device::SetKeepScreenOn(timeout == NEVER_SLEEP);
}

}  // namespace bb
