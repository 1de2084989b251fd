// The game screen's own pieces: the night-sky backdrop, the board frame and its cell grid, the
// top bar, number plaques, icons, the flower gauges, the level banner, the guide bubble, the
// barrage card and the praise words.
#include <cmath>
#include <numbers>

#include "art.h"
#include "atlas.h"
#include "palette.h"
#include "text_art.h"

namespace artgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Paints the full-screen backdrop: gradient, coloured glows, stars, then the moon last so that no
// star shows on top of it.
Canvas Sky() {
    constexpr int w = 1080, h = 1920;
    Canvas c(w, h);
    c.Fill(RoundedBox(-10, -10, w + 10, h + 10, 1), LinearStops({0, 0}, {0, h},
                                                                {{0.0f, Hex(0x0B0A26)},
                                                                 {0.3f, Hex(0x1C1752)},
                                                                 {0.65f, Hex(0x35237A)},
                                                                 {1.0f, Hex(0x5A2F86)}}));
    Glow(c, 180, 420, 560, 0x4F5BE0, 0.30f, 40.0f);
    Glow(c, 960, 1100, 520, 0xB04FC8, 0.22f, 40.0f);
    Glow(c, 540, 1960, 800, 0xFF8A5C, 0.24f, 40.0f);
    // Each star takes six draws from this one sequence: x, y, two for the radius, one for alpha
    // and one for the tint. Changing that number or order rearranges the later stars even though
    // the seed is the same.
    Lcg rng(7031985u);
    for (int i = 0; i < 220; ++i) {
        const float x = rng.Next() * w, y = rng.Next() * h;
        // Multiplying two draws favours small stars: the radius still spans 0.8 to 3.0, but
        // averages about 1.35 instead of the 1.9 a single draw would give.
        const float r = 0.8f + 2.2f * rng.Next() * rng.Next();
        const float a = 0.25f + 0.6f * rng.Next();
        const Rgba col = rng.Next() < 0.3f ? Hex(0xFFF3C2) : Hex(0xE6ECFF);
        // The halo's alpha is tied to the star's own, so faint stars get faint halos, and it
        // reaches zero exactly at the circle's edge, which hides the outline.
        c.Fill(Circle(x, y, r * 3.0f),
               Radial({x, y}, r * 3.0f, Hex(0xFFFFFF, 0.25f * a), Hex(0xFFFFFF, 0)), 1.0f, 2.0f);
        c.Fill(Circle(x, y, r), Solid({col.r, col.g, col.b, a}), 1.0f, 1.0f);
    }
    // A thin crescent moon high on the right.
    Glow(c, 900, 210, 90, 0xFFF4C0, 0.25f, 20.0f);
    // The cutting disc is shifted 22 right and 14 up, about 26 pixels, so the crescent is thickest
    // at the lower left: 46 + 26 - 42 = 30 pixels.
    c.Fill(Subtract(Circle(900, 210, 46), Circle(922, 196, 42)), Solid(Hex(0xFFF1B8, 0.9f)));
    return c;
}

// The board's frame: a gold rim around a deep translucent well, nine-sliced (border 72).
Canvas BoardFrame() {
    // The corners must stay inside the 72-pixel slices given in WriteMainView, or stretching would
    // distort them. The tightest is the shadow's top corner, which ends at 14 + 56 = 70.
    Canvas c(200, 200);
    c.Fill(RoundedBox(8, 14, 192, 196, 56), Solid(Hex(0x07031A, 0.55f)), 1.0f, 10.0f);
    c.Fill(RoundedBox(6, 6, 194, 194, 56), Linear({0, 6}, Hex(0xFFE98A), {0, 194}, Hex(0xC27A12)));
    // This gradient runs from dark to light, against the rim's light to dark, which makes the
    // inner lip look bevelled.
    c.Fill(RoundedBox(14, 14, 186, 186, 48),
           Linear({0, 14}, Hex(0x9A5A10), {0, 186}, Hex(0xFFD45C)));
    c.Fill(RoundedBox(20, 20, 180, 180, 42), Solid(Hex(0x1A1040, 0.92f)));
    c.Fill(RoundedBox(20, 20, 180, 60, 42), Solid(Hex(0x000000, 0.22f)), 1.0f, 10.0f);
    return c;
}

