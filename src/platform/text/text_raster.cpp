/*
 * Turns a label request into a bitmap in stages. MakeLayout splits the text into styled runs and
 * picks a font for each, Tokenize cuts the runs into unbreakable pieces, BreakLines packs the
 * pieces into lines, and RasterizeText places the lines and blends them in with Composite. Lines
 * point into the layout's token vector, and tokens refer to runs and fonts by index, so these
 * vectors must stay unchanged until drawing ends. Layout works in pixels; only the final placement
 * is divided by the scale to return to design units.
 */
#include "platform/text/text_raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/rich_text.h"

namespace bb {
namespace {

// Scripts written without spaces: a line may break before any of their characters.
bool BreaksAnywhere(char32_t c) {
    // The full-width range also holds closing punctuation such as the full-width comma, so
    // Tokenize pairs this test with ClosesLine.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line; it stays with the character before it.
bool ClosesLine(char32_t c) {
    static constexpr char32_t kClosers[] = {U'，', U'。', U'、', U'：', U'；', U'！', U'？', U'）',
                                            U'」', U'』', U'》', U'”',  U'’',  U'…',  U'%',  U','};
    return std::find(std::begin(kClosers), std::end(kClosers), c) != std::end(kClosers);
}

// Decodes one UTF-8 code point at s[i]; advances i. Malformed bytes decode as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE4 >> 4 is 14, so three bytes follow this
    // pattern. A stray continuation byte matches no case and gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps only the lead byte's payload bits. For E4 B8 AD the mask is 0x0F and c starts as 4,
    // then becomes 0x138 and finally 0x4E2D.
    char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
        const auto cont = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded again on
        // its own and a valid character there is not lost.
        if ((cont >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    i += len;
    return c;
}

// A piece that is never split: a word with its trailing spaces, or one CJK character.
struct Token {
    // Index into both the runs and the fonts, which are kept parallel.
    int run;
    std::string text;
    float width = 0;       // pixels, trailing spaces included
    float inkWidth = 0;    // pixels, trailing spaces excluded
    bool newline = false;  // a hard break; carries no text
};

// Holds pointers into the token vector, not copies. The width leaves out the trailing spaces of
// the last token.
struct Line {
    std::vector<const Token*> tokens;
    float width = 0;
    int ascent = 0;
    int height = 0;
};

struct RunFont {
    TTF_Font* font = nullptr;
    Color color;
};

// Gives 0 for a null font, an empty string or a failed measurement, so such text takes no room on
// its line.
float TextWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (!font || s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) {
        return 0;
    }
    return static_cast<float>(w);
}

// A token never spans two runs, because each run has its own font and colour. A line can therefore
// also break where the style changes.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs, const std::vector<RunFont>& fonts) {
    std::vector<Token> tokens;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        std::string_view s = runs[r].text;
        std::size_t i = 0;
        Token current{r, {}};
        bool inSpaces = false;
        auto flush = [&] {
            if (!current.text.empty())
                tokens.push_back(std::move(current));
            // A moved-from string has an unspecified value, so the token is built anew instead of
            // being reused.
            current = Token{r, {}};
            inSpaces = false;
        };
        while (i < s.size()) {
            const std::size_t start = i;
            const char32_t c = NextCodePoint(s, i);
            const std::string_view bytes = s.substr(start, i - start);
            if (c == U'\n') {
                flush();
                tokens.push_back(Token{r, {}, 0, 0, true});
            } else if (c == U'\r') {
                // Dropped without ending the token, so "\r\n" gives one break, not two.
                continue;
            } else if (c == U' ' || c == U'\t') {
                // A tab becomes a plain space, which lets the trimming loop below look for spaces
                // alone.
                current.text += ' ';
                inSpaces = true;
            } else if (BreaksAnywhere(c) && !ClosesLine(c)) {
                flush();
                current.text.append(bytes);
                inSpaces = true;  // whatever follows starts a new token
            } else {
                // A closer joins the current token even after a space or a CJK character. In "中，文"
                // the comma stays with 中 and 文 then flushes, giving the tokens "中，" and "文"; "ab
                // cd" gives "ab " and "cd".
                if (inSpaces && !ClosesLine(c))
                    flush();
                current.text.append(bytes);
            }
        }
        flush();
    }
    for (Token& t : tokens) {
        TTF_Font* font = fonts[t.run].font;
        t.width = TextWidth(font, t.text);
        std::string ink = t.text;
        while (!ink.empty() && ink.back() == ' ')
            ink.pop_back();
        t.inkWidth = ink.size() == t.text.size() ? t.width : TextWidth(font, ink);
    }
    return tokens;
}

// Fills lines greedily, testing each token without its trailing spaces. With maxWidth 100 and a
// first token 50 wide including its space, a second token with 50 pixels of ink still fits, while
// one with 51 wraps. There is at least one line, even for no tokens.
std::vector<Line> BreakLines(const std::vector<Token>& tokens, const std::vector<RunFont>& fonts,
                             float maxWidth, float lineSpacing) {
    std::vector<Line> lines(1);
    float pending = 0;  // width of the line including the last token's trailing spaces
    for (const Token& t : tokens) {
        Line* line = &lines.back();
        if (t.newline) {
            lines.emplace_back();
            pending = 0;
            continue;
        }
        // A line without tokens accepts a token of any width, so an overlong word overflows
        // instead of leaving an empty line before it.
        if (!line->tokens.empty() && pending + t.inkWidth > maxWidth) {
            lines.emplace_back();
            // Growing the vector can move its elements, so the pointer is taken again.
            line = &lines.back();
            pending = 0;
        }
        line->tokens.push_back(&t);
        line->width = pending + t.inkWidth;
        pending += t.width;
    }
    // Heights come from the fonts used on each line; an empty line takes the base font's.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        Line& line = lines[k];
        std::vector<TTF_Font*> used;
        for (const Token* t : line.tokens)
            used.push_back(fonts[t->run].font);
        if (used.empty() && !fonts.empty())
            used.push_back(fonts.front().font);
        int skip = 0;
        for (TTF_Font* f : used) {
            if (!f)
                continue;
            // The largest ascent sets the baseline shared by all fonts on the line.
            line.ascent = std::max(line.ascent, TTF_FontAscent(f));
            skip = std::max(skip, TTF_FontLineSkip(f));
        }
        line.height = static_cast<int>(std::lround(skip * lineSpacing));
    }
    return lines;
}

