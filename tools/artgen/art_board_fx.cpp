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

// A firework burst for the level's end: rays of sparks around a bright core, drawn pale so
// that each burst on screen can be tinted by its image colour.
Canvas FireworkBurst() {
    constexpr int kSize = 256;
    constexpr float m = kSize / 2.0f;
    constexpr int kRays = 18;
    constexpr float kPi = 3.14159265f;
    Canvas c(kSize, kSize);
    Glow(c, m, m, 70, 0xFFF6C8, 0.55f, 30);
    Canvas rays(kSize, kSize);
    for (int i = 0; i < kRays; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kRays;
        const float reach = (i % 2 == 0) ? 104.0f : 84.0f;
        const P inner{m + std::cos(a) * 34, m + std::sin(a) * 34};
        const P outer{m + std::cos(a) * reach, m + std::sin(a) * reach};
        rays.Fill(Capsule(inner, outer, 3.2f),
                  Linear(inner, Hex(0xFFFFFF, 0.15f), outer, Hex(0xFFF3B0, 0.95f)));
        rays.Fill(Circle(outer.x, outer.y, 6.5f), Solid(Hex(0xFFFFFF)), 1.0f, 2.0f);
        const P spark{m + std::cos(a + 0.17f) * (reach - 22),
                      m + std::sin(a + 0.17f) * (reach - 22)};
        rays.Fill(Circle(spark.x, spark.y, 3.0f), Solid(Hex(0xFFF8D8, 0.9f)), 1.0f, 1.5f);
    }
    Canvas halo = rays;
    halo.Blur(5);
    c.Blit(halo, 0, 0, 0.8f);
    c.Blit(rays, 0, 0);
    c.Fill(Circle(m, m, 14), Radial({m, m}, 14, Hex(0xFFFFFF), Hex(0xFFF3B0, 0.6f)), 1.0f, 4.0f);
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
    atlas.Add("firework", FireworkBurst());
    atlas.Add("word_1", Word(fontPath, "真酷!", Hex(0x7FF3FF), Hex(0x2A8BF2)));
    atlas.Add("word_2", Word(fontPath, "太棒了!", Hex(0xFFE45C), Hex(0xF39A12)));
    atlas.Add("word_3", Word(fontPath, "完美!", Hex(0xFFB3D9), Hex(0xE0367A)));
    return atlas.Write(dir);
}

}  // namespace artgen
