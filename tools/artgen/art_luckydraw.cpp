#include <algorithm>
#include <cmath>
#include <numbers>

#include "art.h"
#include "atlas.h"
#include "palette.h"
#include "text_art.h"

namespace artgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSegments = 8;
constexpr float kSegmentDeg = 360.0f / kSegments;
// The wheel stops turned by 922.5 degrees counter-clockwise, so the segment whose centre sits
// 202.5 degrees clockwise of the pointer (top) at rest ends under the pointer: the one centred
// at 247.5 degrees, counted counter-clockwise from the right (segment 5 below).
constexpr int kJackpotSegment = 5;

constexpr int kWheel = 720;
constexpr float kRimOuter = 356, kRimInner = 312, kFace = 306;
// 24 bulbs on the middle of the rim, the first half a step counter-clockwise from the right.
constexpr int kBulbs = 24;
constexpr float kBulbRadius = (kRimOuter + kRimInner) / 2;

// Prizes, segment k centred at 22.5 + 45 k degrees counter-clockwise from the right.
struct Prize {
    const char* label;
    bool redFace;
};
constexpr Prize kPrizes[kSegments] = {
    {"5元", true}, {"0.5元", false},    {"1元", true},  {"50元", false},
    {"2元", true}, {"超级红包", false}, {"10元", true}, {"100元", false},
};

// Straight colour to premultiplied and back, for filtered sampling.
Rgba Premul(Rgba c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Draws `src` centred at (cx, cy), turned by `degrees` counter-clockwise on screen, with
// bilinear sampling.
void BlitRotated(Canvas& dst, const Canvas& src, float cx, float cy, float degrees) {
    const float a = degrees * kPi / 180.0f;
    const float ca = std::cos(a), sa = std::sin(a);
    const float hw = src.Width() / 2.0f, hh = src.Height() / 2.0f;
    const float reach = std::sqrt(hw * hw + hh * hh) + 2;
    const int x0 = std::max(0, static_cast<int>(cx - reach));
    const int x1 = std::min(dst.Width() - 1, static_cast<int>(cx + reach));
    const int y0 = std::max(0, static_cast<int>(cy - reach));
    const int y1 = std::min(dst.Height() - 1, static_cast<int>(cy + reach));
    const auto texel = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= src.Width() || y >= src.Height())
            return Rgba{};
        return Premul(src.At(x, y));
    };
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Screen y points down, so a counter-clockwise turn on screen is clockwise here.
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float sx = ca * dx - sa * dy + hw - 0.5f;
            const float sy = sa * dx + ca * dy + hh - 0.5f;
            const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            const float fx = sx - ix, fy = sy - iy;
            const Rgba t00 = texel(ix, iy), t10 = texel(ix + 1, iy);
            const Rgba t01 = texel(ix, iy + 1), t11 = texel(ix + 1, iy + 1);
            const auto lerp = [&](float v00, float v10, float v01, float v11) {
                return (v00 * (1 - fx) + v10 * fx) * (1 - fy) + (v01 * (1 - fx) + v11 * fx) * fy;
            };
            const float alpha = lerp(t00.a, t10.a, t01.a, t11.a);
            if (alpha <= 0.002f)
                continue;
            const Rgba c{lerp(t00.r, t10.r, t01.r, t11.r) / alpha,
                         lerp(t00.g, t10.g, t01.g, t11.g) / alpha,
                         lerp(t00.b, t10.b, t01.b, t11.b) / alpha, 1.0f};
            dst.Blend(x, y, c, std::min(alpha, 1.0f));
        }
    }
}

// Angle of a canvas point around the centre, degrees counter-clockwise from the right, 0..360.
float AngleAt(float x, float y, float cx, float cy) {
    float deg = std::atan2(cy - y, x - cx) * 180.0f / kPi;
    return deg < 0 ? deg + 360 : deg;
}

// A small stack of gold coins (for the red segments).
Canvas CoinStack() {
    Canvas c(96, 84);
    for (int i = 0; i < 3; ++i) {
        const float y = 60.0f - 12.0f * i;
        c.Fill(Ellipse(48, y + 4, 34, 13), Solid(Hex(0x5A1A08, 0.35f)), 1.0f, 3.0f);
        c.Fill(Ellipse(48, y + 3, 34, 13), Solid(Hex(0xC27A12)));
        c.Fill(Ellipse(48, y, 34, 13), Linear({0, y - 13}, Hex(0xFFF3A0), {0, y + 13}, kGold));
    }
    c.Fill(Circle(48, 22, 20), Solid(Hex(0x5A1A08, 0.3f)), 1.0f, 3.0f);
    c.Fill(Circle(48, 20, 20), Linear({0, 0}, Hex(0xFFF3A0), {0, 40}, Hex(0xE8B010)));
    c.Stroke(Circle(48, 20, 14), 2.5f, Solid(Hex(0xB8700E)));
    return c;
}

