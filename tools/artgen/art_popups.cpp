/*
 * Paints three popup pictures, a red packet, a tulip and a spread of banknotes, and packs them
 * into one atlas. Each painter builds its own canvas from back to front and shares no state with
 * the others, so only the order of calls within a painter matters. WritePopupFx gathers the
 * results and returns whether the atlas was written. No font is needed, since the yuan sign is
 * made of plain strokes.
 */
#include <cmath>

#include "art.h"
#include "atlas.h"
#include "palette.h"

namespace artgen {

namespace {

// A large red packet with a gold clasp, for the money guide.
Canvas RedPacket() {
    constexpr int kW = 300, kH = 360;
    Canvas c(kW, kH);
    c.Fill(RoundedBox(22, 30, kW - 22, kH - 8, 34), Solid(Hex(0x2A0612, 0.45f)), 1.0f, 14.0f);
    c.Fill(RoundedBox(20, 14, kW - 20, kH - 22, 30),
           Linear({0, 14}, Lighten(kRed, 0.1f), {0, kH - 22.0f}, Darken(kRed, 0.25f)));
    // The flap: a darker cap with a curved lower edge.
    const Sdf flap =
        Intersect(RoundedBox(20, 14, kW - 20, kH - 22, 30), Circle(kW / 2.0f, -120, 280));
    // The flap's circle is centred above the canvas and reaches down to -120 + 280 = 160 in the
    // middle, the same height as the clasp's centre; at the packet's sides it ends near y = 128.
    // Move one and the other must follow.
    c.Fill(flap, Linear({0, 14}, Darken(kRed, 0.1f), {0, 160}, Darken(kRed, 0.35f)));
    const Sdf rim = Circle(kW / 2.0f, -120, 280);
    const Sdf seam = [rim](float x, float y) { return std::fabs(rim(x, y)) - 1.5f; };
    c.Fill(Intersect(seam, RoundedBox(20, 14, kW - 20, kH - 22, 30)), Solid(Hex(0xF9C74F, 0.9f)));
    // Gold clasp with the yuan sign.
    const float cx = kW / 2.0f, cy = 160;
    c.Fill(Circle(cx, cy + 4, 46), Solid(Hex(0x3A0A10, 0.45f)), 1.0f, 6.0f);
    c.Fill(Circle(cx, cy, 44), Linear({0, cy - 44}, Hex(0xFFF3A0), {0, cy + 44}, Hex(0xE0A010)));
    c.Stroke(Circle(cx, cy, 34), 3, Solid(Hex(0xC27A12)));
    // Two arms meet the stem at cy - 2 and two bars cross it. The strokes reach about 28 pixels
    // from the centre, clear of the ring at 34.
    const Sdf yuan = Union(Union(Capsule({cx - 14, cy - 20}, {cx, cy - 2}, 3.5f),
                                 Capsule({cx + 14, cy - 20}, {cx, cy - 2}, 3.5f)),
                           Union(Capsule({cx, cy - 2}, {cx, cy + 22}, 3.5f),
                                 Union(Capsule({cx - 13, cy + 2}, {cx + 13, cy + 2}, 3.0f),
                                       Capsule({cx - 13, cy + 12}, {cx + 13, cy + 12}, 3.0f))));
    c.Fill(yuan, Solid(Hex(0xA8560A)));
    // Gloss down the left side.
    c.Fill(RoundedBox(34, 180, 62, kH - 50, 14), Solid(Hex(0xFFFFFF, 0.12f)), 1.0f, 4.0f);
    return c;
}

// A tulip in bloom with two leaves, for the first completed flower.
Canvas Tulip() {
    constexpr int kW = 240, kH = 300;
    Canvas c(kW, kH);
    const float cx = kW / 2.0f;
    c.Fill(Ellipse(cx, kH - 18, 70, 12), Solid(Hex(0x12061E, 0.35f)), 1.0f, 8.0f);
    // The stem's top at y = 130 is hidden by the petals painted later, which reach below y = 160.
    c.Fill(Capsule({cx, 130}, {cx, kH - 20.0f}, 7), Solid(Hex(0x3FA34D)));
    c.Fill(Capsule({cx - 62, 170}, {cx - 8, 272}, 16),
           Linear({cx - 70, 160}, Hex(0x7ED957), {cx - 10, 280}, Hex(0x2E8B3E)));
    c.Fill(Capsule({cx + 60, 186}, {cx + 8, 274}, 14),
           Linear({cx + 70, 170}, Hex(0x7ED957), {cx + 10, 280}, Hex(0x2E8B3E)));
    const Rgba top = Hex(0xFF6FA8), bottom = Hex(0xD81B60);
    // Three petals: the back one, then the two front ones overlapping.
    c.Fill(Ellipse(cx, 92, 46, 70), Linear({0, 22}, Lighten(top, 0.1f), {0, 160}, bottom));
    c.Fill(Ellipse(cx - 30, 104, 40, 62), Linear({0, 40}, top, {0, 166}, Darken(bottom, 0.1f)));
    c.Fill(Ellipse(cx + 30, 104, 40, 62), Linear({0, 40}, top, {0, 166}, Darken(bottom, 0.1f)));
    for (const float dx : {-34.0f, 0.0f, 34.0f}) {
        // The tips share a base at y = 70, with the middle one taller. Comparing dx with 0 is
        // exact because it comes straight from the list's literal.
        c.Fill(
            Polygon({{cx + dx - 24, 70}, {cx + dx, dx == 0 ? 18.0f : 34.0f}, {cx + dx + 24, 70}}),
            Linear({0, 20}, Lighten(top, 0.15f), {0, 70}, top));
    }
    c.Fill(Ellipse(cx - 38, 96, 9, 26), Solid(Hex(0xFFFFFF, 0.35f)), 1.0f, 3.0f);
    return c;
}

// A fan of banknotes with two coins, for the first withdrawal.
Canvas Cash() {
    constexpr int kW = 320, kH = 250;
    Canvas c(kW, kH);
    for (int i = 0; i < 3; ++i) {
        const float dx = 30.0f * i, dy = -14.0f * i;
        const Sdf note = RoundedBox(30 + dx, 70 + dy, 230 + dx, 180 + dy, 12);
        // Sampling the note 6 pixels higher moves the shape 6 pixels down, giving its shadow. The
        // lambda refers to the local note, so it must not outlive this pass.
        c.Fill([&](float x, float y) { return note(x, y - 6); }, Solid(Hex(0x12061E, 0.3f)), 1.0f,
               6.0f);
        c.Fill(note, Linear({0, 70 + dy}, Hex(0xFF8A80), {0, 180 + dy}, Hex(0xC62828)));
        c.Stroke(RoundedBox(40 + dx, 80 + dy, 220 + dx, 170 + dy, 8), 3,
                 Solid(Hex(0xFFE0B2, 0.8f)));
        c.Fill(Circle(130 + dx, 125 + dy, 26), Solid(Hex(0xFFE0B2, 0.55f)));
    }
    // The coins' centres are about 58 pixels apart, less than two radii of 32, so the second
    // overlaps the first.
    for (const P p : {P{230, 190}, P{280, 160}}) {
        c.Fill(Circle(p.x, p.y + 4, 34), Solid(Hex(0x12061E, 0.35f)), 1.0f, 5.0f);
        c.Fill(Circle(p.x, p.y, 32), Linear({0, p.y - 32}, Hex(0xFFF3A0), {0, p.y + 32}, kGold));
        c.Stroke(Circle(p.x, p.y, 24), 3, Solid(Hex(0xC27A12)));
    }
    return c;
}

}  // namespace

bool WritePopupFx(const std::string& dir) {
    Atlas atlas("popup_fx");
    atlas.DecodeWhenDrawn();  // drawn by popups, none on the returning player's first screen
    atlas.Add("redpacket_big", RedPacket());
    atlas.Add("tulip", Tulip());
    atlas.Add("cash", Cash());
    return atlas.Write(dir);
}

}  // namespace artgen