// One cell's backdrop; two tints make a soft chequer under the balls.
Canvas Cell(bool light) {
    // The tile is inset by 4 pixels on each side, so cells laid edge to edge at 102 pixels show an
    // 8-pixel gap between tiles.
    Canvas c(102, 102);
    c.Fill(RoundedBox(4, 4, 98, 98, 18),
           Solid(light ? Hex(0x3A2D78, 0.75f) : Hex(0x2C2262, 0.75f)));
    c.Fill(RoundedBox(8, 7, 94, 30, 12), Solid(Hex(0xFFFFFF, 0.05f)), 1.0f, 3.0f);
    return c;
}

Canvas TopBar() {
    Canvas c(240, 220);
    // The box runs past the left, right and top edges, so the bar meets them without visible top
    // corners. At the bottom the 60-pixel corners begin at x = 20 and lift the edge by only about
    // 3 pixels at x = 0.
    c.Fill(RoundedBox(-40, -40, 280, 200, 60), LinearStops({0, 0}, {0, 200},
                                                           {{0.0f, Hex(0x2A0F4A, 0.95f)},
                                                            {0.8f, Hex(0x4A1E6E, 0.92f)},
                                                            {1.0f, Hex(0x5B2680, 0.9f)}}));
    // The sides and top of this outline lie 40 pixels off the canvas, so only the bottom edge
    // shows as a gold line.
    c.Stroke(RoundedBox(-40, -40, 280, 198, 58), 4.0f, Solid(Hex(0xF4C430, 0.9f)));
    c.Fill(RoundedBox(-40, 196, 280, 216, 10), Solid(Hex(0x000000, 0.25f)), 1.0f, 8.0f);
    return c;
}

Canvas Plaque() {
    Canvas c(160, 110);
    c.Fill(RoundedBox(4, 8, 156, 106, 40), Solid(Hex(0x07031A, 0.5f)), 1.0f, 6.0f);
    c.Fill(RoundedBox(4, 4, 156, 102, 40), Linear({0, 4}, Hex(0xFFE27A), {0, 102}, Hex(0xD08A1C)));
    // Inset and radius both change by 5 (4 to 9, 40 to 35), which keeps the gold border equally
    // wide around the corners.
    c.Fill(RoundedBox(9, 9, 151, 97, 35), Linear({0, 9}, Hex(0x3B1863), {0, 97}, Hex(0x241043)));
    c.Fill(RoundedBox(14, 12, 146, 40, 16), Solid(Hex(0xFFFFFF, 0.08f)), 1.0f, 3.0f);
    return c;
}

Canvas Gear() {
    Canvas c(112, 112);
    const float m = 56;
    c.Fill(Circle(m, m + 3, 50), Solid(Hex(0x07031A, 0.4f)), 1.0f, 6.0f);
    c.Fill(Circle(m, m, 50), Linear({0, 6}, Hex(0xFFE98A), {0, 106}, Hex(0xC27A12)));
    c.Fill(Circle(m, m, 44), Linear({0, 12}, Hex(0x5A2A8A), {0, 100}, Hex(0x34165C)));
    // The gear is built as one shape, a disc with eight teeth 45 degrees apart and a hole, and
    // filled once so a single gradient runs across it.
    Sdf gear = Circle(m, m, 22);
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        // Each tooth starts at 16, inside the disc of radius 22, so no gap opens at its root, and
        // ends at 28 + 6.5 = 34.5, within the purple face of radius 44.
        gear = Union(gear, Capsule({m + 16 * std::cos(a), m + 16 * std::sin(a)},
                                   {m + 28 * std::cos(a), m + 28 * std::sin(a)}, 6.5f));
    }
    gear = Subtract(gear, Circle(m, m, 9));
    c.Fill(gear, Linear({0, 26}, Hex(0xFFFFFF), {0, 86}, Hex(0xE6DAF2)));
    return c;
}

Canvas AvatarFrame() {
    Canvas c(132, 132);
    c.Fill(Circle(66, 69, 62), Solid(Hex(0x07031A, 0.45f)), 1.0f, 6.0f);
    // The ring spans radii 52 to 62. Its inner radius equals that of the disc in AvatarDefault, so
    // keep the two in step.
    c.Fill(Subtract(Circle(66, 66, 62), Circle(66, 66, 52)),
           Linear({0, 4}, Hex(0xFFEF9A), {0, 128}, Hex(0xD08A1C)));
    return c;
}

Canvas AvatarDefault() {
    Canvas c(108, 108);
    c.Fill(Circle(54, 54, 52), Linear({0, 2}, Hex(0x8FA8FF), {0, 106}, Hex(0x5468D8)));
    // The shoulders reach down to y = 136, past the 108-pixel canvas, so the figure is clipped to
    // the portrait disc. Head and shoulders stay apart: one ends at y = 62, the other starts at
    // 72.
    c.Fill(Intersect(Union(Circle(54, 42, 20), Ellipse(54, 104, 38, 32)), Circle(54, 54, 52)),
           Solid(Hex(0xFFFFFF, 0.92f)));
    return c;
}

