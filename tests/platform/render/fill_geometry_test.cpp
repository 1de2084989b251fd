/*
 * Checks the polygons that partial fills produce inside the unit square. For a table of methods,
 * origins, directions and amounts, the polygon must have the expected area, contain one point and
 * leave out another, so both the size and the place of the fill are tested. Amounts of zero and
 * NaN must give no polygon.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/fill_geometry.h"

using namespace bb;

namespace {

// Sums the cross products of neighbouring points, wrapping from the last to the first, and halves
// the result. For the unit square the sum is 2, so the area is 1. Taking fabs makes the winding
// irrelevant, and an empty polygon gives 0.
double Area(const std::vector<Vec2>& p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return std::fabs(a) / 2;
}

bool Contains(const std::vector<Vec2>& poly, Vec2 q) {
    // Fan triangles from the first point.
    auto sign = [](Vec2 a, Vec2 b, Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        const float s1 = sign(poly[0], poly[i], q), s2 = sign(poly[i], poly[i + 1], q),
                    s3 = sign(poly[i + 1], poly[0], q);
        // Equal signs mean q is on the same side of all three edges; both signs are accepted so
        // either winding works, and zero counts a point on an edge as inside.
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
            return true;
    }
    return false;
}

}  // namespace

TEST(FillGeometry, ShownAreaAndWhereItStarts) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        double area;
        Vec2 inside;   // a point that must show
        Vec2 outside;  // a point that must not
    };
    using F = FillMethod;
    // Horizontal from origin 1 with 0.3 shows x from 0.7 to 1, so (0.9, 0.5) is in and (0.5, 0.5)
    // is out. Radial90 at 0.5 sweeps 45 degrees, half the square.
    const Case cases[] = {
        {F::Horizontal, 0, true, 0.3f, 0.3, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {F::Horizontal, 1, true, 0.3f, 0.3, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {F::Vertical, 0, true, 0.25f, 0.25, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {F::Vertical, 1, true, 0.25f, 0.25, {0.5f, 0.9f}, {0.5f, 0.5f}},
        // from the bottom, clockwise: the bottom-left quarter first
        {F::Radial360, 0, true, 0.25f, 0.25, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {F::Radial360, 0, false, 0.25f, 0.25, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {F::Radial360, 2, true, 0.5f, 0.5, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {F::Radial360, 0, true, 1.0f, 1.0, {0.9f, 0.1f}, {2, 2}},
        {F::Radial90, 0, true, 0.5f, 0.5, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {F::Radial90, 0, false, 0.5f, 0.5, {0.8f, 0.2f}, {0.2f, 0.8f}},
        {F::Radial180, 0, true, 0.5f, 0.5, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {F::Radial180, 2, true, 0.5f, 0.5, {0.8f, 0.5f}, {0.2f, 0.5f}},
    };
    for (const Case& c : cases) {
        const auto poly = FillPolygon(c.method, c.origin, c.clockwise, c.amount);
        const std::string label = std::to_string(int(c.method)) + "/" + std::to_string(c.origin) +
                                  (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount);
        EXPECT_NEAR(Area(poly), c.area, 1e-4) << label;
        EXPECT_TRUE(Contains(poly, c.inside)) << label;
        EXPECT_FALSE(Contains(poly, c.outside)) << label;
    }
}

TEST(FillGeometry, NothingShowsAtZeroOrNaN) {
    EXPECT_TRUE(FillPolygon(FillMethod::Radial360, 0, true, 0).empty());
    EXPECT_TRUE(FillPolygon(FillMethod::Horizontal, 0, true, std::nanf("")).empty());
    // An amount above 1 shows the whole square and no more.
    EXPECT_NEAR(Area(FillPolygon(FillMethod::Horizontal, 0, true, 7)), 1.0, 1e-6);
}
