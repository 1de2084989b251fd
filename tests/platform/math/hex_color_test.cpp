/*
 * Checks that ParseHexColor accepts 3, 6 or 8 hex digits without a leading # and gives no colour
 * for the other inputs tried.
 */
#include "platform/math/hex_color.h"

#include <gtest/gtest.h>

namespace bb {
namespace {

TEST(HexColor, ReadsEachChannelFromItsOwnDigits) {
    EXPECT_EQ(ParseHexColor("D52B31"), Color::FromRgb(0xD52B31));
    EXPECT_EQ(ParseHexColor("d52b31"), Color::FromRgb(0xD52B31));
    // The last pair is alpha: hex 80 is 128, divided by 255.
    EXPECT_EQ(ParseHexColor("00FF0080"), (Color{0, 1, 0, 128 / 255.0f}));
}

TEST(HexColor, ShortFormRepeatsEachDigit) {
    EXPECT_EQ(ParseHexColor("F80"), Color::FromRgb(0xFF8800));
}

TEST(HexColor, RefusesOtherLengthsAndNonHexDigits) {
    for (const char* bad :
         {"", "F", "FF", "FFFF", "FFFFF", "FFFFFFF", "FFFFFFFFF", "GG0000", "#FFFFF", "FF FF0"}) {
        EXPECT_FALSE(ParseHexColor(bad)) << bad;
    }
}

}  // namespace
}  // namespace bb
