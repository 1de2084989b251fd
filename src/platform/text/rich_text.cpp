/*
 * Turns text with inline tags for colour, size, bold and italic into a list of runs, each holding
 * plain text and one complete style. Parser scans the text once, keeping a stack of styles: an
 * opening tag pushes a changed copy of the top style and a closing tag goes back to an earlier
 * one. Text that does not form an accepted tag is kept literally, so bad markup shows up instead
 * of failing. StripRichText uses the same parser, so it drops exactly the tags that ParseRichText
 * applies.
 */
#include "platform/text/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/math/hex_color.h"

namespace bb {
namespace {

// Names must be lower case here, because ParseColorValue lowers its input before comparing; rgb is
// 0xRRGGBB.
struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// The colour names the rich-text tags accept.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: tolower is undefined for negative values, which UTF-8
    // bytes can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Removes one pair of matching quotes; a lone or mismatched quote stays and makes the value fail
// later.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// With a current size of 20, "12" gives 12, "150%" gives 30, "+4" gives 24 and "-4" gives 16. A
// percent sign wins over a plus sign, so "+50%" gives 10.
std::optional<float> ParseSize(std::string_view v, float current) {
    v = Unquote(v);
    bool percent = false, relative = false;
    if (!v.empty() && v.back() == '%') {
        percent = true;
        v.remove_suffix(1);
    }
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        relative = true;
    }
    // from_chars does not accept a leading plus. A minus is left in place, so that adding the
    // value subtracts.
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The number must use up the whole text, so "12px" is refused.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    float size = percent ? current * value / 100.0f : relative ? current + value : value;
    return size > 0 ? std::optional<float>(size) : std::nullopt;
}

enum class TagKind { Color, Size, Bold, Italic };

struct Tag {
    TagKind kind;
    bool closing;
    std::string_view value;
};

// Reads the tag body between '<' and '>'.
std::optional<Tag> ReadTag(std::string_view body) {
    bool closing = false;
    if (!body.empty() && body.front() == '/') {
        closing = true;
        body.remove_prefix(1);
    }
    // The short form <#ff0000>: the '#' stays in the value, which sends ParseColorValue down its
    // hex path.
    if (!closing && !body.empty() && body.front() == '#') {
        return Tag{TagKind::Color, false, body};
    }
    std::string_view name = body, value;
    if (const auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
    }
    const std::string lower = Lower(name);
    TagKind kind;
    if (lower == "color") {
        kind = TagKind::Color;
    } else if (lower == "size") {
        kind = TagKind::Size;
    } else if (lower == "b") {
        kind = TagKind::Bold;
    } else if (lower == "i") {
        kind = TagKind::Italic;
    } else {
        return std::nullopt;
    }
    const bool takesValue = kind == TagKind::Color || kind == TagKind::Size;
    // A closing tag may carry no value, and an opening one must have a value exactly when its kind
    // takes one: <color>, <b=1> and </size=3> are all refused.
    if (closing ? !value.empty() : (takesValue != !value.empty())) {
        return std::nullopt;
    }
    return Tag{kind, closing, value};
}

class Parser {
  public:
    explicit Parser(const TextStyle& base) : _base(base) {
        // The bottom frame holds the base style. Its kind is a filler: the closing loop stops
        // above index 0, so a stray </b> cannot remove it and back() always has a frame.
        _stack.push_back({TagKind::Bold, base});
    }

    std::vector<TextRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                const auto close = text.find('>', i + 1);
                if (close != std::string_view::npos && Apply(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // After a refused '<' the scan moves on by one byte, so in "1 < 2 <b>x</b>" the later
            // <b> still works. Bytes of a multi-byte character meet again in one run because no
            // tag can start between them.
            Append(text.substr(i, 1));
            ++i;
        }
        return std::move(_runs);
    }

  private:
    struct Frame {
        TagKind kind;
        TextStyle style;
    };

    // True when `body` was a recognised tag (and has been applied).
    bool Apply(std::string_view body) {
        const auto tag = ReadTag(body);
        if (!tag) {
            return false;
        }
        if (tag->closing) {
            // Pops the innermost open tag of this kind and everything opened inside it.
            for (std::size_t k = _stack.size(); k-- > 1;) {
                if (_stack[k].kind == tag->kind) {
                    _stack.resize(k);
                    break;
                }
            }
            // A closing tag with nothing to close is still swallowed. In
            // "<color=red><b>x</color>y</b>" the colour's end also ends bold, and the last tag
            // then has no effect.
            return true;
        }
        TextStyle style = _stack.back().style;
        switch (tag->kind) {
            case TagKind::Color: {
                const auto color = ParseColorValue(tag->value);
                if (!color)
                    return false;
                // Scaled by the base alpha, not the enclosing colour's, so nesting does not
                // compound the fade: base 0.5 and colour 0.5 give 0.25 at any depth.
                style.color = {color->r, color->g, color->b, color->a * _base.color.a};
                break;
            }
            case TagKind::Size: {
                // Relative sizes build on the enclosing tag: two nested 150% tags turn 20 into 30,
                // then 45.
                const auto size = ParseSize(tag->value, style.size);
                if (!size)
                    return false;
                style.size = *size;
                break;
            }
            case TagKind::Bold:
                style.bold = true;
                break;
            case TagKind::Italic:
                style.italic = true;
                break;
        }
        _stack.push_back({tag->kind, style});
        return true;
    }

    void Append(std::string_view piece) {
        const TextStyle& style = _stack.back().style;
        // Merging equal styles keeps the byte-wise scan from making a run per byte, and
        // "a<b></b>c" comes out as the single run "ac".
        if (!_runs.empty() && _runs.back().style == style) {
            _runs.back().text.append(piece);
        } else {
            _runs.push_back({std::string(piece), style});
        }
    }

    TextStyle _base;
    std::vector<Frame> _stack;
    std::vector<TextRun> _runs;
};

}  // namespace

std::optional<Color> ParseColorValue(std::string_view value) {
    value = Unquote(value);
    if (value.empty()) {
        return std::nullopt;
    }
    if (value.front() == '#') {
        return ParseHexColor(value.substr(1));
    }
    const std::string lower = Lower(value);
    for (const auto& named : kNamedColors) {
        if (named.name == lower) {
            return Color::FromRgb(named.rgb);
        }
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    return Parser(base).Run(text);
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& run : ParseRichText(text, TextStyle{})) {
        out += run.text;
    }
    return out;
}

}  // namespace bb
