/*
 * Pins how yuan amounts, given as texts or doubles, turn into whole fen and back into text. The
 * reading tests walk tables in which an absent amount means the input must be refused. The adding
 * test feeds parsed results into plain integer sums, and the last test fixes the two output
 * formats.
 */
#include "platform/money/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bb::money {
namespace {

struct TextCase {
    const char* text;
    std::optional<Fen> fen;
};

TEST(Money, YuanTextsReadAsWholeFen) {
    // Rounding to a fen comes before the upper limit is applied: 10000000.004 rounds down onto
    // kMaxFen and passes, while 10000000.01 is one fen over and is refused. A minus sign is
    // refused even on zero, and 1e-400, too small for a double, still reads as 0.
    const TextCase cases[] = {
        {"100.38", 10038},
        {"123456.78", 12345678},
        {"0.01", 1},
        {"  2.97\n", 297},
        {"+1.5", 150},
        {"3", 300},
        {".5", 50},
        {"5.", 500},
        {"1.5e2", 15000},
        {"2.5E-1", 25},
        {"0.005", 1},  // half away from zero
        {"0.0049", 0},
        {"299.995", 30000},
        {"0000.10", 10},
        {"1e-400", 0},
        {"10000000", kMaxFen},
        {"10000000.004", kMaxFen},
        {"10000000.01", std::nullopt},
        {"1e39", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-5", std::nullopt},
        {"-0.00", std::nullopt},
        {"NaN", std::nullopt},
        {"Infinity", std::nullopt},
        {"true", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"3,25", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e", std::nullopt},
        {"<b>5</b>", std::nullopt},
        {"5元", std::nullopt},
    };
    for (const TextCase& c : cases) {
        const Read read = ParseYuan(c.text);
        EXPECT_EQ(read.fen, c.fen) << '"' << c.text << '"';
        // A reason is given exactly when there is no amount.
        EXPECT_EQ(read.why.empty(), read.fen.has_value()) << c.text;
    }
}

TEST(Money, JsonNumbersReadAsTheTextTheSdkWrote) {
    const std::pair<double, std::optional<Fen>> cases[] = {
        {1.87, 187},
        {297.03, 29703},
        {2.97, 297},
        {299.99, 29999},
        {0.1 + 0.2, 30},  // 0.30000000000000004: the shortest text keeps the noise, rounded off
        {123456.78, 12345678},
        {0.0, 0},
        {1e308, std::nullopt},
        {-1.0, std::nullopt},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& [number, fen] : cases)
        EXPECT_EQ(FromYuanNumber(number).fen, fen) << number;
}

TEST(Money, AmountsAddUpExactly) {
    // The pairs that once left a positive rest in single precision.
    const std::pair<const char*, const char*> pairs[] = {
        {"297.03", "2.97"}, {"299.99", "0.01"}, {"0.01", "299.99"}, {"150.15", "149.85"}};
    // Both texts must parse, since the results are dereferenced unchecked. For the first pair,
    // 29703 + 297 = 30000.
    for (const auto& [a, b] : pairs)
        EXPECT_EQ(*ParseYuan(a).fen + *ParseYuan(b).fen, 300 * kFenPerYuan) << a << " + " << b;
}

TEST(Money, FormatsShowTheFenAsTheyAre) {
    EXPECT_EQ(FormatFen(12345678), "123456.78");
    EXPECT_EQ(FormatFen(0), "0.00");
    EXPECT_EQ(FormatFen(5), "0.05");
    EXPECT_EQ(FormatFen(-5), "-0.05");
    // The lowest value has no positive counterpart in 64 bits, so the formatter cannot simply
    // negate it.
    EXPECT_EQ(FormatFen(std::numeric_limits<Fen>::min()), "-92233720368547758.08");
    // The general form drops trailing zeros, and the point too when nothing follows it: 29810
    // gives 298.1, 30000 gives 300.
    EXPECT_EQ(FormatFenGeneral(29813), "298.13");
    EXPECT_EQ(FormatFenGeneral(29810), "298.1");
    EXPECT_EQ(FormatFenGeneral(30000), "300");
    EXPECT_EQ(FormatFenGeneral(1), "0.01");
    EXPECT_EQ(FormatFenGeneral(0), "0");
}

}  // namespace
}  // namespace bb::money
