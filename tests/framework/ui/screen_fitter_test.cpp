/*
 * Checks how a screen's width and height become a pad or long-screen class, a match factor and a
 * UI scale, and how the UI root's size in design units follows from them. The first two tests
 * drive a bare ScreenFitter with null arguments, setting the screen size before Init; the
 * CanvasFit tests go through UIMan in a full UI world and read the root's size back.
 */
#include <gtest/gtest.h>

#include "framework/ui/canvas_scaler.h"
#include "framework/ui/screen_fitter.h"
#include "framework/ui/ui_man.h"
#include "ui_fixture.h"

namespace bb {
namespace {

TEST(ScreenFitter, ClassifiesScreensByTheirRatio) {
    struct Case {
        int w, h;
        bool pad, longScreen;
        float match;
    };
    // The ratio is width over height: 1080x1920 gives 0.5625 and is neither class, 1199x2500 gives
    // 0.4796 and is long, and a landscape 2000x1000 gives 2 and counts as a pad.
    const Case cases[] = {
        {1080, 1920, false, false, 0}, {1080, 2340, false, true, 0},
        {1536, 2048, true, false, 1},  {1300, 2000, true, false, 1},  // exactly 0.65: pad
        {1200, 2500, false, false, 0},                                // exactly 0.48: not long
        {1199, 2500, false, true, 0},  {2000, 1000, true, false, 1},
    };
    for (const Case& c : cases) {
        SetScreenSize(c.w, c.h);
        ScreenFitter fitter;
        fitter.Init(nullptr, nullptr);
        EXPECT_EQ(fitter.IsPad(), c.pad) << c.w << "x" << c.h;
        EXPECT_EQ(fitter.IsLongScreen(), c.longScreen) << c.w << "x" << c.h;
        EXPECT_EQ(fitter.MatchFactor(), c.match) << c.w << "x" << c.h;
        EXPECT_FALSE(fitter.IsPad() && fitter.IsLongScreen());
    }
}

TEST(ScreenFitter, UIScaleFollowsTheCurrentScreen) {
    SetScreenSize(1080, 1920);
    ScreenFitter fitter;
    fitter.Init(nullptr, nullptr);
    EXPECT_FLOAT_EQ(fitter.UIScale(), 1);
    SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(fitter.UIScale(), 2) << "not reclassified, but the scale follows";
    EXPECT_FALSE(fitter.IsPad());
    fitter.SetPadMode(true);
    // At 540x960 the height gives 1920/960 = 2 and the width gives 1080/540 = 2, so switching the
    // mode leaves the scale as it was.
    EXPECT_FLOAT_EQ(fitter.UIScale(), 1920.0f / 960.0f);
}

class CanvasFit : public testing::UiWorld {};

TEST_F(CanvasFit, UIRootCoversTheScreenInDesignUnitsAndFollowsResizes) {
    SetScreenSize(1080, 2340);
    UIMan& ui = UIMan::Instance();
    EXPECT_TRUE(ui.IsLongScreen());
    EXPECT_FALSE(ui.IsPad());
    Vec2 size = ui.Size();
    EXPECT_NEAR(size.x, 1080, 0.5f);
    EXPECT_NEAR(size.y, 2340, 0.5f);

    SetScreenSize(540, 1170);  // the window is resized to half
    // One frame runs before the root is measured again at the new size.
    HeadlessDriver().RunFrames(1);
    size = ui.Size();
    EXPECT_NEAR(size.x, 1080, 0.5f) << "fit width: still 1080 design units across";
    EXPECT_NEAR(size.y, 2340, 0.5f);
    EXPECT_FLOAT_EQ(ui.UIScale(), 2);
    EXPECT_EQ(ui.ScreenSize(), (Vec2{540, 1170}));
    EXPECT_EQ(ui.FitScreenSize(), (Vec2{1080, 2340}));
}

TEST_F(CanvasFit, PadScreensFitTheDesignHeight) {
    SetScreenSize(1536, 2048);
    UIMan& ui = UIMan::Instance();
    EXPECT_TRUE(ui.IsPad());
    EXPECT_NEAR(ui.Size().y, 1920, 0.5f);
    // The height is held at 1920, so the width becomes 1536 * 1920 / 2048 = 1440 design units.
    EXPECT_NEAR(ui.Size().x, 1536 * 1920.0f / 2048, 0.5f);
}

}  // namespace
}  // namespace bb
