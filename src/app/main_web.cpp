// The browser's entry: the page's saves are loaded from IndexedDB first, then the game starts
// in its window (the page's canvas) and main returns; the page's animation frames run it.
#include <cstdio>
#include <exception>

#include "app/app.h"
#include "app/options.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"

namespace {

bb::app::Options& StartOptions() {
    static bb::app::Options options;
    return options;
}

void StartGame() {
    try {
        if (bb::app::Run(StartOptions()) != 0)
            bb::log::Error("app: the game could not start in this page");
    } catch (const std::exception& e) {
        bb::log::Error("app: stopped by an unexpected error: {}", e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = bb::app::ParseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "ballbloom: %s\n", parsed.error.c_str());
        return 2;
    }
    StartOptions() = parsed.options;
    // The page draws through WebGL; the desktop's look for a GPU device finds none in the
    // page's file system and would pick the software path.
    if (StartOptions().renderer == "auto")
        StartOptions().renderer = "gpu";
    if (!StartOptions().dataDir.empty())
        bb::storage::SetDataDir(StartOptions().dataDir);
    bb::storage::OpenDataDir(&StartGame);
    return 0;
}
