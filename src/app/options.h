#pragma once
// The command line of ballbloom.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/edition.h"

namespace bb::app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::int64_t frames = 0;  // 0: until quit (window only)
    std::filesystem::path screenshot;
    std::optional<std::pair<int, int>> window;  // pixels
    std::filesystem::path dataDir;
    std::optional<std::uint64_t> seed;
    float timeScale = 1;
    std::filesystem::path script;   // "-": standard input; empty: no script
    std::string sdk;                // SDK backend name; empty: the build's default
    std::string renderer = "auto";  // window drawing: auto, gpu or soft
    bool debugPanel = false;        // the debug panel shows from the start (F1 toggles it)
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

// The command line as `edition` takes it: the players' game refuses the debug panel and the
// Android backends.
ParseResult ParseOptions(const std::vector<std::string>& args, Edition edition = ThisEdition());
std::string Usage(Edition edition = ThisEdition());
// "ballbloom 0.1.0\n".
std::string VersionText();

}  // namespace bb::app
