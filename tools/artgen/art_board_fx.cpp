#include <cmath>

#include "art.h"
#include "atlas.h"
#include "text_art.h"

namespace artgen {

namespace {

// The keyboard cursor: a gold ring with a soft glow, open in the middle so the ball shows.
Canvas CursorRing() {
    constexpr int kSize = 124;
    Canvas c(kSize, kSize);
    const Sdf outer = RoundedBox(6, 6, kSize - 6, kSize - 6, 30);
    c.Stroke(outer, 10, Solid(Hex(0xFFE45C, 0.45f)));
    c.Blur(4);
    c.Stroke(outer, 7, Linear({0, 6}, Hex(0xFFF7B0), {0, kSize - 6.0f}, Hex(0xF39A12)));
    c.Stroke(RoundedBox(9, 9, kSize - 9, kSize - 9, 27), 1.5f, Solid(Hex(0xFFFFFF, 0.8f)));
    // Corner sparks.
    for (const P p :
         {P{14, 14}, P{kSize - 14.0f, 14}, P{14, kSize - 14.0f}, P{kSize - 14.0f, kSize - 14.0f}}) {
        c.Fill(Circle(p.x, p.y, 4.5f), Solid(Hex(0xFFFFFF)), 1.0f, 1.5f);
    }
    return c;
}

// A praise word: gradient lettering with a dark red outline; each word has its own hue.
Canvas Word(const std::string& font, const std::string& text, Rgba top, Rgba bottom) {
    return TitleText(font, text, 112, top, bottom, Hex(0x7A1E16), 8);
}

}  // namespace

bool WriteBoardFx(const std::string& dir, const std::string& fontPath) {
    Atlas atlas("board_fx");
    atlas.Add("cursor_ring", CursorRing());
    atlas.Add("word_1", Word(fontPath, "真酷!", Hex(0x7FF3FF), Hex(0x2A8BF2)));
    atlas.Add("word_2", Word(fontPath, "太棒了!", Hex(0xFFE45C), Hex(0xF39A12)));
    atlas.Add("word_3", Word(fontPath, "完美!", Hex(0xFFB3D9), Hex(0xE0367A)));
    return atlas.Write(dir);
}

}  // namespace artgen
