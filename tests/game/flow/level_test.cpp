// The level lifecycle: level start, the guide popup, saving, hints.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "board/views/tile.h"
#include "flow_fixture.h"
#include "framework/core/event_bus.h"
#include "game/flow/controller/flow_popups.h"
#include "platform/scene/scene.h"
#include "platform/scene/text.h"
#include "platform/storage/files.h"
#include "player/prefs/flow_prefs.h"
#include "player/user_man.h"
#include "sdk/stub/busi_stub.h"
#include "ui/main/window_main_view.h"

namespace bb::flow_test {
namespace {

// Adds to the boot fixture a start that skips the guide, a reader for the save file and a step to
// the next level. Tests compare the live controller with what Saved() finds on disk at that
// moment.
class LevelTest : public FlowTest {
  protected:
    void TearDown() override {
        // The goal draw is static and a test may install a lambda that captures its own locals by
        // reference, so it has to be cleared before the next test boots a game.
        GameController::SetGoalDraw(nullptr);
        FlowTest::TearDown();
    }
    // The first run's guide is not what these tests look at.
    GameController& BootPlaying() {
        // Must come before Boot(), since start-up reads the flag while deciding whether to ask for
        // the guide.
        SetPref(FlowPrefs::K_HAS_SHOW_GUIDE_MONEY, 1);
        GameController& game = Boot();
        RunUntilPlaying(game);
        return game;
    }
    // Gives a null value when there is no save file and a discarded one when the text is not JSON,
    // because exceptions are switched off. Calling value() on either would throw, so check
    // is_object() first where the file may be absent.
    nlohmann::json Saved() const {
        auto text = storage::ReadFile(SaveFile());
        if (!text)
            return nullptr;
        return nlohmann::json::parse(*text, nullptr, false);
    }
    // Finishes the current level and waits for the next one to be in play.
    void FinishLevel(GameController& game) {
        game.OnFinishLevel();
        // Play has to stop within the call itself; otherwise RunUntilPlaying would return at once,
        // still on the finished level.
        EXPECT_FALSE(game.IsPlayingState());
        RunUntilPlaying(game);
    }
};

TEST_F(LevelTest, LevelStartDrawsAGoalInRangeAndSavesAtBoardEntry) {
    GameController& game = BootPlaying();
    for (int level = 1; level <= 6; ++level) {
        EXPECT_EQ(game.CurLevel(), level);
        EXPECT_GE(game.GoalScore(), 4000);
        EXPECT_LT(game.GoalScore(), 8000);
        EXPECT_EQ(game.Score(), 0);
        // Nothing has been scored or paused yet, so a file that already holds this level and goal
        // was written by the time the board came into play.
        const nlohmann::json saved = Saved();
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved.value("level", -1), level);
        EXPECT_EQ(saved.value("goalScore", -1), game.GoalScore());
        FinishLevel(game);
    }
}

// The goal comes from [4000, 8000): the draw is asked for that range, and a draw at either
// edge of it is the level's goal.
TEST_F(LevelTest, GoalIsDrawnFromFourThousandUpToEightThousand) {
    std::vector<std::pair<int, int>> asked;
    bool high = false;
    // The second bound is exclusive: the draw returns 4000 while high is false and 8000 - 1 = 7999
    // once it is true. Flipping the flag between levels tests both edges in one run.
    GameController::SetGoalDraw([&](int min, int end) {
        asked.emplace_back(min, end);
        return high ? end - 1 : min;
    });
    GameController& game = BootPlaying();
    EXPECT_EQ(game.GoalScore(), 4000);
    high = true;
    FinishLevel(game);
    EXPECT_EQ(game.GoalScore(), 7999);
    EXPECT_EQ(Saved().value("goalScore", -1), 7999);
    // Two entries for two levels: the goal is drawn once per level start, with the same range each
    // time.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{4000, 8000}, {4000, 8000}}));
}

TEST_F(LevelTest, BoardEntersWithTheLayoutOfTheLevel) {
    GameController& game = BootPlaying();
    const auto tiles = game.Levels().CurLevelConfig()->Tiles();
    ASSERT_TRUE(tiles.has_value());
    const GameController::BoardIds ids = game.GetBoardIds();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(ids[y][x], (*tiles)[y][x]) << x << "," << y;
    }
}

