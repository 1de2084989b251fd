/*
 * Builds small node trees, renders them through the fixture into a pixel buffer and checks what
 * was drawn by reading pixels back. Place makes the nodes, Render turns the tree into a draw list
 * and rasterises it, and At and CountNot then read the buffer, so a probe shows the scene as it
 * was at the last Render. A component changed after that needs another Render before the change
 * can be seen. One design unit is one pixel, which lets areas be checked as exact pixel counts.
 */
#include <gtest/gtest.h>

#include "platform/scene/canvas_group.h"
#include "platform/scene/graphic.h"
#include "platform/scene/text.h"
#include "platform/text/font.h"
#include "render_fixture.h"

using namespace bb;
using render_test::Rgba;

namespace {

// Matches an untouched pixel: the fixture clears to opaque black, and Rgba compares alpha too, so
// the 255 matters.
constexpr Rgba kBlack{0, 0, 0, 255};

class SceneDrawerTest : public render_test::RenderTest {};

}  // namespace

// The image spans x -250 to -150 and y 275 to 325, so the probes sit 5 units from an edge. The
// counted area adds a 10-unit margin to catch paint spilling over.
TEST_F(SceneDrawerTest, ImagesDrawInTheirRectanglesWithColour) {
    Place("a", -200, 300, 100, 50)->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    Render();
    EXPECT_EQ(At(-200, 300), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(-245, 320), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(-255, 300), kBlack);
    EXPECT_EQ(At(-200, 330), kBlack);
    EXPECT_EQ(CountNot(kBlack, -200, 300, 120, 70), 100 * 50);
}

// The child is active itself and is hidden through its parent. An Image with no colour set draws
// white, so a stray one would show against the black.
TEST_F(SceneDrawerTest, InactiveNodesAndDisabledImagesDrawNothing) {
    Node* hidden = Place("hidden", 0, 0, 100, 100);
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    Place("off", 200, 0, 100, 100)->AddComponent<Image>()->SetEnabled(false);
    Node* parent = Place("parent", -200, 0, 100, 100);
    Place("child", 0, 0, 50, 50, parent)->AddComponent<Image>();
    parent->SetActive(false);
    Render();
    EXPECT_EQ(CountNot(kBlack, 0, 0, 1080, 1920), 0);
}

TEST_F(SceneDrawerTest, HorizontalFillCoversItsShareOfTheWidth) {
    // A loading bar: 800 units wide, filled from the left.
    Image* bar = Place("bar", 0, -600, 800, 40)->AddComponent<Image>();
    bar->SetColor({0.95f, 0.83f, 0.02f, 1});
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillOrigin(0);
    // The same Image is refilled between renders, so a new amount must reach the next draw list.
    // At 0.3 the lit part is 240 x 40 = 9600 pixels and ends at x = -160, with the probes at -162
    // and -158 on either side.
    for (float amount : {0.0f, 0.3f, 0.5f, 1.0f}) {
        bar->SetFillAmount(amount);
        Render();
        EXPECT_EQ(CountNot(kBlack, 0, -600, 900, 60), static_cast<int>(800 * amount) * 40)
            << amount;
        if (amount > 0) {
            EXPECT_NE(At(-400 + 800 * amount - 2, -600), kBlack) << amount;
            EXPECT_EQ(At(-400 + 800 * amount + 2, -600), kBlack) << amount;
        }
    }
}

TEST_F(SceneDrawerTest, RadialFillShowsOnlyItsSector) {
    Image* dial = Place("dial", 0, 0, 200, 200)->AddComponent<Image>();
    dial->SetType(ImageType::Filled);
    dial->SetFillMethod(FillMethod::Radial360);
    dial->SetFillOrigin(0);  // bottom, clockwise: the lower-left quarter first
    dial->SetFillAmount(0.25f);
    Render();
    EXPECT_NE(At(-50, -50), kBlack);
    EXPECT_EQ(At(50, -50), kBlack);
    EXPECT_EQ(At(-50, 50), kBlack);
    // A quarter of the 200 x 200 dial is 10000 pixels. The slack of 200 equals one pixel along
    // both of the sector's 100-unit straight cuts.
    EXPECT_NEAR(CountNot(kBlack, 0, 0, 200, 200), 100 * 100, 200);
}

// One group of 0.5 gives 127.5, rounded to 128; two give 63.75, rounded to 64. A group's alpha
// also applies to the Image on its own node, as inner shows.
TEST_F(SceneDrawerTest, GroupAlphaMultipliesDownTheTree) {
    Node* group = Place("group", 0, 0, 400, 400);
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Place("white", 0, 0, 100, 100, group)->AddComponent<Image>();
    Node* inner = Place("inner", 150, 0, 100, 100, group);
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    inner->AddComponent<Image>();
    Render();
    EXPECT_EQ(At(0, 0).r, 128);
    EXPECT_EQ(At(150, 0).r, 64);
}

