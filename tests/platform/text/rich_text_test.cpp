/*
 * Feeds marked-up strings to the rich text parser and compares the runs it returns, each a piece
 * of text with its complete style, against expected lists. The style passed in is what untagged
 * text gets and what relative sizes and alpha are worked out from. Tag stripping and colour
 * parsing are also checked on their own, since both must accept and refuse the same spellings as
 * the parser.
 */
#include <gtest/gtest.h>

#include "platform/text/rich_text.h"

using namespace bb;

namespace {

const TextStyle kBase{Color::White(), 32, false, false};

// The defaults repeat kBase, so a case that changes one property still expects the base value for
// the others.
TextStyle With(Color color, float size = 32, bool bold = false) {
    return {color, size, bold, false};
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kOrange = Color::FromRgb(0xFFA500);
constexpr Color kGold = Color::FromRgb(0xF4D405);

}  // namespace

TEST(RichText, ParsesTheTagsTheGameUses) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Relative sizes build on the enclosing size: with base 32, 150% gives 48, +8 gives 40, and
    // -10 nested inside that gives 30, not 22. A refused opening tag stays as text, yet a known
    // closing tag with no partner is still dropped, as in the #GG0000 case.
    const Case cases[] = {
        {"plain", {{"plain", kBase}}},
        {"", {}},
        {"<color=#FF0000>红</color>包", {{"红", With(kRed)}, {"包", kBase}}},
        {"<#F4D405>0.30</color>元", {{"0.30", With(kGold)}, {"元", kBase}}},
        {"<color=orange>--- Remain Count: 3</color>", {{"--- Remain Count: 3", With(kOrange)}}},
        {"<color=\"yellow\">x</color>", {{"x", With(kYellow)}}},
        {"<COLOR=#ff0000>x</COLOR>", {{"x", With(kRed)}}},
        {"<size=48>大</size>小", {{"大", With(Color::White(), 48)}, {"小", kBase}}},
        {"<size=150%>a</size>", {{"a", With(Color::White(), 48)}}},
        {"<size=+8>a<size=-10>b</size></size>",
         {{"a", With(Color::White(), 40)}, {"b", With(Color::White(), 30)}}},
        {"<color=#FF0000>a<size=50>b</size>c</color>d",
         {{"a", With(kRed)}, {"b", With(kRed, 50)}, {"c", With(kRed)}, {"d", kBase}}},
        // closing an outer tag also closes the tags opened inside it
        {"<color=red><size=50>a</color>b", {{"a", With(kRed, 50)}, {"b", kBase}}},
        {"<color=red>open to the end", {{"open to the end", With(kRed)}}},
        {"</color>a</size>", {{"a", kBase}}},
        {"<b>x</b>y", {{"x", With(Color::White(), 32, true)}, {"y", kBase}}},
        {"<color=#FFF>x", {{"x", With(Color::White())}}},
        {"<color=#FF000080>x", {{"x", With({1, 0, 0, 128 / 255.0f})}}},
        // not tags: kept as written
        {"a < b > c", {{"a < b > c", kBase}}},
        {"<foo>a</foo>", {{"<foo>a</foo>", kBase}}},
        {"<color=#GG0000>a</color>", {{"<color=#GG0000>a", kBase}}},
        {"<color=nocolor>a", {{"<color=nocolor>a", kBase}}},
        {"<size=abc>a", {{"<size=abc>a", kBase}}},
        {"<size=0>a", {{"<size=0>a", kBase}}},
        {"<color>a", {{"<color>a", kBase}}},
        {"<b=1>a", {{"<b=1>a", kBase}}},
        {"1 <color=red", {{"1 <color=red", kBase}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRichText(c.text, kBase), c.runs) << c.text;
    }
}

TEST(RichText, TagAlphaMultipliesTheBaseAlpha) {
    // Red has alpha 1, so 1 * 0.5 must give 0.5; replacing the base alpha would give 1.
    const TextStyle faded{{1, 1, 1, 0.5f}, 32, false, false};
    const auto runs = ParseRichText("<color=#FF0000>x", faded);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].style.color.a, 0.5f);
}

TEST(RichText, StripKeepsOnlyWhatIsRead) {
    EXPECT_EQ(StripRichText("恭喜获得<color=#FB7E3D><size=60>0.30</size></color>元"),
              "恭喜获得0.30元");
    // A known tag disappears even though its effect is not visible in plain text, while an unknown
    // one stays.
    EXPECT_EQ(StripRichText("<i>a</i> <nope>"), "a <nope>");
}

TEST(RichText, ColourValues) {
    EXPECT_EQ(ParseColorValue("#D52B31"), Color::FromRgb(0xD52B31));
    EXPECT_EQ(ParseColorValue("'red'"), kRed);
    EXPECT_EQ(ParseColorValue("grey"), Color::FromRgb(0x808080));
    EXPECT_FALSE(ParseColorValue("#12345"));
    EXPECT_FALSE(ParseColorValue(""));
    // A lone quote is the first and the last character at once, so it must not pass as a quoted
    // value.
    EXPECT_FALSE(ParseColorValue("\""));
}
