#pragma once
// Rich-text tags as the game's texts use them: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name>, the short form <#RRGGBB>, </color>, <size=N> (also N%, +N, -N), </size>,
// <b>, </b>, <i>, </i>. Tags nest. A tag that is not one of these, or is malformed, stays in
// the text as written; a closing tag with nothing open is dropped; tags left open run to the end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec.h"

namespace bb {

struct TextStyle {
    Color color;
    float size = 32;  // UI units
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of text in one style. Adjacent runs always differ in style.
struct TextRun {
    std::string text;
    TextStyle style;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);
// The text with its recognised tags removed (what a reader sees).
std::string StripRichText(std::string_view text);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (red, orange, ...), optionally quoted.
std::optional<Color> ParseColorValue(std::string_view value);

}  // namespace bb
