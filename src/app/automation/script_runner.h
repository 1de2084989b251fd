#pragma once
// Running a script file (or standard input) against the scene already built, for `--script`.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/automation/game_probe.h"

namespace bb {
class GameWindow;
}

namespace bb::automation {

class ScriptDriver;

struct ScriptRun {
    std::filesystem::path script;  // "-" reads standard input
    std::shared_ptr<const GameProbe> probe;
    // When set, every stepped frame pumps its events and draws it when something changed.
    GameWindow* window = nullptr;
    std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
    // Adds the app's own commands to the driver before the first line runs.
    std::function<void(ScriptDriver&)> addCommands;
};

// Answers go to standard output, one JSON line each; while the script runs, anything else
// written to standard output is sent to standard error instead, so the answers stay parseable.
// The app's quit notice runs exactly once: by `quit`, or at the end of the input. Returns the
// exit code: 0, or 2 (one log line) when the script cannot be read.
int RunScript(const ScriptRun& run);

}  // namespace bb::automation