// One combination of stored flag, SDK switch and popup outcome, with the expected answer to
// whether start-up asks for the guide.
struct GuideCase {
    int storedFlag;  // -1: absent
    bool sdkHidesGuide;
    bool popupOpens;  // false: the popup cannot be made
    bool asked;       // the guide is asked for
};

class GuideTest : public LevelTest, public ::testing::WithParamInterface<GuideCase> {};

// The fake popup keeps the close callback instead of showing anything, so the test decides when
// the guide ends. Popups, stored flag and SDK switch are all set before Boot(), where the guide is
// asked for.
TEST_P(GuideTest, GuideShowsOnlyOnAFirstRunAndItsCloseStartsTheFirstLevel) {
    const GuideCase c = GetParam();
    // Nothing is written for -1; the fresh data directory then leaves the key absent, which is a
    // different case from a stored 0.
    if (c.storedFlag >= 0)
        SetPref(FlowPrefs::K_HAS_SHOW_GUIDE_MONEY, c.storedFlag);
    int asked = 0;
    FlowPopups::Callback close;
    FlowPopups popups;
    popups.guideMoney = [&](FlowPopups::Callback onClose) {
        ++asked;
        close = std::move(onClose);
        return c.popupOpens;
    };
    FlowPopups::Install(popups);
    // A static switch that outlives the test, so each case assigns it, true or false.
    TamselBusiSDKStub::DebugHideNewMoneyGuide = c.sdkHidesGuide;
    GameController& game = Boot();
    EXPECT_EQ(asked, c.asked ? 1 : 0);
    // With the guide open, start-up waits: five seconds of frames must not begin the level, and
    // the flag is stored on close, not on opening. When the popup cannot be made there is no close
    // to wait for, and the level starts by itself below.
    if (c.asked && c.popupOpens) {
        driver.RunSeconds(5);
        EXPECT_FALSE(game.IsPlayingState()) << "the level started behind the guide";
        EXPECT_FALSE(FlowPrefs::HasShownGuideMoney());
        close();
        EXPECT_TRUE(FlowPrefs::HasShownGuideMoney());
    }
    RunUntilPlaying(game);
    EXPECT_EQ(game.CurLevel(), 1);
    // For {-1, false, false, true} the guide was asked for but could not open, so the flag stays
    // unset. A stored 1 stays set although nothing was asked.
    EXPECT_EQ(FlowPrefs::HasShownGuideMoney(), c.storedFlag == 1 || (c.asked && c.popupOpens));
}

INSTANTIATE_TEST_SUITE_P(Flags, GuideTest,
                         ::testing::Values(GuideCase{-1, false, true, true},
                                           GuideCase{0, false, true, true},
                                           GuideCase{1, false, true, false},
                                           GuideCase{-1, true, true, false},
                                           GuideCase{-1, false, false, true}),
                         [](const ::testing::TestParamInfo<GuideCase>& info) {
                             // Test names may hold no minus sign, so -1 becomes FlagAbsent; {-1,
                             // false, false, true} is named FlagAbsentPopupCannotOpen.
                             const GuideCase& c = info.param;
                             std::string name = c.storedFlag < 0
                                                    ? std::string("FlagAbsent")
                                                    : "Flag" + std::to_string(c.storedFlag);
                             if (c.sdkHidesGuide)
                                 name += "SdkHidesGuide";
                             if (!c.popupOpens)
                                 name += "PopupCannotOpen";
                             return name;
                         });

// Save throttle: each event happens at a run time; between events the score changes, so the
// save file tells which events saved.
struct SaveStep {
    // Counted from the start of the run, not from the previous step, so the times in a timeline
    // must increase.
    double at;  // run time, seconds
    enum Kind { Pause, FocusLost, Quit } kind;
    bool saves;
};

class SaveThrottleTest : public LevelTest,
                         public ::testing::WithParamInterface<std::vector<SaveStep>> {};

