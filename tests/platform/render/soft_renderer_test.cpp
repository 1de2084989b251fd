/*
 * Feeds small hand-built draw lists to the software renderer and compares the resulting bytes with
 * values worked out by hand. A test fills a DrawList, mostly through OneQuad or AddQuad, gives it
 * to a SoftRenderer of a fixed size, calls Draw, and reads the target back with Pixel or
 * CountOther, or compares whole buffers. Positions and clips are in target pixels with y growing
 * downwards, and a colour channel of 1 stands for byte 255. No state is shared between the tests,
 * so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/render/soft/soft_renderer.h"

#include <cmath>

using namespace bb;

namespace {

// The corners run round the rectangle from its top-left and the quad has no texture, so the colour
// alone decides the result. The list's clip keeps its default; a test that needs one sets it on
// the returned list.
DrawList OneQuad(Rect r, Color color, Color clear = {0, 0, 0, 1}) {
    DrawList list;
    list.clear = clear;
    const Vec2 pos[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(nullptr, pos, uv, color);
    return list;
}

std::array<int, 4> Pixel(const SoftRenderer& r, int x, int y) {
    // Rows are stored one after another with four bytes per pixel: in a target 20 wide, pixel (3,
    // 2) starts at byte (2 * 20 + 3) * 4 = 172. Nothing checks the range, so x and y must lie
    // inside the target.
    const auto* p = &r.Pixels()[(static_cast<std::size_t>(y) * r.Width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// How many pixels of the whole target are not `expected`.
int CountOther(const SoftRenderer& r, std::array<int, 4> expected) {
    int n = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            n += Pixel(r, x, y) == expected ? 0 : 1;
    return n;
}

}  // namespace

TEST(SoftRenderer, FillsExactlyThePixelsWhoseCentresAreInside) {
    SoftRenderer r(20, 20);
    r.Draw(OneQuad({5, 5, 10, 4}, {1, 0, 0, 1}));
    int red = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Pixel x has its centre at x + 0.5. The quad spans 5 to 15 across, so column 5
            // (centre 5.5) is in and column 15 (centre 15.5) is out; the same rule gives rows 5 to
            // 8.
            const bool inside = x >= 5 && x < 15 && y >= 5 && y < 9;
            const auto p = Pixel(r, x, y);
            EXPECT_EQ(p[0], inside ? 255 : 0) << x << "," << y;
            red += inside;
        }
    }
    EXPECT_EQ(red, 40);
}

TEST(SoftRenderer, SharedEdgesAreNotBlendedTwice) {
    // Half-transparent white over black: every covered pixel must be exactly one blend,
    // including those on the quad's diagonal and on the edge between two quads.
    SoftRenderer r(16, 8);
    DrawList list = OneQuad({0, 0, 8, 8}, {1, 1, 1, 0.5f});
    const Vec2 pos[4] = {{8, 0}, {16, 0}, {16, 8}, {8, 8}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(nullptr, pos, uv, {1, 1, 1, 0.5f});
    r.Draw(list);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // One blend gives 0.5 * 255 = 127.5, rounded to 128. A pixel claimed by both triangles
            // or both quads would come out near 192, and one claimed by neither would stay 0.
            EXPECT_EQ(Pixel(r, x, y)[0], 128) << x << "," << y;
        }
    }
}

TEST(SoftRenderer, ClipsToTheViewportAndClearsTheBars) {
    SoftRenderer r(20, 10);
    DrawList list = OneQuad({0, 0, 20, 10}, {0, 1, 0, 1}, {0.2f, 0.2f, 0.2f, 1});
    // The quad covers the whole target, so the clip alone keeps green to columns 5 to 14. The
    // clear colour must still reach the columns outside it, where 0.2 * 255 gives 51.
    list.clip = {5, 0, 10, 10};
    r.Draw(list);
    EXPECT_EQ(Pixel(r, 2, 5), (std::array<int, 4>{51, 51, 51, 255}));
    EXPECT_EQ(Pixel(r, 10, 5), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(r, 17, 5), (std::array<int, 4>{51, 51, 51, 255}));
}

TEST(SoftRenderer, ABatchClipsWithinTheListsClip) {
    // Two full-screen quads: the second, in its own clipped batch, shows only where its clip
    // and the list's overlap; a later unclipped quad is not caught by that clip.
    SoftRenderer r(20, 10);
    DrawList list = OneQuad({0, 0, 20, 10}, {0, 0, 1, 1});
    list.clip = {2, 0, 16, 10};
    DrawBatch clipped;
    // This clip spans columns 0 to 5 and rows 2 to 5, while the list's spans columns 2 to 17. Red
    // may therefore show only in columns 2 to 5 of rows 2 to 5, and the probes below sit just
    // inside or outside those limits.
    clipped.clip = {0, 2, 6, 4};
    for (const Vec2 p : {Vec2{0, 0}, Vec2{20, 0}, Vec2{20, 10}, Vec2{0, 10}})
        clipped.vertices.push_back({p, {0, 0}, {1, 0, 0, 1}});
    clipped.indices = {0, 1, 2, 0, 2, 3};
    list.batches.push_back(clipped);
    const Vec2 pos[4] = {{16, 0}, {20, 0}, {20, 10}, {16, 10}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(nullptr, pos, uv, {0, 1, 0, 1});
    // The blue quad, the clipped batch and the green quad must stay apart. Had AddQuad appended to
    // the last batch because the texture matches, green would have inherited the red batch's clip
    // and vanished at column 17.
    ASSERT_EQ(list.batches.size(), 3u) << "a quad joined the clipped batch";
    r.Draw(list);
    EXPECT_EQ(Pixel(r, 1, 3)[0], 0) << "outside the list's clip";
    EXPECT_EQ(Pixel(r, 3, 3), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(r, 6, 3), (std::array<int, 4>{0, 0, 255, 255})) << "right of the batch clip";
    EXPECT_EQ(Pixel(r, 3, 6), (std::array<int, 4>{0, 0, 255, 255})) << "below the batch clip";
    EXPECT_EQ(Pixel(r, 17, 6), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(r, 19, 6)[1], 0) << "outside the list's clip";
    // A clip that misses the list's clip draws nothing of its batch.
    list.batches[1].clip = {18, 0, 2, 10};
    // The new clip starts at column 18, exactly where the list's clip ends, so the overlap has
    // zero width. Drawing into the same target also shows that the red left by the first pass is
    // painted over.
    r.Draw(list);
    EXPECT_EQ(Pixel(r, 17, 3), (std::array<int, 4>{0, 255, 0, 255}));
    for (int x = 2; x < 16; ++x)
        EXPECT_EQ(Pixel(r, x, 3)[0], 0) << x;
}

TEST(SoftRenderer, SamplesTexturesAndIsRepeatable) {
    auto tex = std::make_shared<Bitmap>(2, 1);
    tex->MutablePixels() = {255, 0, 0, 255, 0, 0, 255, 255};  // red | blue
    tex->Touch();
    DrawList list;
    const Vec2 pos[4] = {{0, 0}, {40, 0}, {40, 10}, {0, 10}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(tex, pos, uv, Color::White());
    SoftRenderer a(40, 10), b(40, 10);
    a.Draw(list);
    b.Draw(list);
    EXPECT_EQ(a.Pixels(), b.Pixels());
    EXPECT_EQ(Pixel(a, 2, 5), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(a, 37, 5), (std::array<int, 4>{0, 0, 255, 255}));
    // The centre of pixel 20 lies at 20.5 / 40 of the width, just past the middle of the texture,
    // so both texels weigh in almost equally. The loose bound of 60 proves a blend without fixing
    // its exact rounding.
    const auto mid = Pixel(a, 20, 5);  // blended between the two texels
    EXPECT_GT(mid[0], 60);
    EXPECT_GT(mid[2], 60);
}

// White drawn over white must stay white all the way across. Blending colour separately from alpha
// would break this: halfway between the texels it gives grey 127.5 at alpha 0.5, which over white
// comes to about 191.
TEST(SoftRenderer, TransparentTexelsDoNotDarkenEdges) {
    auto tex = std::make_shared<Bitmap>(2, 1);
    tex->MutablePixels() = {255, 255, 255, 255, 0, 0, 0, 0};  // white | transparent black
    tex->Touch();
    DrawList list;
    list.clear = {1, 1, 1, 1};
    const Vec2 pos[4] = {{0, 0}, {40, 0}, {40, 10}, {0, 10}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(tex, pos, uv, Color::White());
    SoftRenderer r(40, 10);
    r.Draw(list);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(Pixel(r, x, 5)[0], 255) << x;
}

TEST(SoftRenderer, BandsOnThreadsGiveTheSameBytesAsOnePass) {
    // Overlapping translucent, textured and rotated triangles across band edges.
    auto tex = std::make_shared<Bitmap>(3, 3);
    for (int i = 0; i < 9; ++i) {
        auto* p = &tex->MutablePixels()[i * 4];
        // The last texel, i = 8, gets red 224, blue 95 and alpha 220, so none of the casts wraps
        // and each texel stays translucent.
        p[0] = static_cast<std::uint8_t>(i * 28), p[1] = 200,
        p[2] = static_cast<std::uint8_t>(255 - i * 20),
        p[3] = static_cast<std::uint8_t>(100 + i * 15);
    }
    tex->Touch();
    DrawList list;
    for (int k = 0; k < 12; ++k) {
        // Centres step down 50 pixels at a time while each quad reaches at least 63 above and
        // below its own, so neighbours overlap. The last ones also run past the right and bottom
        // edges of the target.
        const float a = k * 0.5f, cx = 150 + 10.0f * k, cy = 100 + 50.0f * k;
        Vec2 pos[4];
        for (int c = 0; c < 4; ++c) {
            const float t = a + c * 1.5707963f;
            pos[c] = {cx + 120 * std::cos(t), cy + 90 * std::sin(t)};
        }
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // At alpha 0.6 the result of an overlap depends on the drawing order, so a band that drew
        // its quads in another order would change the bytes.
        list.AddQuad(k % 2 ? tex : nullptr, pos, uv, {1, 0.5f + k * 0.04f, 0.3f, 0.6f});
    }
    SoftRenderer one(320, 700), many(320, 700), some(320, 700);
    one.SetMaxThreads(1);
    many.SetMaxThreads(7);
    some.SetMaxThreads(8);
    // The target has 320 * 700 = 224000 pixels, which holds 60000 three whole times, so the area
    // and not the limit of eight threads sets the number of bands.
    some.SetPixelsPerThread(60000);  // three bands for this area
    one.Draw(list);
    many.Draw(list);
    some.Draw(list);
    EXPECT_EQ(one.Pixels(), many.Pixels());
    EXPECT_EQ(one.Pixels(), some.Pixels());
}

TEST(SoftRenderer, ValuesPastTheIntRangeDrawAsTheirNearestEdge) {
    // Texel positions, colours and corners far out of range (a tween overshooting, a node
    // scaled to nothing and back, a NaN from a zero-size sprite) must still draw as the
    // nearest edge or the brightest byte, on every machine: converting such floats to int
    // is where x86 (INT_MIN) and ARM (saturation) part ways.
    auto tex = std::make_shared<Bitmap>(2, 2);
    tex->MutablePixels() = {255, 0,   0, 255, 0,   0,   255, 255,   // red   | blue
                            0,   255, 0, 255, 255, 255, 255, 255};  // green | white
    tex->Touch();
    constexpr float kFar = 1e10f;
    const float nan = std::nanf("");
    using Px = std::array<int, 4>;
    // One row of the table: a quad over the whole target with the same uv at all four corners, so
    // every pixel must equal the expected value.
    struct Case {
        const char* what;
        std::shared_ptr<Bitmap> texture;
        Vec2 uv;
        Color color;
        Color clear;
        Px expected;
    };
    const Color opaqueBlack{0, 0, 0, 1}, transparent{0, 0, 0, 0};
    // In the half see-through rows the colour must be limited before it is blended: red becomes 1,
    // then 0.5 * 255 rounds to 128 over black. Limiting only the final sum would give 255. Over a
    // transparent clear, red stays 255 and the coverage shows in alpha alone, 128.
    const std::vector<Case> cases = {
        {"texels far right and below",
         tex,
         {kFar, kFar},
         Color::White(),
         opaqueBlack,
         {255, 255, 255, 255}},
        {"texels far left and above",
         tex,
         {-kFar, -kFar},
         Color::White(),
         opaqueBlack,
         {255, 0, 0, 255}},
        {"texels far right and above",
         tex,
         {kFar, -kFar},
         Color::White(),
         opaqueBlack,
         {0, 0, 255, 255}},
        {"texels far left and below",
         tex,
         {-kFar, kFar},
         Color::White(),
         opaqueBlack,
         {0, 255, 0, 255}},
        {"a NaN texel position takes the top-left texel",
         tex,
         {nan, nan},
         Color::White(),
         opaqueBlack,
         {255, 0, 0, 255}},
        {"twice white saturates", nullptr, {0, 0}, {2, 0, 0, 1}, opaqueBlack, {255, 0, 0, 255}},
        {"far brighter than white saturates",
         nullptr,
         {0, 0},
         {kFar, 0, 0, 1},
         opaqueBlack,
         {255, 0, 0, 255}},
        {"far brighter, half see-through, over black: half of full red",
         nullptr,
         {0, 0},
         {kFar, 0, 0, 0.5f},
         opaqueBlack,
         {128, 0, 0, 255}},
        {"four times white, half see-through, over nothing",
         nullptr,
         {0, 0},
         {4, 0, 0, 0.5f},
         transparent,
         {255, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.clear = c.clear;
        const Vec2 pos[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
        const Vec2 uv[4] = {c.uv, c.uv, c.uv, c.uv};
        list.AddQuad(c.texture, pos, uv, c.color);
        SoftRenderer r(8, 8);
        r.Draw(list);
        EXPECT_EQ(CountOther(r, c.expected), 0)
            << c.what << ": the first pixel is " << ::testing::PrintToString(Pixel(r, 0, 0));
    }

    // One triangle whose corners lie billions of pixels away covers the whole target.
    DrawList huge;
    DrawBatch& batch = huge.BatchFor(nullptr);
    // The long side follows x + y = 6e9, so the target near the origin is well inside. The corners
    // exceed 32-bit integers, and the product of two sides, 12e9 * 12e9 = 1.44e20, exceeds 64-bit
    // ones too.
    batch.vertices = {{{-3e9f, -3e9f}, {0, 0}, {0, 1, 0, 1}},
                      {{9e9f, -3e9f}, {0, 0}, {0, 1, 0, 1}},
                      {{-3e9f, 9e9f}, {0, 0}, {0, 1, 0, 1}}};
    batch.indices = {0, 1, 2};
    SoftRenderer r(8, 8);
    r.Draw(huge);
    EXPECT_EQ(CountOther(r, Px{0, 255, 0, 255}), 0) << "a triangle reaching far off the target";
}
