#pragma once
// Start-up figures in the log: the wall time from process start to the end of the first frame
// that shows the main window, and of the first frame with a level in play (the board entered).
#include <chrono>
#include <memory>

#include "app/automation/game_probe.h"

namespace bb::automation {

// Watches the ends of frames until both moments have passed, logging one line for each:
// "timing: main window shown after X ms (frame N)" and "timing: first playable frame after
// X ms (frame N)".
void LogStartupTimes(std::shared_ptr<const GameProbe> probe,
                     std::chrono::steady_clock::time_point processStart);

}  // namespace bb::automation
