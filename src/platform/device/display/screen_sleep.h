#pragma once
// Whether the screen may dim and lock while the game runs (the device's screen-sleep policy).
// The game sets it; the window applies it (on the desktop: the screen saver on or off).
#include <cstdint>

namespace bb::device {

// True: the screen stays on. False (the default): the system's own setting applies.
void SetKeepScreenOn(bool keepOn);
bool KeepScreenOn();
// Counts the changes, so an applier can tell it has work to do.
std::uint64_t ScreenSleepRevision();

}  // namespace bb::device