// Pause and focus loss share one throttle, while quit ignores it: a quit at 4.5 saves half a
// second after a pause did. A refused event does not restart the wait: after a save at 4.0 and a
// refusal at 5.0, the pause at 7.5 saves, 3.5 s after the save though only 2.5 s after the
// refusal. A pause at 2.9 is refused even with no earlier event.
TEST_P(SaveThrottleTest, ThrottledSavesNeedThreeSecondsBetweenThemAndQuitAlwaysSaves) {
    GameController& game = BootPlaying();
    int lastSavedScore = Saved().value("score", -1);
    ASSERT_EQ(lastSavedScore, 0);
    for (const SaveStep& step : GetParam()) {
        // The difference below is the time left to run, so it must be positive; a slow board entry
        // would otherwise shift the event.
        ASSERT_LT(Clock::Instance().RealTime(), step.at) << "the board entered too late";
        driver.RunSeconds(step.at - Clock::Instance().RealTime());
        game.OnAddScore(5);  // a new value for the next save to write
        switch (step.kind) {
            case SaveStep::Pause:
                Scene::Instance().NotifyPause(true);
                break;
            case SaveStep::FocusLost:
                Scene::Instance().NotifyFocus(false);
                break;
            case SaveStep::Quit:
                Scene::Instance().NotifyQuit();
                break;
        }
        const int saved = Saved().value("score", -1);
        if (step.saves) {
            EXPECT_EQ(saved, game.Score()) << "event at " << step.at << " did not save";
            // Moves on only when a save was expected, so after a refused event the file must still
            // hold the older score.
            lastSavedScore = saved;
        } else {
            EXPECT_EQ(saved, lastSavedScore) << "event at " << step.at << " saved";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Timelines, SaveThrottleTest,
                         ::testing::Values(std::vector<SaveStep>{{4.0, SaveStep::Pause, true},
                                                                 {6.0, SaveStep::Pause, false}},
                                           std::vector<SaveStep>{{4.0, SaveStep::Pause, true},
                                                                 {4.5, SaveStep::Quit, true}},
                                           std::vector<SaveStep>{{2.9, SaveStep::Pause, false},
                                                                 {3.5, SaveStep::Pause, true}},
                                           std::vector<SaveStep>{{4.0, SaveStep::FocusLost, true},
                                                                 {5.0, SaveStep::FocusLost, false},
                                                                 {7.5, SaveStep::Pause, true}}),
                         [](const ::testing::TestParamInfo<std::vector<SaveStep>>& info) {
                             // Joins the steps with underscores and gives times in tenths of a
                             // second, since a test name cannot hold a dot: a pause at 4.0 and a
                             // quit at 4.5 make Pause40ds_Quit45ds.
                             std::string name;
                             for (const SaveStep& step : info.param) {
                                 if (!name.empty())
                                     name += "_";
                                 name += (step.kind == SaveStep::Pause       ? "Pause"
                                          : step.kind == SaveStep::FocusLost ? "FocusLost"
                                                                             : "Quit") +
                                         std::to_string(static_cast<int>(step.at * 10)) + "ds";
                             }
                             return name;
                         });

TEST_F(LevelTest, PauseResumeAndFocusGainDoNotSave) {
    GameController& game = BootPlaying();
    // At 4.5 s the throttle would let a save through, as the timelines above show, so an unchanged
    // score of 0 means that these two events do not ask for one.
    driver.RunSeconds(4.5 - Clock::Instance().RealTime());
    game.OnAddScore(5);
    Scene::Instance().NotifyPause(false);
    Scene::Instance().NotifyFocus(true);
    EXPECT_EQ(Saved().value("score", -1), 0);
}

// Finds a ball with no matching neighbour, skipping empty cells (id 0). The pointer leads into the
// grid's own cells and is null when each ball has a match.
TileData* IsolatedBall(Grid& grid) {
    for (TileData& cell : grid.Tiles()) {
        if (cell.id != 0 && cell.CheckAround().empty())
            return &cell;
    }
    return nullptr;
}

// True while the hinted balls bounce: the board keeps its last hint list after a cancel, so the
// views tell whether the hint is showing.
bool HintBouncing(Grid& grid) {
    // Without this check an empty list would pass the loop below and count as bouncing.
    if (grid.HintList().empty())
        return false;
    for (TileData* cell : grid.HintList()) {
        auto* tile = dynamic_cast<Tile*>(cell->view);
        if (!tile || !tile->IsAnimating())
            return false;
    }
    return true;
}

TEST_F(LevelTest, HintComesFourSecondsAfterTheLastTapAndNeverBeforeTheFirst) {
    constexpr double kHintSeconds = 4.0;  // the documented idleness before a hint
    GameController& game = BootPlaying();
    Grid& grid = *game.GetGrid();
    // Well past the four seconds, so a wait that began at board entry rather than at the first tap
    // would show up here.
    driver.RunSeconds(10);
    EXPECT_TRUE(grid.HintList().empty()) << "a hint before the first tap";

    TileData* tapped = IsolatedBall(grid);
    ASSERT_NE(tapped, nullptr) << "the first layout has no lone ball to tap";
    GEvent::Send(Events::OnClickTile, tapped);
    // Checking 0.1 s before the limit and again at it pins the wait from both sides: no hint at
    // 3.9 s, a hint at 4.0 s.
    driver.RunSeconds(kHintSeconds - 0.1);
    EXPECT_FALSE(HintBouncing(grid));
    driver.RunSeconds(0.1);
    EXPECT_TRUE(HintBouncing(grid));
    driver.RunSeconds(10);
    EXPECT_TRUE(HintBouncing(grid)) << "the hint stopped on its own";

    // The next tap ends the bounce and restarts the wait.
    GEvent::Send(Events::OnClickTile, tapped);
    EXPECT_FALSE(HintBouncing(grid));
    driver.RunSeconds(kHintSeconds - 0.1);
    EXPECT_FALSE(HintBouncing(grid));
    driver.RunSeconds(0.1);
    EXPECT_TRUE(HintBouncing(grid));
}

// The largest group on the board and its size.
TileData* LargestGroup(Grid& grid, int& size) {
    // Searches from each ball in turn and keeps the first group of the greatest size, as ties do
    // not replace it. A board without balls gives null and size 0.
    TileData* best = nullptr;
    size = 0;
    for (TileData& cell : grid.Tiles()) {
        if (cell.id == 0)
            continue;
        // Clears the matches of the previous search so that the list's size counts this group
        // alone; the clear after the loop keeps the last search from reaching the tap that
        // follows.
        grid.ClearFindList();
        grid.FindMatchedTiles(cell);
        const int n = static_cast<int>(grid.FindList().size());
        if (n > size) {
            size = n;
            best = &cell;
        }
    }
    grid.ClearFindList();
    return best;
}

TEST_F(LevelTest, TapOnAGroupScoresItsTriangularNumberAndShowsIt) {
    GameController& game = BootPlaying();
    Grid& grid = *game.GetGrid();
    driver.RunSeconds(1);  // the entry fall has landed
    ASSERT_TRUE(grid.EnableClick());
    int n = 0;
    TileData* cell = LargestGroup(grid, n);
    ASSERT_GE(n, 2);
    GEvent::Send(Events::OnClickTile, cell);
    driver.RunSeconds(4);
    // The k-th ball is worth 5k, so a group of 3 scores 5 + 10 + 15 = 30, which is 5 * 3 * 4 / 2.
    EXPECT_EQ(game.Score(), 5 * n * (n + 1) / 2);
    Node* text = game.Window()->GetNode()->Find("root/info_row/score/txt_score");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<Text>()->GetText(), std::to_string(game.Score()));
    // Counting the zero ids as removed balls relies on a first layout without empty cells and on
    // no refill after the tap.
    int removed = 0;
    for (const auto& row : game.GetBoardIds()) {
        for (int id : row)
            removed += id == 0 ? 1 : 0;
    }
    EXPECT_EQ(removed, n);
}

TEST_F(LevelTest, FinishingStopsPlayAndMovesOnAfterTheWait) {
    GameController& game = BootPlaying();
    // A tap starts the hint wait, so the check below shows that finishing cancelled it and not
    // merely that none had begun.
    GEvent::Send(Events::OnClickTile, IsolatedBall(*game.GetGrid()));
    game.OnFinishLevel();
    EXPECT_FALSE(game.IsPlayingState());
    EXPECT_FALSE(game.IsHintWaiting());
    // Stops one frame short of 2.5 s, where the level must still be 1; the single frame after it
    // must bring level 2.
    driver.RunSeconds(2.5 - kFrameStep);
    EXPECT_EQ(game.CurLevel(), 1);
    driver.RunSeconds(kFrameStep);
    EXPECT_EQ(game.CurLevel(), 2);
    RunUntilPlaying(game);
}

}  // namespace
}  // namespace bb::flow_test
