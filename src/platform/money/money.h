#pragma once
// Amounts of money in whole fen (1 yuan = 100 fen), as 64-bit integers from the SDK's text to
// the screen: no floating point ever holds a balance, an offer or a credit, so 297.03 + 2.97 is
// exactly 300 and 123456.78 stays 123456.78.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bb::money {

using Fen = std::int64_t;

// The largest amount the game accepts anywhere (10 million yuan): a value above it is a fault
// of whoever sent it, not money.
constexpr Fen kMaxFen = 1'000'000'000;
constexpr Fen kFenPerYuan = 100;

// The result of reading an amount: the fen, or why it was refused.
struct Read {
    std::optional<Fen> fen;
    std::string why;  // set when refused
};

// A decimal yuan text: optional surrounding white space, an optional "+", digits with at most
// one point, an optional exponent ("1.5e2"). Digits past the second decimal round half away from
// zero. Refused: no digits, anything else in the text (commas, "NaN", "true", tags), a minus
// sign (a negative amount), more than kMaxFen.
Read ParseYuan(std::string_view text);
// A JSON number the SDK sent, read through its shortest round-trip text, which is the text the
// SDK wrote for any amount of up to 15 significant digits (1.87 -> "1.87"). Refused: non-finite,
// negative, more than kMaxFen.
Read FromYuanNumber(double yuan);

// "123456.78": whole yuan and two decimals (the game's "{0:F2}"). A negative amount keeps its
// sign ("-0.05").
std::string FormatFen(Fen fen);
// The general format of the amount in yuan, trailing zeros dropped: "298.13", "298.1", "300".
std::string FormatFenGeneral(Fen fen);

}  // namespace bb::money
