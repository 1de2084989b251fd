// libFuzzer target: the JSON writer. Records built from arbitrary bytes (any text, any number,
// floats included) are written and read back: the text always parses, and reads back equal
// whenever the record holds only what JSON can carry (finite floats, valid UTF-8).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "game/flow/levels/level_config.h"
#include "player/user_data.h"
#include "player/user_data_io.h"
#include "sdk/json/json_parser.h"

namespace {

// Decides whether the equality checks below may run, so it has to be as strict as UTF-8 itself.
// The lead byte gives the number of continuation bytes and the top bits of the code point, and
// each continuation byte adds six more. E2 82 AC starts with cp 0x2, becomes 0x82, then 0x20AC. An
// empty string is valid.
bool ValidUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            extra = 1, cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            extra = 2, cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            extra = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // Must come before the loop below, which reads s[i + extra]; a sequence cut off by the end
        // of the string is refused here.
        if (i + extra >= s.size() && extra > 0)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Indexed by extra: the smallest code point that needs that many continuation bytes. C0 80
        // decodes to 0, below 0x80, so this overlong form is refused, as are surrogates and values
        // past 0x10FFFF, which the lead byte tests let through.
        const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Copies raw bits instead of asking for a number in a range, so NaN, infinities, negative zero and
// denormals all turn up.
float AnyFloat(FuzzedDataProvider& in) {
    std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bb;
    static const bool quiet = (bb::log::SetConsoleEnabled(false), true);
    (void)quiet;
    // The order of the reads below decides what an input means; reordering them makes saved inputs
    // build different records.
    FuzzedDataProvider in(data, size);
    UserData record;
    record.uid = in.ConsumeRandomLengthString(64);
    record.isGuide = in.ConsumeBool();
    record.userName = in.ConsumeRandomLengthString(64);
    record.level = in.ConsumeIntegral<int>();
    record.score = in.ConsumeIntegral<int>();
    record.goalScore = in.ConsumeIntegral<int>();
    record.gameState = in.ConsumeIntegral<int>();
    record.luckyScore = in.ConsumeIntegral<int>();
    record.userLevel = in.ConsumeIntegral<int>();
    record.userLevelExp = in.ConsumeIntegral<int>();
    record.flowerProgress = AnyFloat(in);
    record.targetFlowerProgress = AnyFloat(in);

    LocalLevelConfig table;
    table.id = in.ConsumeIntegral<int>();
    // Once the input runs out, ranged reads return their minimum, so levels and rows fall to 0 and
    // the loops end.
    const int levels = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < levels; ++i) {
        LevelConfig level;
        level.id = in.ConsumeIntegral<int>();
        level.colors = in.ConsumeIntegral<int>();
        const int rows = in.ConsumeIntegralInRange(0, 12);
        for (int r = 0; r < rows; ++r)
            level.stage.push_back(in.ConsumeRandomLengthString(40));
        table.configs.push_back(std::move(level));
    }

    // The save writes through UserDataIO::ToText, which must always read back.
    const std::string recordText = UserDataIO::ToText(record);
    const std::string tableText = JsonParser::ToJson(table);
    BB_FUZZ_CHECK(!recordText.empty());
    BB_FUZZ_CHECK(!tableText.empty());
    std::string error;
    const auto recordBack = json::TryParse<UserData>(recordText, error);
    const auto tableBack = json::TryParse<LocalLevelConfig>(tableText, error);
    // Whatever the record holds, what was written reads back: a save never turns unreadable.
    BB_FUZZ_CHECK(recordBack.has_value());
    BB_FUZZ_CHECK(tableBack.has_value());
    // One flag covers both records: a bad byte in a table row also skips the comparison of the
    // user record.
    bool textsValid = ValidUtf8(record.uid) && ValidUtf8(record.userName);
    for (const auto& level : table.configs) {
        for (const auto& row : level.stage)
            textsValid = textsValid && ValidUtf8(row);
    }
    // JSON has no notation for NaN or infinity, and NaN is unequal even to itself.
    const bool floatsFinite =
        std::isfinite(record.flowerProgress) && std::isfinite(record.targetFlowerProgress);
    if (textsValid && floatsFinite)
        BB_FUZZ_CHECK(*recordBack == record);
    // No float condition here, since the table is filled only with integers and text.
    if (textsValid)
        BB_FUZZ_CHECK(*tableBack == table);
    return 0;
}
