// The reward hooks a player meets while playing: the flower bar's growth and target, and the
// first-withdrawal prompt.
#include <cstdio>

#include "game_fixture.h"
#include "platform/storage/prefs.h"

using namespace bb::e2e;

namespace {

std::string F4(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

}  // namespace

// Seed 23 draws a low goal for level 1, which the best plan for its board passes well.
TEST_F(GameFixture, FlowerStopsAtItsTargetAndTheNextLevelRaisesIt) {
    Must("stub DebugYJXPro 0.02");
    Boot(23);
    PlayUntilTappable();
    EXPECT_EQ(LogCount("--- User.TargetFlower: 0.0200"), 1);
    const int goal = State()["goal"].get<int>();
    const Plan plan = SearchPlan(Board(), 200, Aim::Score);
    ASSERT_GE(plan.score, goal) << "this board cannot reach its goal";
    EXPECT_EQ(PlayLevelToEnd(plan.taps), plan.score);

    logLines.clear();
    Must("until playing 30");
    EXPECT_EQ(LogCount("--- User.UserFlower: 0.0200"), 1);
    EXPECT_EQ(LogCount("--- User.TargetFlower: 0.0400"), 1);
    const Json record = SavedRecord();
    EXPECT_EQ(record["flowerProgress"].get<float>(), 0.02f);  // exactly the target
    EXPECT_EQ(record["targetFlowerProgress"].get<float>(), 0.04f);
}

// Seed 27 draws a high goal that the quickest end of level 1 stays below.
TEST_F(GameFixture, FlowerBelowItsTargetKeepsTheTarget) {
    Must("stub DebugYJXPro 0.02");
    Boot(27);
    PlayUntilTappable();
    const int goal = State()["goal"].get<int>();
    const Plan plan = SearchPlan(Board(), 200, Aim::Leave);
    ASSERT_LT(plan.score, goal);
    // Each landing label of 5·(i+1) points adds 0.02·points/goal, in single precision.
    float flower = 0;
    BoardIds board = Board();
    for (const Cell tap : plan.taps) {
        const int n = static_cast<int>(bb::automation::GroupAt(board, tap).size());
        for (int i = 0; i < n; ++i)
            flower += 0.02f * static_cast<float>(5 * (i + 1)) / static_cast<float>(goal);
        board = AfterTap(board, tap);
    }
    EXPECT_EQ(PlayLevelToEnd(plan.taps), plan.score);

    logLines.clear();
    Must("until playing 30");
    EXPECT_EQ(LogCount("--- User.UserFlower: " + F4(flower)), 1) << F4(flower);
    EXPECT_EQ(LogCount("--- User.TargetFlower: 0.0200"), 1);
    EXPECT_NEAR(SavedRecord()["flowerProgress"].get<float>(), flower, 1e-6);
    EXPECT_EQ(SavedRecord()["targetFlowerProgress"].get<float>(), 0.02f);
}

TEST_F(GameFixture, FirstWithdrawalPromptAfterTheLevelAtTheLimitOnly) {
    bb::storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    Boot();
    Must("until playing 10");
    // The stub's start-up values are set by its Install; these come after it.
    Must("stub DebugHasWithdraw3 true");
    Must("stub DebugWithdraw3Limit 2");
    Must("stub DebugSwitchOWTip true");

    const auto finishLevel = [&] {
        PlayUntilTappable();
        PlayLevelToEnd();
        Must("seconds 2");  // the prompt check comes 2.5 s after the level ends
    };
    finishLevel();  // level 1: below the limit
    EXPECT_EQ(State()["popups"], Json::array());
    Must("until playing 30");
    EXPECT_EQ(State()["popups"], Json::array());

    finishLevel();  // level 2: the limit
    Must("until popup:popup_first_withdraw_claim 2");
    EXPECT_EQ(State()["prefs"]["has_shown_withdraw_claim"], 1);
    EXPECT_EQ(State()["level"], 3);  // the next level starts behind the prompt
    Must("click popup_first_withdraw_claim/btn_go");
    Must("until nopopup 5");

    // Once per install: level 3 at a limit of 3 would qualify but for the stored flag.
    Must("stub DebugWithdraw3Limit 3");
    for (int level = 3; level <= 4; ++level) {
        finishLevel();
        Must("until playing 30");
        EXPECT_EQ(State()["popups"], Json::array()) << "level " << level;
    }
}
