// The reward layer's own pieces: tulip, flower gauge, lucky draw gauge and pointer, guide
// bubble, barrage card, avatars, Vidade badge, settings gear and rows, avatar frame.
#include <cmath>

#include "art.h"
#include "atlas.h"

namespace artgen {

namespace {

const Rgba kRed = Hex(0xD52B31);
const Rgba kGold = Hex(0xF4D405);
const Rgba kOrange = Hex(0xFB7E3D);
const Rgba kTan = Hex(0xDB8C4D);
const float kPi = 3.14159265f;

// The same nine-slice inset on all four sides, for pieces that stretch both ways.
Border Even(int b) {
    return {b, b, b, b};
}

// A dark, warm, translucent capsule with a thin gold rim: the plate under HUD texts.
Canvas HudPlate(int w, int h) {
    Canvas c(w, h);
    // Half the height of the body box, so the ends are full semicircles: for h = 96 the box is 90
    // high and r is 45.
    const float r = h / 2.0f - 3;
    // Painted first and 2 pixels lower than the body, so only its soft lower edge shows as a
    // shadow.
    c.Fill(RoundedBox(3, 5, w - 3, h - 1, r), Solid(Hex(0x12061E, 0.35f)), 1.0f, 4.0f);
    c.Fill(RoundedBox(3, 3, w - 3, h - 3, r),
           Linear({0, 3}, Hex(0x4A2470, 0.94f), {0, float(h - 3)}, Hex(0x24103E, 0.94f)));
    // The inset grows by 1.5 and the radius shrinks by 1.5, which keeps the rim concentric with
    // the body.
    c.Stroke(RoundedBox(4.5f, 4.5f, w - 4.5f, h - 4.5f, r - 1.5f), 2.5f,
             Solid(Hex(0xF4C430, 0.85f)));
    // The gradient reaches zero alpha exactly where the gloss box ends, at 45% of the height, so
    // no lower edge shows.
    c.Fill(RoundedBox(10, 7, w - 10, h * 0.45f, r * 0.7f),
           Linear({0, 7}, Hex(0xFFFFFF, 0.16f), {0, h * 0.45f}, Hex(0xFFFFFF, 0.0f)));
    return c;
}

// A gauge trough or fill at its display size (fills are drawn clipped, never stretched).
Canvas Gauge(int w, int h, bool fill, Rgba top, Rgba mid, Rgba bottom) {
    // With `fill` false the three colours are ignored, and callers pass empty ones.
    Canvas c(w, h);
    const float r = h / 2.0f;
    if (!fill) {
        // The rim is what the smaller dark capsule leaves uncovered of the gold one, 3 pixels all
        // round.
        c.Fill(RoundedBox(0, 0, w, h, r), Solid(Hex(0xF4C430, 0.9f)));
        c.Fill(RoundedBox(3, 3, w - 3, h - 3, r - 3),
               Linear({0, 3}, Hex(0x1A0C2E), {0, float(h - 3)}, Hex(0x34204E)));
        return c;
    }
    // Wider than the trough's 3-pixel rim, so a fill laid over a trough of the same size leaves 2
    // dark pixels between them.
    const float m = 5;
    c.Fill(RoundedBox(m, m, w - m, h - m, r - m),
           LinearStops({0, m}, {0, h - m}, {{0.0f, top}, {0.45f, mid}, {1.0f, bottom}}));
    c.Fill(RoundedBox(m + 8, m + 3, w - m - 8, h * 0.42f, (r - m) * 0.5f),
           Solid(Hex(0xFFFFFF, 0.42f)), 1.0f, 2.0f);
    // Diagonal sheen stripes.
    for (float x = 10; x < w; x += 46) {
        // Each stripe is 18 wide and leans 20 to the right. At w = 560 they start at 10, 56 and so
        // on up to 516, twelve in all. The intersection keeps them off the transparent margin and
        // inside the rounded ends.
        c.Fill(Intersect(Polygon({{x, float(h)}, {x + 18, float(h)}, {x + 38, 0}, {x + 20, 0}}),
                         RoundedBox(m, m, w - m, h - m, r - m)),
               Solid(Hex(0xFFFFFF, 0.12f)));
    }
    return c;
}

Canvas Tulip(int size) {
    Canvas c(size, size);
    // Coordinates below are on a 96-unit grid; S converts them, so size 48 would halve each one
    // passed through it.
    const float s = size / 96.0f;
    auto S = [s](float v) { return v * s; };
    // Stem and leaves.
    c.Fill(Capsule({S(48), S(50)}, {S(48), S(90)}, S(3.5f)), Solid(Hex(0x2E9A45)));
    c.Fill(Polygon({{S(48), S(86)}, {S(24), S(58)}, {S(30), S(56)}, {S(50), S(78)}}),
           Linear({S(24), S(58)}, Hex(0x58C46A), {S(48), S(86)}, Hex(0x2E8A3E)));
    c.Fill(Polygon({{S(48), S(88)}, {S(74), S(62)}, {S(68), S(60)}, {S(46), S(80)}}),
           Linear({S(74), S(62)}, Hex(0x58C46A), {S(48), S(88)}, Hex(0x2E8A3E)));
    // Cup of three petals.
    const Paint petal = Linear({0, S(10)}, Hex(0xFF7AA8), {0, S(58)}, Hex(0xD81E5B));
    // The petals reach down to y = 58 and so cover the top of the stem, which starts at 50.
    c.Fill(Union(Ellipse(S(36), S(36), S(15), S(22)), Ellipse(S(60), S(36), S(15), S(22))), petal);
    // Painted after the side petals and in lighter pinks, so it reads as the one in front.
    c.Fill(Ellipse(S(48), S(34), S(14), S(24)),
           Linear({0, S(10)}, Hex(0xFF9CC0), {0, S(58)}, Hex(0xE8336E)));
    c.Fill(Polygon({{S(22), S(20)}, {S(30), S(40)}, {S(22), S(44)}}), petal);
    c.Fill(Polygon({{S(74), S(20)}, {S(66), S(40)}, {S(74), S(44)}}), petal);
    c.Fill(Ellipse(S(42), S(22), S(4), S(8)), Solid(Hex(0xFFFFFF, 0.5f)), 1.0f, 2.0f);
    return c;
}

Canvas Pointer() {
    Canvas c(72, 84);
    // The shaft runs to y = 44 and the head starts at 40; the overlap fuses them into one outline
    // for the shadow, rim and face.
    const Sdf arrow = Union(RoundedBox(24, 4, 48, 44, 6), Polygon({{6, 40}, {66, 40}, {36, 78}}));
    // Sampling the shape at y - 3 moves it down by 3: the tip at 78 casts its shadow at 81, still
    // inside the 84-pixel canvas.
    c.Fill([&](float x, float y) { return arrow(x, y - 3); }, Solid(Hex(0x3A0A10, 0.45f)), 1.0f,
           4.0f);
    // Must come before the arrow itself, which then covers all but a 3-pixel border.
    c.Fill(Grow(arrow, 3), Solid(Hex(0xB8400E)));
    c.Fill(arrow, Linear({0, 4}, Hex(0xFFF4A0), {0, 78}, Hex(0xF29A10)));
    c.Fill(RoundedBox(28, 8, 34, 40, 3), Solid(Hex(0xFFFFFF, 0.55f)));
    return c;
}

// A cream speech bubble; its tail is a separate piece so the body can be nine-sliced.
Canvas Bubble() {
    Canvas c(120, 120);
    c.Fill(RoundedBox(4, 6, 116, 118, 30), Solid(Hex(0x3A0A10, 0.3f)), 1.0f, 4.0f);
    c.Fill(RoundedBox(4, 4, 116, 114, 30), Solid(Hex(0xF2A63B)));
    // Inset by 4 with a radius smaller by 4, so the orange rim keeps an even width around the
    // corners.
    c.Fill(RoundedBox(8, 8, 112, 110, 26), Linear({0, 8}, Hex(0xFFFDF4), {0, 110}, Hex(0xFFEBC8)));
    return c;
}

// The tail under (pointing down) or over (pointing up) the bubble's body.
Canvas BubbleTail(bool up) {
    Canvas c(48, 32);
    // The inner triangle runs right to the joining edge, so no rim line crosses the seam. Its flat
    // colour matches the body's gradient at that end: the top colour for the upward tail, the
    // bottom colour for the downward one.
    if (up) {
        c.Fill(Polygon({{2, 32}, {46, 32}, {24, 2}}), Solid(Hex(0xF2A63B)));
        c.Fill(Polygon({{8, 32}, {40, 32}, {24, 9}}), Solid(Hex(0xFFFDF4)));
    } else {
        c.Fill(Polygon({{2, 0}, {46, 0}, {24, 30}}), Solid(Hex(0xF2A63B)));
        c.Fill(Polygon({{8, 0}, {40, 0}, {24, 23}}), Solid(Hex(0xFFEBC8)));
    }
    return c;
}

Canvas Avatar(int index) {
    struct Look {
        unsigned bg, skin, hair;
        int hairStyle;
    };
    const Look looks[] = {{0xFFB74D, 0xFFE0C2, 0x3B2314, 0}, {0x64B5F6, 0xF6D2B0, 0x1E1E28, 1},
                          {0xE57373, 0xFFE3CC, 0x6B3A1E, 2}, {0x81C784, 0xF2CDA8, 0x2A1A10, 1},
                          {0xBA68C8, 0xFFE6D2, 0xD9A441, 0}, {0x4DB6AC, 0xF0C8A0, 0x151515, 2}};
    // Indices past the table wrap, so 6 gives look 0 again; a negative index is not allowed, as
    // its remainder would be negative.
    const Look& l = looks[index % 6];
    Canvas c(96, 96);
    c.Fill(Circle(48, 48, 46), Solid(Hex(0xFFFFFF)));
    c.Fill(Circle(48, 48, 43), Linear({0, 5}, Lighten(Hex(l.bg), 0.25f), {0, 91}, Hex(l.bg)));
    // Clips the shoulders, whose ellipse runs down to y = 126, so that they leave the white outer
    // ring free.
    const Sdf disc = Circle(48, 48, 43);
    // Shoulders.
    c.Fill(Intersect(Ellipse(48, 100, 34, 26), disc), Solid(Darken(Hex(l.bg), 0.35f)));
    // Head.
    c.Fill(Intersect(Circle(48, 46, 21), disc), Solid(Hex(l.skin)));
    // Hair.
    const Rgba hair = Hex(l.hair);
    // Hair is a circle slightly larger than the head, cut off by a box so the face below stays
    // visible. Style 0 cuts at y = 42; style 1 cuts at 38 and adds side strips down to 66; style 2
    // adds a bun on top.
    if (l.hairStyle == 0) {
        c.Fill(Intersect(Circle(48, 40, 23), RoundedBox(20, 14, 76, 42, 4)), Solid(hair));
    } else if (l.hairStyle == 1) {
        c.Fill(Intersect(Circle(48, 42, 24), RoundedBox(20, 14, 76, 38, 4)), Solid(hair));
        c.Fill(Intersect(Circle(48, 46, 24), RoundedBox(22, 30, 30, 66, 4)), Solid(hair));
        c.Fill(Intersect(Circle(48, 46, 24), RoundedBox(66, 30, 74, 66, 4)), Solid(hair));
    } else {
        c.Fill(Circle(48, 24, 10), Solid(hair));
        c.Fill(Intersect(Circle(48, 42, 23), RoundedBox(20, 16, 76, 36, 4)), Solid(hair));
    }
    // Face.
    c.Fill(Circle(40, 48, 2.6f), Solid(Hex(0x2A1A14)));
    c.Fill(Circle(56, 48, 2.6f), Solid(Hex(0x2A1A14)));
    c.Fill(Circle(35, 55, 3.5f), Solid(Hex(0xFF8A80, 0.5f)), 1.0f, 2.0f);
    c.Fill(Circle(61, 55, 3.5f), Solid(Hex(0xFF8A80, 0.5f)), 1.0f, 2.0f);
    // Cutting the circle at y = 54 keeps only its lower part, down to 59, for the mouth.
    c.Stroke(Intersect(Circle(48, 52, 7), RoundedBox(38, 54, 58, 62, 1)), 2.2f,
             Solid(Hex(0x8A3A2A)));
    return c;
}

Canvas AvatarFrame() {
    Canvas c(120, 120);
    c.Fill(Subtract(Circle(60, 62, 56), Circle(60, 62, 46)), Solid(Hex(0x12061E, 0.35f)), 1.0f,
           4.0f);
    // The middle stays transparent; its radius of 47 leaves room for an avatar disc of radius 46
    // at the same scale.
    c.Fill(Subtract(Circle(60, 60, 56), Circle(60, 60, 47)),
           Linear({0, 4}, Hex(0xFFF0A0), {0, 116}, Hex(0xE0960E)));
    c.Stroke(Circle(60, 60, 47), 2.0f, Solid(Hex(0xA65A0A)));
    return c;
}

Canvas DefaultHead() {
    // Same canvas size and outer radius as Avatar, so either fits the same frame.
    Canvas c(96, 96);
    c.Fill(Circle(48, 48, 46), Linear({0, 2}, Hex(0xFFD27A), {0, 94}, Hex(0xF08A3C)));
    const Sdf disc = Circle(48, 48, 46);
    c.Fill(Intersect(Ellipse(48, 96, 30, 26), disc), Solid(Hex(0xFFF6E6)));
    c.Fill(Circle(48, 40, 17), Solid(Hex(0xFFF6E6)));
    return c;
}

Canvas Gear() {
    Canvas c(110, 110);
    const float cx = 55, cy = 55;
    // Starts as the hub; the loop then joins eight teeth to it, 45 degrees apart. Each tooth
    // begins at radius 28, inside the hub's 30, so no gap opens, and its round end reaches 38 + 8
    // = 46.
    Sdf teeth = Circle(cx, cy, 30);
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        const float dx = std::cos(a), dy = std::sin(a);
        teeth =
            Union(teeth, Capsule({cx + dx * 28, cy + dy * 28}, {cx + dx * 38, cy + dy * 38}, 8));
    }
    const Sdf gear = Subtract(teeth, Circle(cx, cy, 13));
    c.Fill([&](float x, float y) { return gear(x, y - 3); }, Solid(Hex(0x12061E, 0.4f)), 1.0f,
           4.0f);
    // Growing also narrows the hole from radius 13 to 10, so the dark rim shows inside it as well
    // as around the teeth.
    c.Fill(Grow(gear, 3), Solid(Hex(0x9C5A0C)));
    c.Fill(gear, Linear({0, 10}, Hex(0xFFF2A8), {0, 100}, Hex(0xF0A012)));
    return c;
}

// The Vidade badge: a red card with a gold rim, an inner gold line and a gloss, left plain
// for its label.
Canvas VidadeBadge() {
    Canvas c(150, 150);
    c.Fill(RoundedBox(12, 16, 138, 144, 30), Solid(Hex(0x12061E, 0.4f)), 1.0f, 6.0f);
    c.Fill(RoundedBox(12, 10, 138, 138, 30), Solid(kGold));
    // Inset by 5 on each side, which leaves the gold card below showing as the rim.
    c.Fill(RoundedBox(17, 15, 133, 133, 26),
           Linear({0, 15}, Lighten(kRed, 0.2f), {0, 133}, Darken(kRed, 0.25f)));
    c.Stroke(RoundedBox(26, 24, 124, 124, 18), 2.5f, Solid(Hex(0xFFE27A, 0.8f)));
    // Corner knots.
    for (P p : {P{34, 32}, P{116, 32}, P{34, 116}, P{116, 116}})
        c.Fill(Polygon({{p.x, p.y - 6}, {p.x + 6, p.y}, {p.x, p.y + 6}, {p.x - 6, p.y}}),
               Solid(Hex(0xFFE27A)));
    // Painted last, so the gloss also passes over the two upper knots at y = 32.
    c.Fill(RoundedBox(22, 18, 128, 52, 18), Solid(Hex(0xFFFFFF, 0.18f)), 1.0f, 3.0f);
    return c;
}

// Tag behind the Vidade amount.
Canvas Tag() {
    Canvas c(140, 56);
    // The box is 52 high, so radius 26 rounds its ends fully.
    c.Fill(RoundedBox(2, 2, 138, 54, 26), Solid(Hex(0xB8650E)));
    c.Fill(RoundedBox(5, 5, 135, 51, 23), Linear({0, 5}, Hex(0xFFF08A), {0, 51}, Hex(0xF2A20C)));
    return c;
}

// A row of the settings page: cream with a tan edge.
Canvas Row() {
    // The outer box and radius are those of Bubble, so both take the same 40-pixel nine-slice
    // inset.
    Canvas c(120, 120);
    c.Fill(RoundedBox(4, 6, 116, 118, 30), Solid(Hex(0x7A3A10, 0.18f)), 1.0f, 3.0f);
    c.Fill(RoundedBox(4, 4, 116, 114, 30), Solid(Hex(0xF1C58A)));
    c.Fill(RoundedBox(7, 7, 113, 111, 27), Linear({0, 7}, Hex(0xFFFDF6), {0, 111}, Hex(0xFFF1DC)));
    return c;
}

Canvas Speaker() {
    Canvas c(72, 72);
    const Rgba ink = Hex(0xC0392B);
    c.Fill(Polygon({{10, 26}, {24, 26}, {40, 12}, {40, 60}, {24, 46}, {10, 46}}), Solid(ink));
    // Both sound waves are circles around (40, 36), at the cone's mouth; the boxes keep only the
    // parts to its right.
    c.Stroke(Intersect(Circle(40, 36, 14), RoundedBox(44, 10, 72, 62, 1)), 4.5f, Solid(ink));
    c.Stroke(Intersect(Circle(40, 36, 25), RoundedBox(50, 4, 72, 68, 1)), 4.5f, Solid(ink));
    return c;
}

Canvas ChatBubbles() {
    Canvas c(72, 72);
    const Rgba ink = Hex(0xC0392B);
    // The tail starts at y = 42, above the box's lower edge at 46, so the two join without a gap.
    c.Fill(Union(RoundedBox(6, 12, 56, 46, 12), Polygon({{14, 42}, {26, 42}, {12, 58}})),
           Solid(ink));
    c.Fill(Circle(20, 29, 3.5f), Solid(Hex(0xFFFFFF)));
    c.Fill(Circle(31, 29, 3.5f), Solid(Hex(0xFFFFFF)));
    c.Fill(Circle(42, 29, 3.5f), Solid(Hex(0xFFFFFF)));
    return c;
}

Canvas Shield() {
    Canvas c(72, 72);
    const Rgba ink = Hex(0xC0392B);
    c.Fill(Polygon({{36, 6}, {62, 16}, {60, 40}, {36, 66}, {12, 40}, {10, 16}}), Solid(ink));
    // The strokes of the tick share the end point (33, 45), where their round caps form the joint.
    c.Fill(Union(Capsule({24, 36}, {33, 45}, 3.5f), Capsule({33, 45}, {49, 27}, 3.5f)),
           Solid(Hex(0xFFFFFF)));
    return c;
}

Canvas Document() {
    Canvas c(72, 72);
    const Rgba ink = Hex(0xC0392B);
    c.Fill(RoundedBox(14, 6, 58, 66, 6), Solid(ink));
    for (float y : {20.0f, 32.0f, 44.0f})
        c.Fill(RoundedBox(22, y, 50, y + 5, 2), Solid(Hex(0xFFFFFF)));
    return c;
}

Canvas Arrow() {
    Canvas c(40, 56);
    // Two round-capped strokes meet at (28, 28), making a chevron that points right.
    c.Fill(Union(Capsule({12, 10}, {28, 28}, 4), Capsule({28, 28}, {12, 46}, 4)),
           Solid(Hex(0xDB8C4D)));
    return c;
}

}  // namespace