// Straight-alpha "over" of a white glyph surface tinted with `color` at (x, y) of `dst`.
void Composite(Bitmap& dst, SDL_Surface* glyphs, int x, int y, Color color) {
    auto& px = dst.MutablePixels();
    const int w = dst.Width(), h = dst.Height();
    SDL_LockSurface(glyphs);
    for (int gy = 0; gy < glyphs->h; ++gy) {
        const int ty = y + gy;
        if (ty < 0 || ty >= h)
            continue;
        // The pitch is counted in bytes and can exceed the visible width, so the row address is
        // worked out on a byte pointer before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(glyphs->pixels) + gy * glyphs->pitch);
        for (int gx = 0; gx < glyphs->w; ++gx) {
            const int tx = x + gx;
            if (tx < 0 || tx >= w)
                continue;
            // The glyphs are rendered white, so only their coverage in the top byte matters; the
            // tint supplies the colour.
            const float sa = ((row[gx] >> 24) & 0xFF) / 255.0f * color.a;
            // Besides saving work, this keeps outA above zero for the division below.
            if (sa <= 0)
                continue;
            std::uint8_t* p = &px[(static_cast<std::size_t>(ty) * w + tx) * 4];
            const float da = p[3] / 255.0f;
            const float outA = sa + da * (1 - sa);
            const float keep = da * (1 - sa);
            const float src[3] = {color.r * 255, color.g * 255, color.b * 255};
            // Colours are weighted by their alpha and divided by the result's, since the bitmap is
            // not premultiplied. White at 0.5 over black at 0.5 gives outA 0.75 and a channel of
            // 127.5 / 0.75 = 170.
            for (int c = 0; c < 3; ++c) {
                p[c] = static_cast<std::uint8_t>(std::lround((src[c] * sa + p[c] * keep) / outA));
            }
            p[3] = static_cast<std::uint8_t>(std::lround(outA * 255));
        }
    }
    SDL_UnlockSurface(glyphs);
}

