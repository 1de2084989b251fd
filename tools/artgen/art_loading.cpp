/*
 * Paints the loading screen's starry sky and the two parts of its progress bar, then writes them
 * out as two atlases. Each helper returns a finished canvas, and WriteLoading hands these to the
 * atlases. Later drawing covers earlier drawing, so the order of calls inside a helper is its
 * layering. An empty font path leaves the title out of the sky; the rest is still produced.
 */
#include "art.h"
#include "atlas.h"
#include "text_art.h"

namespace artgen {

namespace {

constexpr int kW = 1080, kH = 1920;

Canvas Star(float radius, Rgba colour) {
    // The canvas is sized for the halo, not just the core: radius 3.4 gives 20 + 4 = 24 pixels, so
    // the halo's 7.5 pixels fit around the centre at 12.
    const int size = static_cast<int>(radius * 6) + 4;
    const float m = size / 2.0f;
    Canvas c(size, size);
    c.Fill(Circle(m, m, radius * 2.2f),
           Radial({m, m}, radius * 2.6f, Mix(colour, {1, 1, 1, 0.5f}, 0.5f),
                  {colour.r, colour.g, colour.b, 0}),
           0.6f, 3.0f);
    c.Fill(Circle(m, m, radius), Solid(colour), 1.0f, 1.2f);
    return c;
}

Canvas Background(const std::string& fontPath) {
    Canvas c(kW, kH);
    c.Fill(RoundedBox(-10, -10, kW + 10, kH + 10, 1), LinearStops({0, 0}, {0, kH},
                                                                  {{0.0f, Hex(0x0E0B2E)},
                                                                   {0.35f, Hex(0x241A5C)},
                                                                   {0.7f, Hex(0x45287E)},
                                                                   {1.0f, Hex(0x6A3A8F)}}));
    // Nebula glows: blue-violet high up, warm rose near the bottom.
    Glow(c, 250, 520, 520, 0x5B4BD6, 0.35f, 40.0f);
    Glow(c, 880, 900, 480, 0xB04FC8, 0.25f, 40.0f);
    Glow(c, 540, 1900, 760, 0xFF8A5C, 0.28f, 40.0f);
    // Golden halo behind the title.
    Glow(c, 540, 640, 430, 0xFFD86B, 0.30f, 30.0f);

    // The constant seed keeps the sky the same from run to run; adding or reordering a draw in the
    // loop moves the stars that follow.
    Lcg rng(20241223u);
    const Canvas stars[] = {Star(1.6f, Hex(0xFFFFFF)), Star(2.4f, Hex(0xFFF3C2)),
                            Star(3.4f, Hex(0xD8E2FF))};
    for (int i = 0; i < 180; ++i) {
        const float x = rng.Next() * kW, y = rng.Next() * kH * 0.8f;
        const int kind = rng.Next() < 0.7f ? 0 : (rng.Next() < 0.7f ? 1 : 2);
        // Stars dim towards the horizon: the peak is about 1.0 at y = 0, but 0.35 + 0.65 * 0.11 =
        // 0.42 near the lowest y of 1536.
        const float fade = 0.35f + 0.65f * rng.Next() * (1.0f - y / (kH * 0.9f));
        const Canvas& s = stars[kind];
        c.Blit(s, static_cast<int>(x) - s.Width() / 2, static_cast<int>(y) - s.Height() / 2, fade);
    }

    // Balls floating around the title and heaped at the bottom.
    struct Place {
        int colour, x, y;
        float opacity;
    };
    const Place balls[] = {{0, 130, 330, 0.9f},   {4, 930, 260, 0.9f},  {2, 860, 1010, 0.85f},
                           {6, 170, 1090, 0.85f}, {1, 70, 1700, 1.0f},  {3, 190, 1760, 1.0f},
                           {5, 300, 1800, 1.0f},  {7, 800, 1790, 1.0f}, {0, 920, 1740, 1.0f},
                           {4, 1010, 1690, 1.0f}, {2, 250, 1660, 1.0f}, {6, 880, 1640, 1.0f}};
    for (const Place& p : balls) {
        c.Blit(BallArt(p.colour), p.x - 64, p.y - 64, p.opacity);
    }

    // Title lettering baked into the sky.
    if (!fontPath.empty()) {
        const Canvas latin =
            TitleText(fontPath, "Ball Bloom", 156, Hex(0xFFE45C), Hex(0xF39A12), Hex(0x7A1E16), 9);
        c.Blit(latin, (kW - latin.Width()) / 2, 500);
        const Canvas cjk =
            TitleText(fontPath, "缤纷球球", 104, Hex(0xFFFFFF), Hex(0xFFC7D6), Hex(0xB0243A), 7);
        c.Blit(cjk, (kW - cjk.Width()) / 2, 720);
    }
    return c;
}

Canvas BarFrame() {
    Canvas c(840, 76);
    c.Fill(RoundedBox(2, 6, 838, 76, 34), Solid(Hex(0x0A0418, 0.55f)), 1.0f, 6.0f);
    c.Fill(RoundedBox(2, 2, 838, 72, 35), Linear({0, 2}, Hex(0xFFE98A), {0, 72}, Hex(0xC27A12)));
    c.Fill(RoundedBox(8, 8, 832, 66, 29), Solid(Hex(0x2A1240)));
    c.Fill(RoundedBox(10, 10, 830, 30, 10), Solid(Hex(0x000000, 0.25f)), 1.0f, 4.0f);
    return c;
}

Canvas BarFill() {
    // The fill is smaller than the 824 by 58 well of BarFrame: centred in it, it leaves 6 pixels
    // at each end and 5 above and below.
    Canvas c(812, 48);
    c.Fill(RoundedBox(0, 0, 812, 48, 24),
           LinearStops({0, 0}, {0, 48},
                       {{0.0f, Hex(0xFFF7B0)}, {0.45f, Hex(0xF4D405)}, {1.0f, Hex(0xE08A0A)}}));
    c.Fill(RoundedBox(14, 5, 798, 18, 6), Solid(Hex(0xFFFFFF, 0.55f)), 1.0f, 2.0f);
    return c;
}

}  // namespace

bool WriteLoading(const std::string& dir, const std::string& fontPath) {
    Atlas bg("loading_bg");
    // JPEG carries no alpha, so the bar, with its clear rounded corners, has to stay in an atlas
    // of its own.
    bg.AsJpeg(kBackgroundJpegQuality);
    bg.Add("loading_bg", Background(fontPath));
    Atlas bar("loading");
    bar.Add("loading_bar_bg", BarFrame());
    bar.Add("loading_bar_fill", BarFill());
    // The && stops at the first failure, so the bar is not written when the sky fails.
    return bg.Write(dir) && bar.Write(dir);
}

}  // namespace artgen
