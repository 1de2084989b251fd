#pragma once
// The two device settings start-up makes: the target frame rate and the screen-sleep timeout.
// Setting one stores it and hands it to the platform, which applies what it can (the window
// paces its frames and turns the screen saver off; an Android activity keeps the screen on).
namespace bb {

struct DeviceSettings {
    static constexpr int NEVER_SLEEP = -1;  // screen-sleep timeout: keep the screen awake
    static constexpr int SYSTEM_SETTING = -2;

    static inline int targetFrameRate = -1;  // frames per second; -1: the platform's default
    static inline int sleepTimeout = SYSTEM_SETTING;

    static void SetTargetFrameRate(int fps);
    static void SetSleepTimeout(int timeout);
};

}  // namespace bb