Canvas Tulip(int size) {
    Canvas c(size, size);
    // The drawing is laid out on a 96-unit grid. Pass every new length through X, including soft
    // edges, or it will not scale when the size is other than 96.
    const float s = size / 96.0f;
    auto X = [s](float v) { return v * s; };
    c.Fill(Capsule({X(48), X(52)}, {X(48), X(90)}, X(4)), Solid(Hex(0x2E9E45)));
    c.Fill(Polygon({{X(48), X(86)}, {X(22), X(58)}, {X(30), X(56)}, {X(48), X(78)}}),
           Solid(Hex(0x3DBB4E)));
    c.Fill(Polygon({{X(48), X(86)}, {X(74), X(60)}, {X(66), X(58)}, {X(48), X(78)}}),
           Solid(Hex(0x36A846)));
    // The jagged petal top ends at y = 38 with the same width, 24 to 72, as the ellipse centred at
    // y = 40, so the two join into one smooth cup.
    const Sdf cup = Union(Ellipse(X(48), X(40), X(24), X(22)), Polygon({{X(24), X(38)},
                                                                        {X(26), X(10)},
                                                                        {X(38), X(24)},
                                                                        {X(48), X(6)},
                                                                        {X(58), X(24)},
                                                                        {X(70), X(10)},
                                                                        {X(72), X(38)}}));
    c.Fill(cup, Linear({0, X(6)}, Hex(0xFF7FB0), {0, X(62)}, Hex(0xD8286A)));
    c.Fill(Ellipse(X(38), X(32), X(6), X(12)), Solid(Hex(0xFFFFFF, 0.35f)), 1.0f, X(3));
    return c;
}

// The two gauge looks of the flower bar: a pink one for the first half, a gold one after.
Canvas GaugeFill(Rgba top, Rgba mid, Rgba bottom) {
    // The round ends finish at 2 + 20 = 22, exactly the slice width used in WriteMainView; a
    // larger radius needs wider slices there.
    Canvas c(120, 44);
    c.Fill(RoundedBox(2, 2, 118, 42, 20),
           LinearStops({0, 2}, {0, 42}, {{0.0f, top}, {0.45f, mid}, {1.0f, bottom}}));
    c.Fill(RoundedBox(10, 6, 110, 17, 5), Solid(Hex(0xFFFFFF, 0.45f)), 1.0f, 2.0f);
    return c;
}

Canvas GaugeBg() {
    Canvas c(120, 56);
    c.Fill(RoundedBox(2, 4, 118, 56, 26), Solid(Hex(0x07031A, 0.45f)), 1.0f, 4.0f);
    c.Fill(RoundedBox(2, 2, 118, 54, 26), Linear({0, 2}, Hex(0xFFE98A), {0, 54}, Hex(0xC27A12)));
    // The trough is 44 pixels tall, the height of the GaugeFill canvas, whose own 2-pixel margin
    // leaves a thin dark line around the fill.
    c.Fill(RoundedBox(6, 6, 114, 50, 22), Solid(Hex(0x2A1240)));
    return c;
}

Canvas Banner() {
    Canvas c(300, 240);
    c.Fill(RoundedBox(10, 20, 290, 236, 70), Solid(Hex(0x07031A, 0.5f)), 1.0f, 12.0f);
    c.Fill(RoundedBox(10, 10, 290, 226, 70),
           Linear({0, 10}, Hex(0xFFEF9A), {0, 226}, Hex(0xD08A1C)));
    c.Fill(RoundedBox(18, 18, 282, 218, 62),
           Linear({0, 18}, Lighten(kRed, 0.1f), {0, 218}, Darken(kRed, 0.3f)));
    // The highlight fades to nothing at y = 90, where the banner's top slice ends, so a taller
    // banner does not stretch it.
    c.Fill(RoundedBox(26, 24, 274, 90, 40),
           Linear({0, 24}, Hex(0xFFFFFF, 0.28f), {0, 90}, Hex(0xFFFFFF, 0)));
    return c;
}

