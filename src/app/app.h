#pragma once
// Running the game: in a window (real time, sound) or headless (fixed steps, no window, no
// sound device), per the command line.
#include "app/options.h"

namespace bb::app {

// Returns the process exit code.
int Run(const Options& options);

}  // namespace bb::app