TEST_F(SceneDrawerTest, RaisedDrawingLayerDrawsAboveLaterSiblings) {
    Node* first = Place("first", 0, 0, 100, 100);
    first->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    Place("second", 0, 0, 100, 100)->AddComponent<Image>()->SetColor({0, 0, 1, 1});
    Render();
    EXPECT_EQ(At(0, 0), (Rgba{0, 0, 255, 255}));  // later sibling on top
    auto* layer = first->AddComponent<DrawingLayer>();
    // The sorting order counts while the override is on. Switching the override off below restores
    // sibling order although the order is still 1.
    layer->SetOverrideSorting(true);
    layer->SetSortingOrder(1);
    Render();
    EXPECT_EQ(At(0, 0), (Rgba{255, 0, 0, 255}));
    layer->SetOverrideSorting(false);
    Render();
    EXPECT_EQ(At(0, 0), (Rgba{0, 0, 255, 255}));
}

TEST_F(SceneDrawerTest, RectClipKeepsItsSubtreeInsideItsRectangle) {
    Node* frame = Place("frame", 0, 0, 200, 200);
    frame->AddComponent<RectClip>();
    // Half inside across the right edge, wholly outside above, and inside.
    Place("across", 150, 0, 200, 200, frame)->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    Place("above", 0, 400, 100, 100, frame)->AddComponent<Image>()->SetColor({0, 1, 0, 1});
    Place("inside", -50, -50, 40, 40, frame)->AddComponent<Image>()->SetColor({0, 0, 1, 1});
    // Outside the clip's subtree nothing is cut.
    Place("free", 0, 600, 100, 100)->AddComponent<Image>()->SetColor({1, 1, 1, 1});
    Render();
    // The red picture spans x 50 to 250 and the frame ends at 100, which leaves a strip 50 wide
    // and 200 tall.
    EXPECT_EQ(CountNot(kBlack, 150, 0, 220, 220), 50 * 200) << "only the part inside stays";
    EXPECT_EQ(At(75, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(125, 0), kBlack);
    EXPECT_EQ(CountNot(kBlack, 0, 400, 120, 120), 0);
    EXPECT_EQ(At(-50, -50), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(CountNot(kBlack, 0, 600, 120, 120), 100 * 100);
}

TEST_F(SceneDrawerTest, ClippedPicturesKeepTheirTextureInPlace) {
    // Left half red, right half blue; only the left half of the picture is inside the clip.
    auto bitmap = std::make_shared<Bitmap>(4, 1);
    auto& px = bitmap->MutablePixels();
    const unsigned char texels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::copy(std::begin(texels), std::end(texels), px.begin());
    bitmap->Touch();
    auto sprite = std::make_shared<Sprite>();
    sprite->bitmap = bitmap;
    sprite->rect = {0, 0, 4, 1};
    Node* frame = Place("frame", -100, 0, 200, 400);
    frame->AddComponent<RectClip>();
    // The position is relative to the frame, so the picture is centred at -100 + 100 = 0 and spans
    // x -100 to 100, while the clip ends at 0.
    Place("picture", 100, 0, 200, 100, frame)->AddComponent<Image>()->SetSprite(sprite);
    Render();
    EXPECT_EQ(At(-50, 0), (Rgba{255, 0, 0, 255}));
    // This lies between the centres of the two red texels, at -75 and -25. With the whole texture
    // mapped onto the visible 100 units, the first blue texel would be centred at -37.5 and the
    // probe would be almost blue.
    EXPECT_EQ(At(-40, 0), (Rgba{255, 0, 0, 255})) << "the texture was squeezed into the clip";
    EXPECT_EQ(At(50, 0), kBlack);
}

TEST_F(SceneDrawerTest, SlicedSpriteKeepsItsCornersAndStretchesItsMiddle) {
    // 30 x 30 pixels: red 10-pixel border, green middle.
    auto bitmap = render_test::SolidBitmap(30, 30, {255, 0, 0, 255});
    auto& px = bitmap->MutablePixels();
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            px[(y * 30 + x) * 4 + 0] = 0, px[(y * 30 + x) * 4 + 1] = 255;
    bitmap->Touch();
    auto sprite = MakeSprite("frame", bitmap);
    sprite->border = {10, 10, 10, 10};
    Image* frame = Place("frame", 0, 0, 300, 100)->AddComponent<Image>();
    frame->SetSprite(sprite);
    frame->SetType(ImageType::Sliced);
    Render();
    // Plain stretching would make the border 100 units wide and about 33 tall, and the probe at
    // (100, -20) would then land in the red bottom border.
    EXPECT_EQ(At(-145, 45), (Rgba{255, 0, 0, 255}));  // top-left corner stays 10 units
    EXPECT_EQ(At(-143, 0).r, 255);                    // still the border 7 units in
    EXPECT_EQ(At(-100, 0), (Rgba{0, 255, 0, 255}));   // the stretched middle
    EXPECT_EQ(At(100, -20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At(0, -46), (Rgba{255, 0, 0, 255}));  // bottom edge
}

TEST_F(SceneDrawerTest, ChineseTextDrawsGlyphsInItsRectangle) {
    Image* card = Place("toast", 0, 200, 800, 160)->AddComponent<Image>();
    card->SetColor({0.1f, 0.1f, 0.1f, 1});
    Text* label = Place("txt", 0, 0, 760, 120, card->GetNode())->AddComponent<Text>();
    label->SetText("您还未登录账号");
    label->SetFontSize(48);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor({1, 1, 1, 1});
    Render();
    ASSERT_TRUE(Fonts::Instance().Face());
    // 0.1 x 255 = 25.5 rounds to 26. The card covers the whole counted area, so whatever differs
    // from this colour there was drawn by the text, soft glyph edges included.
    const Rgba card26{26, 26, 26, 255};
    // Seven glyphs of 48 units: well over a thousand lit pixels, and nearly white ones.
    const int lit = CountNot(card26, 0, 200, 760, 120);
    EXPECT_GT(lit, 1500);
    int white = 0;
    for (float x = -200; x < 200; x += 1)
        for (float y = 180; y < 220; y += 1)
            white += At(x, y).r > 200 ? 1 : 0;
    EXPECT_GT(white, 300);
    // Centred: nothing near the card's left and right ends.
    EXPECT_EQ(CountNot(card26, -360, 200, 40, 120), 0);
    EXPECT_EQ(CountNot(card26, 360, 200, 40, 120), 0);
}

TEST_F(SceneDrawerTest, RichTextColoursItsRuns) {
    Text* label = Place("txt", 0, 0, 600, 100)->AddComponent<Text>();
    label->SetText("<color=#FF0000>红红红</color><color=#00FF00>绿绿绿</color>");
    label->SetFontSize(60);
    label->SetAlignment(TextAnchor::MiddleLeft);
    Render();
    int red = 0, green = 0;
    for (float x = -300; x < 300; x += 1) {
        for (float y = -40; y < 40; y += 1) {
            const Rgba c = At(x, y);
            // Three 60-unit glyphs take 180 units, so red should end at -300 + 180 = -120 and
            // green at 60. A pixel in the wrong place takes off 1000 instead of adding 1.
            if (c.r > 150 && c.g < 60)
                red += x < -120 ? 1 : -1000;
            if (c.g > 150 && c.r < 60)
                green += (x > -120 && x < 90) ? 1 : -1000;
        }
    }
    EXPECT_GT(red, 200);
    EXPECT_GT(green, 200);
}

TEST_F(SceneDrawerTest, LabelsAreRasterisedOncePerVersion) {
    Text* label = Place("txt", 0, 0, 600, 100)->AddComponent<Text>();
    label->SetText("分数 120");
    label->SetFontSize(40);
    Render();
    Render();
    EXPECT_EQ(drawer.Texts().RasterCount(), 1u);
    label->SetAlpha(0.5f);  // applied by modulation, no new raster
    Render();
    EXPECT_EQ(drawer.Texts().RasterCount(), 1u);
    label->SetText("分数 125");
    Render();
    EXPECT_EQ(drawer.Texts().RasterCount(), 2u);
    Destroy(label->GetNode());
    // The destroyed label's raster has to be gone from the cache once this Render is done.
    Render();
    EXPECT_EQ(drawer.Texts().Size(), 0u);
}

TEST_F(SceneDrawerTest, RotatedAndScaledNodesFollowTheirTransform) {
    Node* n = Place("n", 0, 0, 200, 20);
    n->AddComponent<Image>();
    // Scale applies before rotation. The other way round the bar would be 10 wide and 200 tall,
    // and the probe at (0, 55) would be lit.
    n->SetLocalRotation({0, 0, 90});
    n->SetLocalScale({0.5f, 1, 1});
    Render();
    // 200 x 20 at half width, turned upright: 100 tall and 20 wide.
    EXPECT_NE(At(0, 45), kBlack);
    EXPECT_EQ(At(0, 55), kBlack);
    EXPECT_EQ(At(15, 0), kBlack);
}