// A small red packet with its gold clasp (for the cream segments).
Canvas SmallRedPacket(float scale) {
    const int w = static_cast<int>(64 * scale), h = static_cast<int>(80 * scale);
    Canvas c(w + 8, h + 8);
    const float x0 = 4, y0 = 4, x1 = 4.0f + w, y1 = 4.0f + h;
    c.Fill(RoundedBox(x0, y0 + 3, x1, y1, 8 * scale), Solid(Hex(0x5A0A10, 0.4f)), 1.0f, 3.0f);
    c.Fill(RoundedBox(x0, y0, x1, y1 - 2, 8 * scale),
           Linear({0, y0}, Lighten(kRed, 0.12f), {0, y1}, Darken(kRed, 0.2f)));
    const Sdf body = RoundedBox(x0, y0, x1, y1 - 2, 8 * scale);
    c.Fill(Intersect(body, Circle((x0 + x1) / 2, y0 - 40 * scale, 70 * scale)),
           Solid(Darken(kRed, 0.25f)));
    const float cx = (x0 + x1) / 2, cy = y0 + 30 * scale;
    c.Fill(Circle(cx, cy, 12 * scale),
           Linear({0, cy - 12 * scale}, Hex(0xFFF3A0), {0, cy + 12 * scale}, Hex(0xE0A010)));
    return c;
}

Canvas Wheel(const std::string& font) {
    Canvas c(kWheel, kWheel);
    const float cx = kWheel / 2.0f, cy = kWheel / 2.0f;
    // Drop shadow and outer glow.
    c.Fill(Circle(cx, cy + 10, kRimOuter), Solid(Hex(0x12061E, 0.55f)), 1.0f, 14.0f);
    // The rim: deep red with gold edges.
    c.Fill(Circle(cx, cy, kRimOuter),
           Radial({cx, cy - 120}, kRimOuter + 120, Hex(0xE0463A), Hex(0x8E0F16)));
    c.Stroke(Circle(cx, cy, kRimOuter - 2), 5, Linear({0, 0}, Hex(0xFFF3A0), {0, kWheel}, kGold));
    c.Stroke(Circle(cx, cy, kRimInner + 1), 6,
             Linear({0, 0}, Hex(0xFFF3A0), {0, kWheel}, Hex(0xD89A10)));
    // Bulbs around the rim, all unlit: the view lights them in two alternating sets with
    // the "bulb_lit" sprite.
    for (int i = 0; i < kBulbs; ++i) {
        const float a = (i + 0.5f) * 2 * kPi / kBulbs;
        const float bx = cx + kBulbRadius * std::cos(a), by = cy - kBulbRadius * std::sin(a);
        c.Fill(Circle(bx, by, 8.5f), Solid(Hex(0x6A0A0E, 0.6f)), 1.0f, 2.0f);
        c.Fill(Circle(bx, by, 7.5f), Radial({bx - 2, by - 2}, 9, Hex(0xE8C080), Hex(0x9A5A1C)));
    }
    // The face: eight segments, red and cream in turn, the jackpot in gold.
    const Rgba redIn = Hex(0xF0584A), redOut = Hex(0xC8222A);
    const Rgba creamIn = Hex(0xFFFBEA), creamOut = Hex(0xFFE3A0);
    const Rgba goldIn = Hex(0xFFF6B0), goldOut = Hex(0xF7C531);
    c.Fill(Circle(cx, cy, kFace), [&](float x, float y) {
        const int k = static_cast<int>(AngleAt(x, y, cx, cy) / kSegmentDeg) % kSegments;
        const float t = std::clamp(std::hypot(x - cx, y - cy) / kFace, 0.0f, 1.0f);
        if (k == kJackpotSegment)
            return Mix(goldIn, goldOut, t * t);
        return kPrizes[k].redFace ? Mix(redIn, redOut, t * t) : Mix(creamIn, creamOut, t * t);
    });
    // A soft inner shade along the rim gives the face some depth.
    c.Stroke(Circle(cx, cy, kFace - 6), 14, Solid(Hex(0x7A1010, 0.12f)));
    // Gold dividers with a dot where each meets the rim.
    for (int k = 0; k < kSegments; ++k) {
        const float a = k * kSegmentDeg * kPi / 180.0f;
        const P tip{cx + kFace * std::cos(a), cy - kFace * std::sin(a)};
        c.Fill(Capsule({cx, cy}, tip, 3.5f), Solid(Hex(0xB8700E)));
        c.Fill(Capsule({cx, cy}, tip, 2.0f), Solid(Hex(0xFFE27A)));
        c.Fill(Circle(tip.x, tip.y, 7),
               Linear({0, tip.y - 7}, Hex(0xFFF3A0), {0, tip.y + 7}, kGold));
    }
    // Prize labels near the rim, icons below them, both facing outwards.
    const Canvas coins = CoinStack();
    const Canvas packet = SmallRedPacket(1.0f);
    const Canvas bigPacket = SmallRedPacket(1.35f);
    for (int k = 0; k < kSegments; ++k) {
        const float deg = (k + 0.5f) * kSegmentDeg;
        const float a = deg * kPi / 180.0f;
        const float turn = deg - 90;  // text upright at the top, turned with its segment
        const Prize& prize = kPrizes[k];
        const bool jackpot = k == kJackpotSegment;
        const Canvas label =
            prize.redFace
                ? TitleText(font, prize.label, 46, Hex(0xFFF6C0), Hex(0xFFC83A), Hex(0x7A0E12), 3)
                : TitleText(font, prize.label, jackpot ? 40 : 46, Hex(0xF0483C), Hex(0xB0141C),
                            Hex(0xFFFFFF), 3);
        const float labelR = kFace - 52;
        BlitRotated(c, label, cx + labelR * std::cos(a), cy - labelR * std::sin(a), turn);
        const float iconR = jackpot ? kFace - 148 : kFace - 140;
        const Canvas& icon = jackpot ? bigPacket : (prize.redFace ? coins : packet);
        BlitRotated(c, icon, cx + iconR * std::cos(a), cy - iconR * std::sin(a), turn);
    }
    // A gloss over the upper half.
    c.Fill(Intersect(Circle(cx, cy, kFace), Circle(cx - 60, cy - 260, 330)),
           Solid(Hex(0xFFFFFF, 0.08f)));
    return c;
}

