/*
 * Paints shared interface pieces such as buttons, panels, a coin and a progress bar on transparent
 * canvases, and packs them into the ui_common atlas. Painters draw back to front, so a rim can be
 * a full shape with a smaller one laid over it. Pieces that stretch are added with a border that
 * has to enclose their corners, so a change of radius, margin or canvas size means checking that
 * border too. Nothing is written until the final call, whose result is returned.
 */
#include <cmath>

#include "art.h"
#include "atlas.h"
#include "palette.h"

namespace artgen {

namespace {

// A pill or card with a vertical body gradient, a rim and a soft top gloss.
Canvas Plate(int w, int h, float radius, Rgba top, Rgba bottom, Rgba rim, float rimWidth,
             float shadow) {
    Canvas c(w, h);
    // The margin keeps the soft shadow on the canvas and leaves more room below than above. For a
    // 260 x 132 button with shadow 8, m is 10 and the plate spans x 10 to 250 and y 6 to 118,
    // while the shadow fades out at 118 + 4 + 4 = 126.
    const float m = shadow > 0 ? shadow + 2 : 2;
    const float x0 = m, y0 = m * 0.6f, x1 = w - m, y1 = h - m * 1.4f;
    if (shadow > 0) {
        c.Fill(RoundedBox(x0, y0 + shadow * 0.5f, x1, y1 + shadow * 0.5f, radius),
               Solid(Hex(0x12061E, 0.45f)), 1.0f, shadow);
    }
    c.Fill(RoundedBox(x0, y0, x1, y1, radius), Solid(rim));
    // The inset leaves the rim showing. The radius shrinks by the same amount so that both
    // outlines curve about the same corner centres, and it stays at least 1 when the rim is wider
    // than the corner.
    c.Fill(RoundedBox(x0 + rimWidth, y0 + rimWidth, x1 - rimWidth, y1 - rimWidth,
                      std::max(radius - rimWidth, 1.0f)),
           Linear({0, y0}, top, {0, y1}, bottom));
    // Gloss on the upper half.
    const float gy1 = y0 + (y1 - y0) * 0.48f;
    c.Fill(Intersect(RoundedBox(x0 + rimWidth + 3, y0 + rimWidth + 3, x1 - rimWidth - 3, gy1,
                                std::max(radius - rimWidth - 3, 1.0f)),
                     RoundedBox(x0, y0, x1, y1, radius)),
           Linear({0, y0}, Hex(0xFFFFFF, 0.38f), {0, gy1}, Hex(0xFFFFFF, 0.04f)));
    return c;
}

Border Even(int b) {
    return {b, b, b, b};
}

Canvas Toast() {
    Canvas c(160, 120);
    c.Fill(RoundedBox(4, 4, 156, 116, 38), Solid(Hex(0x1A0F33, 0.9f)));
    c.Stroke(RoundedBox(6, 6, 154, 114, 36), 2.5f, Solid(Hex(0xF4D405, 0.55f)));
    return c;
}

Canvas Ribbon() {
    Canvas c(420, 132);
    const Rgba dark = Darken(kRed, 0.35f);
    // Folded tails behind the band.
    c.Fill(Polygon({{0, 40}, {78, 40}, {78, 118}, {0, 118}, {26, 79}}), Solid(dark));
    c.Fill(Polygon({{420, 40}, {342, 40}, {342, 118}, {420, 118}, {394, 79}}), Solid(dark));
    // Darker folds join the band's underside to the tails; the band, painted later, hides whatever
    // lies above y 106.
    c.Fill(Polygon({{60, 106}, {78, 118}, {78, 100}}), Solid(Darken(kRed, 0.6f)));
    c.Fill(Polygon({{360, 106}, {342, 118}, {342, 100}}), Solid(Darken(kRed, 0.6f)));
    // The band.
    c.Fill(RoundedBox(58, 14, 362, 106, 14), Solid(kGold));
    c.Fill(RoundedBox(62, 18, 358, 102, 11),
           Linear({0, 18}, Lighten(kRed, 0.12f), {0, 102}, Darken(kRed, 0.2f)));
    c.Fill(RoundedBox(66, 22, 354, 56, 9),
           Linear({0, 22}, Hex(0xFFFFFF, 0.3f), {0, 56}, Hex(0xFFFFFF, 0.0f)));
    return c;
}

Canvas CloseButton() {
    Canvas c(100, 100);
    c.Fill(Circle(50, 53, 44), Solid(Hex(0x12061E, 0.4f)), 1.0f, 6.0f);
    c.Fill(Circle(50, 50, 42), Solid(kGold));
    c.Fill(Circle(50, 50, 37), Linear({0, 13}, Lighten(kRed, 0.15f), {0, 87}, Darken(kRed, 0.3f)));
    const float k = 14;
    const Sdf cross = Union(Capsule({50 - k, 50 - k}, {50 + k, 50 + k}, 5.5f),
                            Capsule({50 + k, 50 - k}, {50 - k, 50 + k}, 5.5f));
    c.Fill([&](float x, float y) { return cross(x, y - 2); }, Solid(Darken(kRed, 0.5f)), 0.6f);
    c.Fill(cross, Solid(Hex(0xFFFFFF)));
    return c;
}

Canvas Coin(int size) {
    Canvas c(size, size);
    // The yuan mark scales with r, while the rim and ring widths stay fixed in pixels. The 3 px
    // margin keeps the antialiased edge on the canvas.
    const float r = size / 2.0f - 3, m = size / 2.0f;
    c.Fill(Circle(m, m, r), Solid(Hex(0xC9851A)));
    // A smaller disc raised by 1.5 px leaves 1.5 px of dark edge at the top and 4.5 px at the
    // bottom, which reads as thickness.
    c.Fill(Circle(m, m - 1.5f, r - 3),
           Linear({0, m - r}, Hex(0xFFF08A), {0, m + r}, Hex(0xF0A818)));
    c.Stroke(Circle(m, m, r * 0.68f), 3.0f, Solid(Hex(0xD48A14)), 0.9f);
    // A stylised yuan mark: two crossbars and a stem under a V.
    const float s = r * 0.42f;
    const Rgba mark = Hex(0xC0701A);
    c.Fill(Polygon({{m - s, m - s},
                    {m - s * 0.55f, m - s},
                    {m, m - s * 0.15f},
                    {m + s * 0.55f, m - s},
                    {m + s, m - s},
                    {m + s * 0.15f, m + s * 0.1f},
                    {m - s * 0.15f, m + s * 0.1f}}),
           Solid(mark));
    c.Fill(RoundedBox(m - s * 0.15f, m, m + s * 0.15f, m + s * 1.05f, 1), Solid(mark));
    c.Fill(RoundedBox(m - s * 0.62f, m + s * 0.08f, m + s * 0.62f, m + s * 0.3f, 1), Solid(mark));
    c.Fill(RoundedBox(m - s * 0.62f, m + s * 0.48f, m + s * 0.62f, m + s * 0.7f, 1), Solid(mark));
    c.Fill(Ellipse(m - r * 0.3f, m - r * 0.5f, r * 0.3f, r * 0.14f), Solid(Hex(0xFFFFFF, 0.55f)),
           1.0f, 3.0f);
    return c;
}

Canvas RedPacketIcon() {
    Canvas c(120, 150);
    c.Fill(RoundedBox(10, 12, 110, 144, 14), Solid(Hex(0x12061E, 0.35f)), 1.0f, 6.0f);
    c.Fill(RoundedBox(10, 8, 110, 140, 14),
           Linear({0, 8}, Lighten(kRed, 0.1f), {0, 140}, Darken(kRed, 0.15f)));
    // Flap: a darker arc over the upper part.
    c.Fill(Intersect(Circle(60, -40, 104), RoundedBox(10, 8, 110, 140, 14)),
           Linear({0, 8}, Darken(kRed, 0.05f), {0, 64}, Darken(kRed, 0.3f)));
    c.Stroke(Intersect(Circle(60, -40, 104), RoundedBox(10, 8, 110, 140, 14)), 2.0f,
             Solid(Hex(0xF4D405, 0.7f)));
    c.Blit(Coin(48), 36, 42);
    return c;
}

Canvas Glow() {
    Canvas c(160, 160);
    c.Fill(Circle(80, 80, 78), Radial({80, 80}, 78, Hex(0xFFF4B0, 0.85f), Hex(0xFFB830, 0.0f)),
           1.0f, 4.0f);
    return c;
}

Canvas Rays() {
    Canvas c(256, 256);
    const float cx = 128, cy = 128;
    for (int i = 0; i < 12; ++i) {
        // Rays start every 30 degrees and are 0.16 rad, about 9 degrees, wide. Their alpha reaches
        // zero at radius 128, so the outer ends show no hard cut.
        const float a0 = i * 3.14159265f / 6, a1 = a0 + 0.16f;
        c.Fill(Polygon({{cx, cy},
                        {cx + 128 * std::cos(a0), cy + 128 * std::sin(a0)},
                        {cx + 128 * std::cos(a1), cy + 128 * std::sin(a1)}}),
               Radial({cx, cy}, 128, Hex(0xFFF1A0, 0.7f), Hex(0xFFD040, 0.0f)));
    }
    return c;
}

Canvas White() {
    Canvas c(16, 16);
    // Overshooting the canvas by 4 px puts every pixel well inside the box, so none gets a partly
    // covered edge.
    c.Fill(RoundedBox(-4, -4, 20, 20, 1), Solid(Hex(0xFFFFFF)));
    return c;
}

Canvas Toggle(bool on) {
    Canvas c(150, 80);
    const Rgba body = on ? Hex(0x4CC25E) : Hex(0xB7A9C9);
    c.Fill(RoundedBox(3, 4, 147, 76, 36), Solid(on ? Darken(body, 0.3f) : Darken(body, 0.25f)));
    c.Fill(RoundedBox(6, 7, 144, 73, 33), Linear({0, 7}, Darken(body, 0.1f), {0, 73}, body));
    // The knob sits at the centre of the track's rounded end: 147 - 36 = 111 when on, 3 + 36 = 39
    // when off.
    const float kx = on ? 111 : 39;
    c.Fill(Circle(kx, 42, 30), Solid(Hex(0x000000, 0.25f)), 1.0f, 4.0f);
    c.Fill(Circle(kx, 40, 29), Linear({0, 11}, Hex(0xFFFFFF), {0, 69}, Hex(0xECE4F2)));
    return c;
}

Canvas Bar(bool fill) {
    Canvas c(120, 48);
    if (fill) {
        // The fill is inset by 4 px on the same canvas size as the background, so both can be
        // drawn in one rectangle with the background's edge left visible. The middle stop falls at
        // y 4 + 0.4 x 40 = 20.
        c.Fill(RoundedBox(4, 4, 116, 44, 20),
               LinearStops({0, 4}, {0, 44},
                           {{0.0f, Hex(0xFFF6A8)}, {0.4f, kGold}, {1.0f, Hex(0xE59A0C)}}));
        c.Fill(RoundedBox(10, 8, 110, 20, 6), Solid(Hex(0xFFFFFF, 0.45f)), 1.0f, 2.0f);
    } else {
        c.Fill(RoundedBox(0, 0, 120, 48, 24), Solid(Hex(0x4A1F12, 0.85f)));
        c.Fill(RoundedBox(3, 3, 117, 45, 21), Solid(Hex(0x2A0E22, 0.9f)));
    }
    return c;
}

}  // namespace

bool WriteUiCommon(const std::string& dir) {
    Atlas atlas("ui_common");
    atlas.Add("toast_bg", Toast(), Even(46));
    // Borders are listed left, right, top, bottom. A corner ends 10 + 54 = 64 px from the side,
    // within the 70 px border, so stretching the 120 px middle leaves it undistorted.
    atlas.Add("btn_red", Plate(260, 132, 54, Hex(0xF7574A), Hex(0xC21A28), Hex(0xFFD84A), 5, 8),
              {70, 70, 60, 66});
    atlas.Add("btn_gold", Plate(260, 132, 54, Hex(0xFFEC7A), Hex(0xF2A20C), Hex(0xB8650E), 4, 8),
              {70, 70, 60, 66});
    atlas.Add(
        "btn_orange",
        Plate(260, 132, 54, Lighten(kOrange, 0.25f), Darken(kOrange, 0.12f), Hex(0xFFE08A), 4, 8),
        {70, 70, 60, 66});
    atlas.Add("btn_plain", Plate(260, 132, 54, Hex(0xFFF8EA), Hex(0xF6DDBA), kTan, 4, 8),
              {70, 70, 60, 66});
    // Margin plus radius is 16 + 50 = 66 at the sides and 22.4 + 50 = 72.4 at the bottom, both
    // within the border of 76.
    atlas.Add("panel", Plate(220, 220, 50, Hex(0xFFFAF0), Hex(0xFCE3BF), Hex(0xF2B93B), 7, 14),
              Even(76));
    atlas.Add("panel_red",
              Plate(220, 220, 50, Lighten(kRed, 0.12f), Darken(kRed, 0.25f), Hex(0xF4C430), 6, 14),
              Even(76));
    atlas.Add("ribbon", Ribbon(), {96, 96, 0, 0});
    atlas.Add("btn_close", CloseButton());
    atlas.Add("coin", Coin(96));
    atlas.Add("icon_redpacket", RedPacketIcon());
    atlas.Add("glow", Glow());
    atlas.Add("rays", Rays());
    atlas.Add("white", White(), Even(6));
    atlas.Add("toggle_on", Toggle(true));
    atlas.Add("toggle_off", Toggle(false));
    atlas.Add("bar_bg", Bar(false), {24, 24, 0, 0});
    atlas.Add("bar_fill", Bar(true), {24, 24, 0, 0});
    return atlas.Write(dir);
}

}  // namespace artgen
