// libFuzzer target: arbitrary bytes as a level table. The validator never crashes, and every
// entry of a table it passes gives a full board with a move.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "game/flow/levels/level_config.h"
#include "game/flow/levels/level_validator.h"
#include "sdk/json/json_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bb;
    static const bool quiet = (bb::log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto problems = ValidateLevelTableText("fuzz", text);
    for (const auto& problem : problems)
        (void)problem.Text();
    std::string error;
    const auto table = json::TryParse<LocalLevelConfig>(text, error);
    if (!table)
        return 0;
    for (const LevelConfig& level : table->configs) {
        const auto tiles = level.Tiles();
        if (problems.empty()) {
            BB_FUZZ_CHECK(tiles.has_value());
            BB_FUZZ_CHECK(HasMove(*tiles));
        } else if (tiles) {
            (void)HasMove(*tiles);
        }
        for (const std::string& row : level.stage)
            (void)ParseLevelRow(row);
    }
    (void)table->Get(1);
    return 0;
}