// One lit bulb with its glow, laid over an unlit bulb of the wheel.
Canvas LitBulb() {
    constexpr int kS = 44;
    Canvas c(kS, kS);
    const float m = kS / 2.0f;
    Glow(c, m, m, 21, 0xFFF1A0, 0.95f, 8);
    c.Fill(Circle(m, m, 8), Radial({m - 2, m - 2}, 9, Hex(0xFFFFFF), Hex(0xFFD23F)));
    return c;
}

// The fixed pointer over the top of the wheel: a red drop pointing down, rimmed in gold.
Canvas Pointer() {
    constexpr int kW = 120, kH = 156;
    Canvas c(kW, kH);
    const float cx = kW / 2.0f;
    const auto drop = [cx](float grow) {
        return Union(Circle(cx, 52, 44 + grow),
                     Polygon({{cx - 38 - grow, 74}, {cx + 38 + grow, 74}, {cx, 148 + grow}}));
    };
    c.Fill(Grow(drop(0), 2), Solid(Hex(0x12061E, 0.5f)), 1.0f, 6.0f);
    c.Fill(drop(2), Linear({0, 6}, Hex(0xFFF3A0), {0, 150}, Hex(0xD08A10)));
    c.Fill(drop(-5), Linear({0, 12}, Lighten(kRed, 0.2f), {0, 140}, Darken(kRed, 0.3f)));
    c.Fill(Circle(cx, 52, 18), Linear({0, 34}, Hex(0xFFF3A0), {0, 70}, kGold));
    c.Fill(Circle(cx - 5, 46, 6), Solid(Hex(0xFFFFFF, 0.85f)), 1.0f, 2.0f);
    c.Fill(Ellipse(cx - 20, 44, 7, 16), Solid(Hex(0xFFFFFF, 0.25f)), 1.0f, 3.0f);
    return c;
}

// The centre hub the player presses: a gold ring around a red button lettered 抽奖.
Canvas Hub(const std::string& font) {
    constexpr int kS = 236;
    Canvas c(kS, kS);
    const float m = kS / 2.0f;
    c.Fill(Circle(m, m + 6, 108), Solid(Hex(0x12061E, 0.5f)), 1.0f, 10.0f);
    c.Fill(Circle(m, m, 108), Linear({0, m - 108}, Hex(0xFFF6C0), {0, m + 108}, Hex(0xD0900E)));
    c.Stroke(Circle(m, m, 96), 3, Solid(Hex(0xB8700E)));
    c.Fill(Circle(m, m, 90),
           Radial({m - 20, m - 30}, 130, Lighten(kRed, 0.25f), Darken(kRed, 0.35f)));
    c.Fill(Intersect(Circle(m, m, 88), Circle(m - 10, m - 90, 110)), Solid(Hex(0xFFFFFF, 0.18f)));
    const Canvas word = TitleText(font, "抽奖", 64, Hex(0xFFF6C0), Hex(0xFFC83A), Hex(0x6A0A0E), 3);
    c.Blit(word, static_cast<int>(m - word.Width() / 2.0f),
           static_cast<int>(m - word.Height() / 2.0f));
    return c;
}

}  // namespace

bool WriteLuckyDraw(const std::string& dir, const std::string& fontPath) {
    Atlas atlas("luckydraw");
    atlas.DecodeWhenDrawn();  // only the lucky draw popups show it
    atlas.Add("wheel", Wheel(fontPath));
    atlas.Add("hub", Hub(fontPath));
    atlas.Add("pointer", Pointer());
    atlas.Add("bulb_lit", LitBulb());
    return atlas.Write(dir);
}

}  // namespace artgen
