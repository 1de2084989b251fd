/*
 * Rasterizes short texts into a box and checks the line count, the bitmap and the placement that
 * come back. A request carries the text, font size, box, wrapping, alignment and scale; the tests
 * change one or two of these and leave the rest. Expected numbers lean on a full-width character
 * being about as wide as the font size, so ten characters at size 40 take about 400 units.
 */
#include <gtest/gtest.h>

#include "platform/text/text_raster.h"

using namespace bb;

namespace {

TextRasterRequest Request(std::string text, Vec2 box, int size = 40) {
    TextRasterRequest r;
    r.text = std::move(text);
    r.fontSize = size;
    r.box = box;
    r.color = Color::White();
    return r;
}

// Columns of the bitmap that hold ink.
int InkColumns(const Bitmap& b) {
    int n = 0;
    for (int x = 0; x < b.Width(); ++x) {
        for (int y = 0; y < b.Height(); ++y) {
            // Pixels take four bytes and the fourth is tested. The cast makes the index arithmetic
            // run in size_t instead of int.
            if (b.Pixels()[(static_cast<std::size_t>(y) * b.Width() + x) * 4 + 3] > 0) {
                ++n;
                break;
            }
        }
    }
    return n;
}

}  // namespace

TEST(TextRaster, LineBreaking) {
    struct Case {
        const char* label;
        TextRasterRequest request;
        int lines;
    };
    // At size 40 a width of 180 holds four characters, so ten of them wrap as 4 + 4 + 2 into three
    // lines. With wrapping off, the same text stays on one line even though it is wider than its
    // box.
    auto noWrap = Request("一二三四五六七八九十", {200, 400});
    noWrap.horizontal = HorizontalWrap::Overflow;
    // A height of 50 has room for one line at size 40, so truncation drops the other two
    // hard-broken lines. The copy differs just in its vertical mode.
    auto truncated = Request("一\n二\n三", {400, 50});
    auto overflowing = truncated;
    overflowing.vertical = VerticalWrap::Overflow;
    const Case cases[] = {
        {"one short line", Request("得分 120", {400, 100}), 1},
        {"Chinese wraps between characters", Request("一二三四五六七八九十", {180, 400}), 3},
        {"no wrap keeps one line", noWrap, 1},
        {"hard breaks", Request("第一行\n第二行", {400, 400}), 2},
        {"words stay whole", Request("hello world", {130, 400}), 2},
        {"truncation keeps the lines that fit", truncated, 1},
        {"vertical overflow keeps every line", overflowing, 3},
        {"tags take no room", Request("<color=#FF0000>一二</color><size=40>三</size>", {130, 400}),
         1},
    };
    for (const Case& c : cases) {
        const TextRaster r = RasterizeText(c.request);
        // The bitmap can be absent, so it is asserted before later checks rely on the result.
        ASSERT_TRUE(r.bitmap) << c.label;
        EXPECT_EQ(r.lines, c.lines) << c.label;
    }
}

TEST(TextRaster, WrappedLinesStayInsideTheBox) {
    const TextRaster r = RasterizeText(Request("恭喜获得红包，继续加油吧！", {240, 400}));
    ASSERT_TRUE(r.bitmap);
    EXPECT_LE(InkColumns(*r.bitmap), 240);
    EXPECT_FLOAT_EQ(r.placement.width, 240);
}

TEST(TextRaster, OverflowingTextGrowsPastTheBoxAroundItsAlignment) {
    auto request = Request("一二三四五六七八九十", {200, 60});
    request.horizontal = HorizontalWrap::Overflow;
    request.alignment = TextAnchor::MiddleCenter;
    const TextRaster r = RasterizeText(request);
    ASSERT_TRUE(r.bitmap);
    // Ten characters need about 400 units in a box of 200. The centre must remain at 100, half the
    // box width.
    EXPECT_GT(r.placement.width, 380);
    // Centred: it spills equally to both sides.
    EXPECT_NEAR(r.placement.x + r.placement.width / 2, 100, 1);
}

TEST(TextRaster, BestFitShrinksUntilItFits) {
    // Ten characters at size 80 would need about 800 units. To fit 200 on one line the size has to
    // drop to about 20, since wrapping is turned off.
    auto request = Request("一二三四五六七八九十", {200, 50}, 80);
    request.bestFit = true;
    request.horizontal = HorizontalWrap::Overflow;
    const TextRaster r = RasterizeText(request);
    ASSERT_TRUE(r.bitmap);
    EXPECT_LE(InkColumns(*r.bitmap), 200);
    EXPECT_EQ(r.lines, 1);
}

TEST(TextRaster, ScaleRasterisesAtThePixelSize) {
    const TextRaster half = RasterizeText([] {
        auto r = Request("分数", {200, 60});
        r.scale = 0.5f;
        return r;
    }());
    ASSERT_TRUE(half.bitmap);
    EXPECT_EQ(half.bitmap->Width(), 100);
    EXPECT_EQ(half.bitmap->Height(), 30);
    EXPECT_FLOAT_EQ(half.placement.width, 200);  // placement stays in design units
}

TEST(TextRaster, NothingToDraw) {
    // Empty text and a zero scale both give a result without a bitmap, so callers have to test for
    // one.
    EXPECT_FALSE(RasterizeText(Request("", {100, 100})).bitmap);
    auto zeroScale = Request("x", {100, 100});
    zeroScale.scale = 0;
    EXPECT_FALSE(RasterizeText(zeroScale).bitmap);
}

TEST(TextRaster, MalformedUtf8DoesNotStopTheRest) {
    // FF and FE never occur in UTF-8, and C3 needs a continuation byte but meets a space. Decoding
    // has to resume after them.
    const TextRaster r = RasterizeText(Request("ok\xFF\xFE\xC3 还在", {400, 100}));
    ASSERT_TRUE(r.bitmap);
    EXPECT_GT(InkColumns(*r.bitmap), 40);
}
