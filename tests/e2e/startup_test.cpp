// Start-up as the player meets it: the loading bar, the managers in their order, the main
// window, and the first-run guide.
#include "game/flow/entry/game_entry.h"
#include "game_fixture.h"
#include "platform/loop/clock.h"
#include "platform/storage/prefs.h"
#include "sdk/stub/busi_stub.h"

using namespace bb::e2e;

namespace {

// One call of the step observer, stamped with the frame and the game time, so that both the order
// of the steps and the gaps between them can be checked after the boot.
struct StepSeen {
    std::string step;
    float value;
    std::int64_t frame;
    double time;
};

}  // namespace

TEST_F(GameFixture, StartUpRunsInOrderWithTheBarFullBeforeAnyManager) {
    std::vector<StepSeen> steps;
    // Installed before Boot, because the first steps would otherwise pass unrecorded.
    bb::GameEntry::SetStepObserver([&](const std::string& step, float value) {
        steps.push_back(
            {step, value, bb::Clock::Instance().FrameCount(), bb::Clock::Instance().Time()});
    });
    Boot();
    Must("until window:window_main_view 10");
    // Exactly one window: whatever start-up showed while loading is gone by now.
    EXPECT_EQ(State()["windows"], Json::array({"window_main_view"}));

    std::vector<std::string> names;
    for (const auto& s : steps)
        names.push_back(s.step);
    const std::vector<std::string> expected = {"show_load",
                                               "progress",
                                               "progress",
                                               "progress",
                                               "progress",
                                               "preload_done",
                                               "fetch VibrationMan",
                                               "fetch UserMan",
                                               "fetch SoundMan",
                                               "fetch TimerMan",
                                               "fetch Vendor",
                                               "fetch RedPacketMan",
                                               "init TamselSDK",
                                               "init Vendor",
                                               "init UserMan",
                                               "init SoundMan",
                                               "init TimerMan",
                                               "init RedPacketMan",
                                               "frame",
                                               "device",
                                               "enter"};
    // An assertion that ends the test, because the code below indexes steps 1 to 5 and
    // dereferences the result of a search without testing for the end.
    ASSERT_EQ(names, expected);
    // Step 0 is "show_load", so these five values belong to the four "progress" steps and
    // "preload_done". The bar goes 1/3, 2/3, 1 and then stays full, before the first "fetch".
    const float bar[] = {1.0f / 3, 2.0f / 3, 1, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(steps[1 + i].value, bar[i]) << steps[1 + i].step;

    // Finds the first step of that name, so it suits names that occur once; "progress" would give
    // the first of four.
    const auto at = [&](const std::string& name) {
        return *std::find_if(steps.begin(), steps.end(),
                             [&](const StepSeen& s) { return s.step == name; });
    };
    // One frame after the last Init, then 0.2 s of game time before the main window.
    EXPECT_EQ(at("frame").frame, at("init RedPacketMan").frame + 1);
    // Game time advances frame by frame, so a wait of 0.2 s can end up to one frame late: at 60
    // frames a second it must lie between 0.2 and about 0.2167 s. The 1e-9 absorbs floating-point
    // rounding.
    EXPECT_GE(at("enter").time - at("device").time, 0.2 - 1e-9);
    EXPECT_LT(at("enter").time - at("device").time, 0.2 + 1.0 / 60);
    // The observer refers to the local `steps`, so it is taken out before that vector goes.
    bb::GameEntry::SetStepObserver({});
}

struct GuideCase {
    const char* label;
    bool shownBefore;  // "has_show_guide_money" is already 1
    bool hiddenBySdk;  // the business SDK hides the guide
    bool guide;
};

void PrintTo(const GuideCase& c, std::ostream* os) {
    *os << c.label;
}

class GuideTest : public GameFixture, public ::testing::WithParamInterface<GuideCase> {};

// Each case boots its own game, so each is a test of its own (its own process).
TEST_P(GuideTest, MoneyGuideOnlyOnAFirstRun) {
    const GuideCase& c = GetParam();
    if (c.shownBefore)
        bb::storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    // Set before Boot, like the preference above, so that start-up already finds both when it
    // decides about the guide.
    Must(std::string("stub DebugHideNewMoneyGuide ") + (c.hiddenBySdk ? "true" : "false"));
    Boot();
    Must("until window:window_main_view 10");
    if (!c.guide) {
        Must("until playing 10");
        EXPECT_EQ(LogCount("播放音效：1"), 0);  // the guide's voice prompt
        EXPECT_EQ(State()["popups"], Json::array());
        return;
    }
    Must("until popup:popup_guide_money 10");
    // The level waits behind the guide for as long as it stays.
    Must("seconds 20");
    Json s = State();
    EXPECT_EQ(s["playing"], false);
    EXPECT_EQ(s["popups"], Json::array({"popup_guide_money"}));
    // Showing the guide does not store the flag; after the click on the play button below it is 1.
    EXPECT_FALSE(s["prefs"].contains("has_show_guide_money"));
    Must("click popup_guide_money/btn_play");
    Must("until playing 10");
    // State() is a snapshot, so it is taken again after the click.
    s = State();
    EXPECT_EQ(s["prefs"]["has_show_guide_money"], 1);
    EXPECT_EQ(s["level"], 1);
    // The level can already be playing while the popup is still listed, so its departure is
    // awaited separately.
    Must("until nopopup 5");
}

INSTANTIATE_TEST_SUITE_P(Runs, GuideTest,
                         ::testing::Values(GuideCase{"first_run", false, false, true},
                                           GuideCase{"seen_before", true, false, false},
                                           GuideCase{"hidden_by_sdk", false, true, false}),
                         [](const auto& info) { return std::string(info.param.label); });
