#include <gtest/gtest.h>

#include "platform/render/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

using namespace bb;

TEST(CanvasFit, ScalesByTheMatchFactorAndLetterboxesTheRest) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Vec2 canvas;
        Rect viewport;
    };
    const Case cases[] = {
        // the design screen
        {{1080, 1920}, 0, 1, {1080, 1920}, {0, 0, 1080, 1920}},
        // half size: everything halves
        {{540, 960}, 0, 0.5f, {1080, 1920}, {0, 0, 540, 960}},
        // a long phone fitting its width: the canvas grows taller
        {{1080, 2340}, 0, 1, {1080, 2340}, {0, 0, 1080, 2340}},
        // a pad fitting its height: the canvas grows wider
        {{1536, 2048}, 1, 2048.0f / 1920, {1440, 1920}, {0, 0, 1536, 2048}},
        // a landscape window fitting the width would crop the design: pillarboxed instead
        {{1920, 1080}, 0, 1080.0f / 1920, {1080, 1920}, {656.25f, 0, 607.5f, 1080}},
        // a narrow window fitting the height: shrunk to the width and letterboxed
        {{540, 1920}, 1, 0.5f, {1080, 1920}, {0, 480, 540, 960}},
    };
    for (const Case& c : cases) {
        const CanvasFit fit = FitCanvas(c.screen, {1080, 1920}, c.match);
        EXPECT_NEAR(fit.scale, c.scale, 1e-5) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(fit.canvasSize.x, c.canvas.x, 0.01) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(fit.canvasSize.y, c.canvas.y, 0.01) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(fit.viewport.x, c.viewport.x, 0.01) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(fit.viewport.y, c.viewport.y, 0.01) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(fit.viewport.width, c.viewport.width, 0.01) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(fit.viewport.height, c.viewport.height, 0.01)
            << c.screen.x << "x" << c.screen.y;
    }
}

TEST(CanvasFit, PixelAndWorldMapBothWays) {
    const CanvasFit fit = FitCanvas({1920, 1080}, {1080, 1920}, 0);
    for (Vec2 world : {Vec2{0, 0}, Vec2{-540, 960}, Vec2{540, -960}, Vec2{123.5f, -77}}) {
        const Vec2 back = fit.ToWorld(fit.ToPixels(world));
        EXPECT_NEAR(back.x, world.x, 1e-3);
        EXPECT_NEAR(back.y, world.y, 1e-3);
    }
    // The design's top-left corner is the viewport's.
    const Vec2 corner = fit.ToPixels({-540, 960});
    EXPECT_NEAR(corner.x, fit.viewport.x, 1e-3);
    EXPECT_NEAR(corner.y, 0, 1e-3);
}

TEST(Screen, CanvasRootsFollowTheWindowSize) {
    auto root = Node::Create("UIRoot");
    Screen::Instance().SetReferenceResolution({1080, 1920});
    Screen::Instance().SetMatchWidthOrHeight(0);
    Screen::Instance().SetSize(1080, 1920);
    Screen::Instance().AttachCanvasRoot(root.get());
    EXPECT_EQ(root->Size(), (Vec2{1080, 1920}));
    int notices = 0;
    Screen::Instance().AddListener([&](const CanvasFit&) { ++notices; });
    Screen::Instance().SetSize(540, 1170);  // a long phone at half scale
    EXPECT_EQ(notices, 1);
    EXPECT_NEAR(root->Size().x, 1080, 0.01);
    EXPECT_NEAR(root->Size().y, 2340, 0.01);
    Destroy(root.get());
    Screen::Instance().SetSize(1080, 1920);  // a gone root is simply forgotten
    Scene::Instance().Clear();
}