// Moving a Layout keeps the token buffer at its address, so the pointers in its lines stay valid.
// A copy's lines would still point into the source's tokens.
struct Layout {
    std::vector<TextRun> runs;
    std::vector<RunFont> fonts;
    std::vector<Token> tokens;
    std::vector<Line> lines;
    float width = 0;   // widest line, pixels
    float height = 0;  // all lines, pixels
};

Layout MakeLayout(const TextRasterRequest& r, int pixelSize, float maxWidth) {
    Layout layout;
    const TextStyle base{
        {r.color.r, r.color.g, r.color.b, 1}, static_cast<float>(r.fontSize), false, false};
    layout.runs = r.richText ? ParseRichText(r.text, base) : std::vector<TextRun>{{r.text, base}};
    // Keeps tagged sizes in proportion when best fit shrinks the text: a label size of 20 drawn at
    // 30 pixels gives 1.5, so a run of size 40 becomes 60 pixels.
    const float toPixels = static_cast<float>(pixelSize) / std::max(1, r.fontSize);
    for (const TextRun& run : layout.runs) {
        const int size = std::max(1, static_cast<int>(std::lround(run.style.size * toPixels)));
        layout.fonts.push_back({Fonts::Instance().Get(size, run.style.bold), run.style.color});
    }
    // Text without runs still gets one font, because RasterizeText reads the front entry without
    // checking for an empty vector.
    if (layout.fonts.empty()) {
        layout.fonts.push_back({Fonts::Instance().Get(pixelSize), base.color});
    }
    layout.tokens = Tokenize(layout.runs, layout.fonts);
    layout.lines = BreakLines(layout.tokens, layout.fonts, maxWidth, r.lineSpacing);
    for (const Line& line : layout.lines) {
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
    }
    return layout;
}

}  // namespace

// Copies the label's layout inputs into the request, so RasterizeText needs no access to the label
// itself.
TextRasterRequest RequestFor(const Text& text, Vec2 box, float scale) {
    TextRasterRequest r;
    r.text = text.GetText();
    r.richText = text.RichText();
    r.fontSize = text.FontSize();
    r.color = text.GetColor();
    r.alignment = text.Alignment();
    r.lineSpacing = text.LineSpacing();
    r.bestFit = text.BestFit();
    r.horizontal = text.HorizontalOverflow();
    r.vertical = text.VerticalOverflow();
    r.box = box;
    r.scale = scale;
    return r;
}

