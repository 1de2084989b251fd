// libFuzzer target: arbitrary bytes as the page's arguments (the input split at NUL bytes into
// words, as the page hands its argument list to main). Parsing never throws; what it accepts
// stays within the ranges the game relies on, and what it refuses says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bb;
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    for (const app::Edition edition : {app::Edition::Development, app::Edition::Player}) {
        const app::ParseResult parsed = app::ParseOptions(args, edition);
        if (!parsed.ok())
            continue;
        const app::Options& o = parsed.options;
        BB_FUZZ_CHECK(o.timeScale == 0 || (o.timeScale >= 0.01f && o.timeScale <= 100));
        BB_FUZZ_CHECK(o.frames >= 0);
        if (o.window)
            BB_FUZZ_CHECK(o.window->first >= 64 && o.window->first <= 8192 &&
                          o.window->second >= 64 && o.window->second <= 8192);
        BB_FUZZ_CHECK(o.renderer == "auto" || o.renderer == "gpu" || o.renderer == "soft");
        if (edition == app::Edition::Player)
            BB_FUZZ_CHECK(!o.debugPanel && o.sdk != "android");
    }
    return 0;
}
