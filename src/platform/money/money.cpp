#include "platform/money/money.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace bb::money {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

Read Refuse(std::string why) {
    return Read{std::nullopt, std::move(why)};
}

// More than this many digits before the point can never be within kMaxFen.
constexpr int kMaxYuanDigits = 8;

}  // namespace

Read ParseYuan(std::string_view text) {
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && IsSpace(text[i]))
        ++i;
    while (end > i && IsSpace(text[end - 1]))
        --end;
    if (i < end && text[i] == '-')
        return Refuse("negative amount");
    if (i < end && text[i] == '+')
        ++i;
    // The mantissa's digits without the point, and how many of them stand before it.
    std::string digits;
    int before = 0;
    bool point = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits += c;
            if (!point)
                ++before;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return Refuse("not a number");
    int exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        if (i == end || !IsDigit(text[i]))
            return Refuse("not a number");
        for (; i < end && IsDigit(text[i]); ++i) {
            // Beyond a few hundred the amount is zero or absurd either way.
            if (exponent < 10'000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    if (i != end)
        return Refuse("not a number");
    // Leading zeros carry nothing.
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return Read{0, {}};
    digits.erase(0, first);
    before -= static_cast<int>(first);
    // Digits of the amount in fen: those before the point after the exponent, plus two.
    const long long fenDigits = static_cast<long long>(before) + exponent + 2;
    if (fenDigits > kMaxYuanDigits + 2)
        return Refuse("amount out of range");
    Fen fen = 0;
    for (long long d = 0; d < fenDigits; ++d) {
        const std::size_t at = static_cast<std::size_t>(d);
        fen = fen * 10 + (at < digits.size() ? digits[at] - '0' : 0);
    }
    // Half away from zero on the first digit dropped.
    if (fenDigits >= 0 && static_cast<std::size_t>(fenDigits) < digits.size() &&
        digits[static_cast<std::size_t>(fenDigits)] >= '5')
        ++fen;
    if (fen > kMaxFen)
        return Refuse("amount out of range");
    return Read{fen, {}};
}

Read FromYuanNumber(double yuan) {
    if (!std::isfinite(yuan))
        return Refuse("not a finite number");
    if (yuan < 0)
        return Refuse("negative amount");
    if (yuan > static_cast<double>(kMaxFen / kFenPerYuan))
        return Refuse("amount out of range");
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, yuan);
    if (ec != std::errc())
        return Refuse("not a number");
    return ParseYuan(std::string_view(buffer, static_cast<std::size_t>(ptr - buffer)));
}

std::string FormatFen(Fen fen) {
    // The magnitude as unsigned, so that the smallest int64 has one too.
    const bool negative = fen < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(fen)
                                                  : static_cast<unsigned long long>(fen);
    std::string text = std::to_string(magnitude / 100);
    const unsigned cents = static_cast<unsigned>(magnitude % 100);
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return negative ? "-" + text : text;
}

std::string FormatFenGeneral(Fen fen) {
    std::string text = FormatFen(fen);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

}  // namespace bb::money
