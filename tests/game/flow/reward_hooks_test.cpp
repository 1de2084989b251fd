// The in-play reward hooks: flower growth against its per-level target, and the once-only
// first-withdrawal prompt.
#include <gmock/gmock.h>

#include "economy/vendor/vendor.h"
#include "flow_fixture.h"
#include "game/flow/controller/flow_popups.h"
#include "player/prefs/flow_prefs.h"
#include "player/user_man.h"
#include "sdk/stub/busi_stub.h"

namespace bb::flow_test {
namespace {

// Drives scoring and level ends through GameController and checks the flower amount, its target
// and the two pop-ups. BootPlaying installs pop-up hooks that only count their calls and sets the
// flower step in the SDK stub, both before Boot, then waits until the board is in play.
// FinishLevel ends a level and waits for the next one to be playable, so the targets read after it
// belong to the new level.
class RewardTest : public FlowTest {
  protected:
    GameController& BootPlaying() {
        SetPref(FlowPrefs::K_HAS_SHOW_GUIDE_MONEY, 1);
        FlowPopups popups;
        popups.firstFlower = [this](FlowPopups::Callback onClose) {
            ++firstFlowerAsked;
            // Kept instead of run, so a test can look at the state before and after the pop-up
            // closes.
            firstFlowerClose = std::move(onClose);
            return true;
        };
        popups.firstWithdrawClaim = [this] {
            ++withdrawClaimAsked;
            return true;
        };
        FlowPopups::Install(popups);
        // The flower tests count on this 0.02: it is the first level's target and the amount each
        // later target rises by.
        TamselBusiSDKStub::DebugYJXPro = 0.02f;
        GameController& game = Boot();
        RunUntilPlaying(game);
        return game;
    }
    void FinishLevel(GameController& game) {
        game.OnFinishLevel();
        RunUntilPlaying(game);
    }
    int firstFlowerAsked = 0;
    FlowPopups::Callback firstFlowerClose;
    int withdrawClaimAsked = 0;
};

// nextTarget rises from 0.02 to 0.04 only if the flower reached 0.02; half the goal leaves the
// flower at 0.01 and the target where it was.
struct FlowerCase {
    int scoreNumerator;  // level score = goal * numerator / 2
    float flowerAfter;
    float nextTarget;
};

class FlowerTest : public RewardTest, public ::testing::WithParamInterface<FlowerCase> {};

TEST_P(FlowerTest, FlowerStopsAtTheLevelTargetAndTheNextLevelRaisesIt) {
    const FlowerCase c = GetParam();
    GameController& game = BootPlaying();
    UserMan& user = UserMan::Instance();
    ASSERT_TRUE(game.IsFlowerEnabled());
    EXPECT_EQ(game.FlowerIncNum(), 0.02f);
    EXPECT_EQ(user.TargetFlower(), 0.02f);
    EXPECT_EQ(user.UserFlower(), 0.0f);

    // In label-sized steps, as the board reports them.
    const int total = game.GoalScore() * c.scoreNumerator / 2;
    // Numerators 4, 2 and 1 give twice, once and half the goal. The last step is cut to what is
    // left, so a total of 120 would go in as 50, 50 and 20.
    for (int added = 0; added < total; added += 50)
        game.OnAddScore(std::min(50, total - added));
    EXPECT_NEAR(user.UserFlower(), c.flowerAfter, 1e-4f);
    // Many small float additions drift, hence the tolerance above; a flower that was stopped at
    // the target must equal it exactly.
    if (c.flowerAfter == 0.02f)
        EXPECT_EQ(user.UserFlower(), 0.02f) << "not exactly the target";

    FinishLevel(game);
    EXPECT_EQ(user.TargetFlower(), c.nextTarget);
}

INSTANTIATE_TEST_SUITE_P(Scores, FlowerTest,
                         ::testing::Values(FlowerCase{4, 0.02f, 0.04f}, FlowerCase{2, 0.02f, 0.04f},
                                           FlowerCase{1, 0.01f, 0.02f}),
                         [](const ::testing::TestParamInfo<FlowerCase>& info) {
                             return "ScoreIsGoalTimes" + std::to_string(info.param.scoreNumerator) +
                                    "Halves";
                         });

TEST_F(RewardTest, FullFlowerIsReportedAndStartsOver) {
    GameController& game = BootPlaying();
    UserMan& user = UserMan::Instance();
    // A full goal is worth 0.02, which would carry 0.99 past 1.0. The excess is dropped: the
    // flower restarts at 0, not 0.01, and the target goes back to 0.02.
    user.SetUserFlower(0.99f);
    user.SetTargetFlower(1.0f);
    const int before = TamselBusiSDKStub::DebugFlowerCount;
    game.OnAddScore(game.GoalScore());
    EXPECT_EQ(TamselBusiSDKStub::DebugFlowerCount, before + 1);
    EXPECT_EQ(user.UserFlower(), 0.0f);
    EXPECT_EQ(user.TargetFlower(), 0.02f);
    EXPECT_EQ(firstFlowerAsked, 1);
    // Asking for the pop-up does not set the flag; its close callback does.
    EXPECT_FALSE(FlowPrefs::HasShownFirstFlower());
    firstFlowerClose();
    EXPECT_TRUE(FlowPrefs::HasShownFirstFlower());

    // Once shown, later full flowers open nothing.
    user.SetUserFlower(0.99f);
    user.SetTargetFlower(1.0f);
    game.OnAddScore(game.GoalScore());
    EXPECT_EQ(TamselBusiSDKStub::DebugFlowerCount, before + 2);
    EXPECT_EQ(firstFlowerAsked, 1);
}

TEST_F(RewardTest, FlowersDisabledChangeNothing) {
    TamselBusiSDKStub::DebugFlowerSwitch = false;
    GameController& game = BootPlaying();
    TamselBusiSDKStub::DebugFlowerSwitch = false;  // start-up's stub install turns it back on
    UserMan& user = UserMan::Instance();
    // Compared with the values found here, so the test does not depend on what start-up leaves.
    const float flower = user.UserFlower(), target = user.TargetFlower();
    game.OnAddScore(game.GoalScore() * 3);
    FinishLevel(game);
    EXPECT_EQ(user.UserFlower(), flower);
    EXPECT_EQ(user.TargetFlower(), target);
}

TEST_F(RewardTest, WithdrawClaimPromptOpensAfterTheLevelEqualToTheLimitOnce) {
    GameController& game = BootPlaying();
    TamselBusiSDKStub::DebugHasWithdraw3 = true;
    TamselBusiSDKStub::DebugWithdraw3Limit = 3;
    ASSERT_FALSE(Vendor::Instance().HasShownWithdrawClaimPop());
    // With the limit at 3, levels 1 and 2 ask nothing, level 3 asks once, and the count then stays
    // at 1.
    const std::vector<int> expected = {0, 0, 1, 1, 1};  // after finishing levels 1..5
    for (int level = 1; level <= 5; ++level) {
        // Keeps the loop counter and the game's level in step, since the counter picks the
        // expected value.
        ASSERT_EQ(game.CurLevel(), level);
        FinishLevel(game);
        EXPECT_EQ(withdrawClaimAsked, expected[level - 1]) << "after level " << level;
    }
    EXPECT_TRUE(Vendor::Instance().HasShownWithdrawClaimPop());
}

}  // namespace
}  // namespace bb::flow_test