Canvas Bubble() {
    Canvas c(200, 150);
    c.Fill(RoundedBox(6, 8, 194, 128, 36), Solid(Hex(0x07031A, 0.35f)), 1.0f, 6.0f);
    // The tail starts at y = 120, 2 pixels inside the body, so the union has no gap. The outline
    // below follows the same union and therefore does not cut across the tail's base; change both
    // shapes together.
    c.Fill(Union(RoundedBox(6, 4, 194, 122, 36), Polygon({{84, 120}, {100, 146}, {116, 120}})),
           Linear({0, 4}, Hex(0xFFFDF4), {0, 146}, Hex(0xFCE6C4)));
    c.Stroke(Union(RoundedBox(6, 4, 194, 122, 36), Polygon({{84, 120}, {100, 146}, {116, 120}})),
             3.0f, Solid(kOrange));
    return c;
}

Canvas BarrageCard() {
    Canvas c(200, 110);
    c.Fill(RoundedBox(4, 4, 196, 106, 50), Solid(Hex(0x12061E, 0.62f)));
    c.Stroke(RoundedBox(5, 5, 195, 105, 49), 2.5f, Solid(Hex(0xF4D405, 0.6f)));
    return c;
}

Canvas Badge(const std::string& font) {
    Canvas c(130, 130);
    c.Fill(Circle(65, 69, 60), Solid(Hex(0x07031A, 0.45f)), 1.0f, 6.0f);
    c.Fill(Circle(65, 65, 60), Linear({0, 5}, Hex(0xFFEF9A), {0, 125}, Hex(0xD08A1C)));
    c.Fill(Circle(65, 65, 53), Linear({0, 12}, Lighten(kRed, 0.15f), {0, 118}, Darken(kRed, 0.3f)));
    // Without a font the badge is still added, as a plain red medallion, whereas the praise words
    // are left out of the atlas altogether.
    if (!font.empty()) {
        const Canvas fu = TitleText(font, "福", 70, Hex(0xFFF6B0), kGold, Hex(0x7A1E16), 4);
        c.Blit(fu, (130 - fu.Width()) / 2, (130 - fu.Height()) / 2 - 2);
    }
    return c;
}

}  // namespace

bool WriteMainView(const std::string& dir, const std::string& fontPath) {
    Atlas sky("main_bg");
    sky.AsJpeg(kBackgroundJpegQuality);
    sky.Add("main_bg", Sky());
    Atlas atlas("main_view");
    atlas.Add("board_frame", BoardFrame(), {72, 72, 72, 72});
    atlas.Add("cell_a", Cell(true));
    atlas.Add("cell_b", Cell(false));
    atlas.Add("top_bar", TopBar(), {80, 80, 80, 80});
    // Zero slices mark the pieces that are not cut in that direction. The plaque's corners end at
    // 4 + 40 = 44, inside its 48-pixel end slices.
    atlas.Add("plaque", Plaque(), {48, 48, 0, 0});
    atlas.Add("icon_settings", Gear());
    atlas.Add("avatar_frame", AvatarFrame());
    atlas.Add("avatar_default", AvatarDefault());
    atlas.Add("tulip", Tulip(96));
    atlas.Add("gauge_bg", GaugeBg(), {28, 28, 0, 0});
    atlas.Add("gauge_pink", GaugeFill(Hex(0xFFC2DA), Hex(0xFF6FA6), Hex(0xD8286A)), {22, 22, 0, 0});
    atlas.Add("gauge_gold", GaugeFill(Hex(0xFFF6A8), kGold, Hex(0xE59A0C)), {22, 22, 0, 0});
    atlas.Add("banner", Banner(), {90, 90, 90, 90});
    atlas.Add("bubble", Bubble(), {48, 48, 40, 40});
    atlas.Add("barrage_card", BarrageCard(), {54, 54, 0, 0});
    atlas.Add("badge_vidade", Badge(fontPath));
    // With an empty font path word_1 to word_3 do not exist in the atlas, yet the function can
    // still return true.
    if (!fontPath.empty()) {
        atlas.Add("word_1", TitleText(fontPath, "Cool!", 110, Hex(0xBFF6FF), Hex(0x2FA8E8),
                                      Hex(0x102A6A), 7));
        atlas.Add("word_2", TitleText(fontPath, "Great!", 116, Hex(0xFFF5A0), Hex(0xF39A12),
                                      Hex(0x7A1E16), 7));
        atlas.Add("word_3", TitleText(fontPath, "Excellent!", 116, Hex(0xFFD0F0), Hex(0xE0309A),
                                      Hex(0x5A0E3A), 7));
    }
    // A failed sky write skips the second atlas, so false can mean that neither was written.
    return sky.Write(dir) && atlas.Write(dir);
}

}  // namespace artgen