bool WriteHud(const std::string& dir) {
    Atlas atlas("hud");
    // The inset of 48 takes in a whole rounded end: the body starts at 3 and its radius is 45. The
    // gauge troughs follow the same rule, with 22 for a height of 44 and 24 for 48.
    atlas.Add("plate", HudPlate(200, 96), {48, 48, 0, 0});
    atlas.Add("flower_icon", Tulip(96));
    atlas.Add("flower_bar_bg", Gauge(560, 44, false, {}, {}, {}), {22, 22, 0, 0});
    // Fills get no insets, unlike their trough, because slicing would distort the slanted stripes.
    atlas.Add("flower_bar_1", Gauge(560, 44, true, Hex(0xFFC2DA), Hex(0xFF6FA3), Hex(0xD81E5B)));
    atlas.Add("flower_bar_2", Gauge(560, 44, true, Hex(0xFFF6A8), kGold, Hex(0xE5700C)));
    atlas.Add("lucky_bar_bg", Gauge(560, 48, false, {}, {}, {}), {24, 24, 0, 0});
    atlas.Add("lucky_bar_fill",
              Gauge(560, 48, true, Lighten(kOrange, 0.5f), kOrange, Darken(kRed, 0.05f)));
    atlas.Add("pointer", Pointer());
    // The corners end at 4 + 30 = 34, so an inset of 40 keeps them out of the stretched part.
    atlas.Add("bubble", Bubble(), Even(40));
    atlas.Add("bubble_tail", BubbleTail(false));
    atlas.Add("bubble_tail_up", BubbleTail(true));
    // Names count from 1 and looks from 0, so "avatar_1" is look 0 and "avatar_6" is look 5.
    for (int i = 0; i < 6; ++i)
        atlas.Add("avatar_" + std::to_string(i + 1), Avatar(i));
    atlas.Add("avatar_frame", AvatarFrame());
    atlas.Add("default_head", DefaultHead());
    atlas.Add("gear", Gear());
    atlas.Add("vidade_badge", VidadeBadge());
    atlas.Add("tag", Tag(), {26, 26, 0, 0});
    atlas.Add("row", Row(), Even(40));
    atlas.Add("icon_sound", Speaker());
    atlas.Add("icon_barrage", ChatBubbles());
    atlas.Add("icon_privacy", Shield());
    atlas.Add("icon_terms", Document());
    // The same drawing as "icon_barrage" under a second name, so a change to ChatBubbles alters
    // both icons.
    atlas.Add("icon_feedback", ChatBubbles());
    atlas.Add("arrow", Arrow());
    (void)kTan;
    // The result of writing the atlas is passed on, so callers see a failure as false.
    return atlas.Write(dir);
}

}  // namespace artgen
