#include <cmath>
#include <numbers>

#include "art.h"
#include "atlas.h"

namespace artgen {

namespace {

constexpr int kBall = 128;  // sprite size in pixels; the ball's diameter is 116

struct BallStyle {
    unsigned hue;
    const char* symbol;
};

// Hues far apart around the wheel and in lightness, so they stay apart in grey scale too.
constexpr BallStyle kBalls[] = {
    {0xE8333A, "circle"},   {0xFF8A1F, "star"},   {0xFFD21F, "heart"}, {0x3DBB4E, "diamond"},
    {0x17C3D6, "triangle"}, {0x2F5FE0, "square"}, {0x8B3FD9, "moon"},  {0xF45BB0, "drop"},
};

std::vector<P> StarPoints(float cx, float cy, float outer, float inner, int points) {
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / points;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

std::vector<P> HeartPoints(float cx, float cy, float size) {
    std::vector<P> v;
    for (int i = 0; i < 120; ++i) {
        const float t = i * 2 * std::numbers::pi_v<float> / 120;
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y =
            13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        v.push_back({cx + x * size / 32, cy - (y + 2) * size / 32});
    }
    return v;
}

std::vector<P> DropPoints(float cx, float cy, float size) {
    std::vector<P> v;
    // Tip at the top, round belly below.
    for (int i = 0; i < 120; ++i) {
        const float t = i * 2 * std::numbers::pi_v<float> / 120;
        const float x = std::sin(t) * std::pow(std::sin(t / 2), 1.2f);
        const float y = -std::cos(t);
        v.push_back({cx + x * size * 0.42f, cy + y * size * 0.5f + size * 0.06f});
    }
    return v;
}

Sdf Symbol(const std::string& name, float cx, float cy, float s) {
    if (name == "circle")
        return Subtract(Circle(cx, cy, s * 0.42f), Circle(cx, cy, s * 0.22f));
    if (name == "star")
        return Polygon(StarPoints(cx, cy + s * 0.03f, s * 0.52f, s * 0.22f, 5));
    if (name == "heart")
        return Polygon(HeartPoints(cx, cy, s * 0.95f));
    if (name == "diamond") {
        return Polygon({{cx, cy - s * 0.52f},
                        {cx + s * 0.38f, cy},
                        {cx, cy + s * 0.52f},
                        {cx - s * 0.38f, cy}});
    }
    if (name == "triangle") {
        return Grow(Polygon({{cx, cy - s * 0.40f},
                             {cx + s * 0.42f, cy + s * 0.32f},
                             {cx - s * 0.42f, cy + s * 0.32f}}),
                    s * 0.04f);
    }
    if (name == "square") {
        return RoundedBox(cx - s * 0.34f, cy - s * 0.34f, cx + s * 0.34f, cy + s * 0.34f,
                          s * 0.08f);
    }
    if (name == "moon") {
        return Subtract(Circle(cx, cy, s * 0.42f),
                        Circle(cx + s * 0.2f, cy - s * 0.12f, s * 0.34f));
    }
    return Polygon(DropPoints(cx, cy, s));
}

// `scale` 1 draws the 128-pixel sprite; larger scales draw the same ball bigger (the icon).
Canvas Ball(const BallStyle& style, float scale = 1.0f) {
    const float k = scale;
    const int size = static_cast<int>(kBall * k);
    Canvas c(size, size);
    const Rgba base = Hex(style.hue);
    const float cx = size / 2.0f, cy = size / 2.0f - 2 * k, r = 58 * k;

    // Soft contact shadow under the sphere.
    c.Fill(Ellipse(cx, cy + r * 0.86f, r * 0.78f, r * 0.22f), Solid(Hex(0x000000, 0.35f)), 1.0f,
           10.0f * k);
    // Body: lit from the upper left, deepening towards the rim.
    c.Fill(Circle(cx, cy, r), Radial({cx - r * 0.35f, cy - r * 0.4f}, r * 1.55f,
                                     Lighten(base, 0.28f), Darken(base, 0.45f)));
    // Bounce light along the lower rim.
    c.Fill(Subtract(Circle(cx, cy, r - 3 * k), Circle(cx - 2 * k, cy - 9 * k, r - 6 * k)),
           Solid(Lighten(base, 0.35f)), 0.45f, 3.0f * k);
    // Dark rim line for contrast against any background.
    c.Stroke(Circle(cx, cy, r - 0.5f * k), 2.0f * k, Solid(Darken(base, 0.55f)), 0.6f);

    // The symbol, with a faint darker shadow so it reads on the light hues.
    const Sdf symbol = Symbol(style.symbol, cx, cy + 2 * k, r * 0.82f);
    c.Fill([&](float x, float y) { return symbol(x, y - 2.5f * k); }, Solid(Darken(base, 0.6f)),
           0.45f, 2.0f * k);
    c.Fill(symbol, Solid(Hex(0xFFFFFF, 0.96f)));

    // Specular highlight: a wide soft sheen and a small bright spot.
    c.Fill(
        Ellipse(cx - r * 0.18f, cy - r * 0.52f, r * 0.56f, r * 0.30f),
        Linear({0, cy - r * 0.85f}, Hex(0xFFFFFF, 0.75f), {0, cy - r * 0.2f}, Hex(0xFFFFFF, 0.0f)),
        1.0f, 2.0f * k);
    c.Fill(Ellipse(cx - r * 0.45f, cy - r * 0.45f, r * 0.13f, r * 0.09f),
           Solid(Hex(0xFFFFFF, 0.9f)), 1.0f, 2.5f * k);
    return c;
}

Canvas Sparkle() {
    Canvas c(96, 96);
    c.Fill(Circle(48, 48, 30), Radial({48, 48}, 34, Hex(0xFFFFFF, 0.9f), Hex(0xFFF3A0, 0.0f)), 1.0f,
           6.0f);
    c.Fill(Polygon(StarPoints(48, 48, 46, 9, 4)),
           Radial({48, 48}, 46, Hex(0xFFFFFF), Hex(0xFFE36B, 0.2f)));
    return c;
}

}  // namespace

Canvas BallArt(int index, float scale) {
    return Ball(kBalls[index % 8], scale);
}

bool WriteBalls(const std::string& dir) {
    Atlas atlas("balls");
    int id = 1;
    for (const BallStyle& style : kBalls)
        atlas.Add("ball_" + std::to_string(id++), Ball(style));
    atlas.Add("sparkle", Sparkle());
    return atlas.Write(dir);
}

}  // namespace artgen