TextRaster RasterizeText(const TextRasterRequest& r) {
    TextRaster out;
    // Written as a negation so that a NaN scale is refused too; the placement is divided by the
    // scale at the end.
    if (r.text.empty() || !(r.scale > 0)) {
        return out;
    }
    const float boxW = std::max(0.0f, r.box.x) * r.scale;
    const float boxH = std::max(0.0f, r.box.y) * r.scale;
    const bool wrap = r.horizontal == HorizontalWrap::Wrap;
    // Without wrapping the limit is so large that in practice only newlines break lines.
    const float maxWidth = wrap ? std::max(boxW, 1.0f) : 1e30f;
    int pixelSize = std::max(1, static_cast<int>(std::lround(r.fontSize * r.scale)));
    Layout layout = MakeLayout(r, pixelSize, maxWidth);
    if (r.bestFit) {
        // The largest size not above the label's that fits the box; never below a quarter.
        const int floor = std::max(1, pixelSize / 4);
        // Each step cuts about a tenth and repeats the whole layout, since line breaks change with
        // size. From 40 it tries 36, 32, 28 and so on down to 10. Integer division makes every
        // step smaller, so the loop ends.
        while (pixelSize > floor && (layout.height > boxH || layout.width > boxW + 0.5f)) {
            pixelSize = std::max(floor, pixelSize * 9 / 10);
            layout = MakeLayout(r, pixelSize, maxWidth);
        }
    }
    if (layout.fonts.front().font == nullptr) {
        return out;
    }
    auto& lines = layout.lines;
    if (r.vertical == VerticalWrap::Truncate) {
        // Lines that do not fit are dropped, but the first line always shows.
        float used = 0;
        std::size_t keep = 0;
        for (; keep < lines.size(); ++keep) {
            // With lines of 36 pixels in a box of 80, two are kept, because a third would need
            // 108. The half pixel absorbs rounding.
            if (keep > 0 && used + lines[keep].height > boxH + 0.5f)
                break;
            used += lines[keep].height;
        }
        lines.resize(keep);
        layout.height = used;
    }
    out.lines = static_cast<int>(lines.size());

    // Relies on TextAnchor listing three columns per row, upper row first: value 5 gives column 2
    // and row 1, which is middle right.
    const int column = static_cast<int>(r.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(r.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const float areaW = std::max(boxW, layout.width);
    const float areaH = std::max(boxH, layout.height);
    // Overflow goes to the side away from the alignment. Centred text 140 wide in a box of 100
    // gives an area of 140 starting at -20, so it sticks out equally on both sides.
    const float areaX = column == 0 ? 0 : column == 1 ? (boxW - areaW) / 2 : boxW - areaW;
    const float areaY = row == 0 ? 0 : row == 1 ? (boxH - areaH) / 2 : boxH - areaH;
    const int bw = std::max(1, static_cast<int>(std::ceil(areaW)));
    const int bh = std::max(1, static_cast<int>(std::ceil(areaH)));
    auto bitmap = std::make_shared<Bitmap>(bw, bh);

    float y = row == 0 ? 0 : row == 1 ? (areaH - layout.height) / 2 : areaH - layout.height;
    for (const Line& line : lines) {
        float x = column == 0 ? 0 : column == 1 ? (areaW - line.width) / 2 : areaW - line.width;
        for (std::size_t k = 0; k < line.tokens.size();) {
            // Consecutive tokens of one run render as one string (kerning kept within it).
            const int run = line.tokens[k]->run;
            std::string piece;
            float width = 0;
            for (; k < line.tokens.size() && line.tokens[k]->run == run; ++k) {
                piece += line.tokens[k]->text;
                width += line.tokens[k]->width;
            }
            TTF_Font* font = layout.fonts[run].font;
            if (font && !piece.empty()) {
                if (SDL_Surface* s =
                        TTF_RenderUTF8_Blended(font, piece.c_str(), {255, 255, 255, 255})) {
                    // Lowers smaller fonts onto the common baseline: a run with ascent 20 on a
                    // line with ascent 30 starts 10 pixels further down.
                    const int top =
                        static_cast<int>(std::lround(y)) + line.ascent - TTF_FontAscent(font);
                    Composite(*bitmap, s, static_cast<int>(std::lround(x)), top,
                              layout.fonts[run].color);
                    SDL_FreeSurface(s);
                }
            }
            // Advances even when nothing was drawn, and includes trailing spaces so that the next
            // run keeps its gap.
            x += width;
        }
        y += line.height;
    }
    bitmap->Touch();
    out.bitmap = std::move(bitmap);
    // Uses the rounded-up bitmap size, not the area, so that one bitmap pixel still covers one
    // pixel at this scale.
    out.placement = {areaX / r.scale, areaY / r.scale, bw / r.scale, bh / r.scale};
    return out;
}

}  // namespace bb
