#pragma once
// Colours written as hex digits, as texts and view files give them.
#include <optional>
#include <string_view>

#include "platform/math/vec.h"

namespace bb {

// 0..15 for a hex digit (either case), -1 for anything else.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The colour of "RGB", "RRGGBB" or "RRGGBBAA" (no leading '#'); alpha is 1 unless given.
// Empty for any other length or a character that is not a hex digit.
constexpr std::optional<Color> ParseHexColor(std::string_view digits) {
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    int d[8] = {};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        d[i] = HexDigitValue(digits[i]);
        if (d[i] < 0)
            return std::nullopt;
    }
    if (digits.size() == 3)
        return Color{d[0] * 17 / 255.0f, d[1] * 17 / 255.0f, d[2] * 17 / 255.0f, 1.0f};
    const auto byte = [&](std::size_t i) { return (d[i] * 16 + d[i + 1]) / 255.0f; };
    return Color{byte(0), byte(2), byte(4), digits.size() == 8 ? byte(6) : 1.0f};
}

}  // namespace bb
