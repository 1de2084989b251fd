// The page's text face under node: the packaged font is found where the page keeps it, opens
// through FreeType, and has a glyph for every character the game's texts use. Exits 0 when so.
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/text/font.h"

namespace {

// The next code point of UTF-8 `text` at `at`; the texts are the cutter's own output.
char32_t NextCodePoint(const std::string& text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra && at + i < text.size(); ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    at += 1 + extra;
    return c;
}

}  // namespace

int main() {
    const auto face = bb::FindTextFace();
    if (!face) {
        std::printf("font check: FAILED, no packaged face\n");
        return 1;
    }
    TTF_Font* font = bb::Fonts::Instance().Get(24);
    if (!font) {
        std::printf("font check: FAILED, %s does not open\n", face->file.c_str());
        return 1;
    }
    std::ifstream in("/fonts/characters.txt", std::ios::binary);
    const std::string chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int count = 0;
    int missing = 0;
    for (std::size_t at = 0; at < chars.size();) {
        const char32_t c = NextCodePoint(chars, at);
        ++count;
        if (!TTF_GlyphIsProvided32(font, c)) {
            std::printf("font check: no glyph for U+%04X\n", static_cast<unsigned>(c));
            ++missing;
        }
    }
    SDL_Surface* drawn =
        TTF_RenderUTF8_Blended(font, "缤纷球球 12.50元", SDL_Color{255, 255, 255, 255});
    const bool drew = drawn != nullptr && drawn->w > 100;
    SDL_FreeSurface(drawn);
    const bool ok = count > 300 && missing == 0 && drew;
    std::printf("font check: %d characters, %d without a glyph, %s\n", count, missing,
                ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}
