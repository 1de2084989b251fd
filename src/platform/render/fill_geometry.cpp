/*
 * Builds the outline of a partly filled image. Straight fills are rectangles cut directly from the
 * amount, while radial fills go through Sector, which starts at the centre, finds where the first
 * and last rays leave the square with RayExit, and inserts the square's corners lying between
 * them.
 */
#include "platform/render/fill_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bb {
namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// Where the ray from `c` at `degrees` leaves the unit square.
Vec2 RayExit(Vec2 c, float degrees) {
    // The nearest wall in the ray's direction wins. Components within eps of zero are skipped to
    // avoid dividing by almost nothing, and the final clamp absorbs rounding.
    const float dx = std::cos(degrees * kDeg), dy = std::sin(degrees * kDeg);
    float t = 1e9f;
    constexpr float eps = 1e-6f;
    if (dx > eps)
        t = std::min(t, (1 - c.x) / dx);
    if (dx < -eps)
        t = std::min(t, -c.x / dx);
    if (dy > eps)
        t = std::min(t, (1 - c.y) / dy);
    if (dy < -eps)
        t = std::min(t, -c.y / dy);
    Vec2 p{c.x + dx * t, c.y + dy * t};
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

// A sector from `start` degrees sweeping `sweep` degrees (negative: clockwise) about `c`.
std::vector<Vec2> Sector(Vec2 c, float start, float sweep) {
    // From centre (0.5, 0.5), start -90 and sweep 90 give the exit (0.5, 0), the corner (1, 0) and
    // the exit (1, 0.5).
    std::vector<Vec2> poly{c, RayExit(c, start)};
    struct Corner {
        float along;
        Vec2 p;
    };
    std::vector<Corner> corners;
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    for (Vec2 k : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        // A corner that is itself the centre has no direction to measure, as in quarter fills.
        if (std::fabs(k.x - c.x) < 1e-6f && std::fabs(k.y - c.y) < 1e-6f)
            continue;
        const float angle = std::atan2(k.y - c.y, k.x - c.x) / kDeg;
        // fmod keeps the sign of its dividend, so negative results are shifted into [0, 360).
        float along = std::fmod((angle - start) * dir, 360.0f);
        if (along < 0)
            along += 360.0f;
        // The margin leaves out corners on the first or last ray, which RayExit already supplies.
        if (along > 1e-4f && along < std::fabs(sweep) - 1e-4f)
            corners.push_back({along, k});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.along < b.along; });
    for (const Corner& k : corners)
        poly.push_back(k.p);
    poly.push_back(RayExit(c, start + sweep));
    return poly;
}

}  // namespace

std::vector<Vec2> FillPolygon(FillMethod method, int origin, bool clockwise, float amount) {
    // NaN would pass through clamp and the test below, so it becomes 0 first.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) {
        return {};
    }
    // Wraps any origin into 0..3 for the table lookups; -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
        case FillMethod::Horizontal: {
            // Odd origins fill from the far side: amount 0.25 covers 0.75 to 1.
            const float x0 = (origin % 2 == 1) ? 1 - amount : 0, x1 = x0 + amount;
            return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
        }
        case FillMethod::Vertical: {
            const float y0 = (origin % 2 == 1) ? 1 - amount : 0, y1 = y0 + amount;
            return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
        }
        case FillMethod::Radial90:
        case FillMethod::Radial180: {
            // Each origin: the centre and the start of the region, counter-clockwise.
            static constexpr Vec2 kCentre90[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float kStart90[] = {0, -90, 180, 90};
            static constexpr Vec2 kCentre180[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float kStart180[] = {0, -90, 180, 90};
            const bool quarter = method == FillMethod::Radial90;
            const Vec2 centre = quarter ? kCentre90[origin] : kCentre180[origin];
            const float region = quarter ? 90.0f : 180.0f;
            const float ccwStart = quarter ? kStart90[origin] : kStart180[origin];
            // Clockwise fills start at the region's other end: a quarter from 0 at amount 0.5
            // sweeps from 90 down to 45.
            return clockwise ? Sector(centre, ccwStart + region, -region * amount)
                             : Sector(centre, ccwStart, region * amount);
        }
        case FillMethod::Radial360: {
            if (amount >= 1) {
                // The first corner is repeated so that a fan from the centre gets its fourth
                // triangle.
                return {{0.5f, 0.5f}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
            }
            static constexpr float kStart[] = {-90, 0, 90, 180};  // bottom, right, top, left
            return Sector({0.5f, 0.5f}, kStart[origin], (clockwise ? -360.0f : 360.0f) * amount);
        }
    }
    return {};
}

}  // namespace bb
