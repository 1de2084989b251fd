#pragma once
// The two device settings start-up makes: the target frame rate and the screen-sleep timeout.
// The platform layer (window, Android activity) reads them and applies what it can.
namespace bb {

struct DeviceSettings {
    static constexpr int NEVER_SLEEP = -1;  // screen-sleep timeout: keep the screen awake
    static constexpr int SYSTEM_SETTING = -2;

    static inline int targetFrameRate = -1;  // frames per second; -1: the platform's default
    static inline int sleepTimeout = SYSTEM_SETTING;
};

}  // namespace bb
