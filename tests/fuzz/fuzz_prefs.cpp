// libFuzzer target: arbitrary bytes as the preferences file. Loading never crashes, keeps only
// whole integer values, and what it kept flushes and reloads equal.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_support.h"
#include "platform/storage/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bb;
    static const std::filesystem::path dir = fuzz::ScratchDir("bb_fuzz_prefs");
    fuzz::Empty(dir);
    const auto file = dir / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    storage::Prefs prefs(file);
    const auto loaded = prefs.All();
    // A change forces a write of everything that was kept.
    prefs.SetInt("fuzz_written", 1);
    BB_FUZZ_CHECK(prefs.Flush());
    storage::Prefs again(file);
    auto expected = loaded;
    expected["fuzz_written"] = 1;
    BB_FUZZ_CHECK(again.All() == expected);
    return 0;
}
