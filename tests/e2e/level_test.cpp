// A level from the player's side: taps, scores, the board's rules, the save file, the end of
// a level and the next one.
#include "game_fixture.h"
#include "platform/storage/prefs.h"

using namespace bb::e2e;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

std::string TapCommand(Cell c) {
    return "tap " + std::to_string(c.x) + " " + std::to_string(c.y);
}

Cell SingleBall(const BoardIds& board) {
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (board[y][x] != 0 && bb::automation::GroupAt(board, {x, y}).size() == 1)
                return {x, y};
        }
    }
    return {-1, -1};
}

}  // namespace

TEST_F(GameFixture, TapsScoreTheirGroupAndTheBoardFallsAndClosesLeft) {
    Boot();
    PlayUntilTappable();
    BoardIds board = Board();
    int expected = 0;
    EXPECT_EQ(State()["score"], 0);
    // The largest group, then whatever pair or group comes first, then a lone ball, which
    // must change nothing.
    for (int step = 0; step < 3; ++step) {
        const auto moves = Moves(board);
        ASSERT_FALSE(moves.empty());
        Cell tap = step == 0 ? bb::automation::LargestGroup(board).front() : moves.front();
        if (step == 2)
            tap = SingleBall(board);
        ASSERT_GE(tap.x, 0) << "no lone ball on this board";
        const int n = static_cast<int>(bb::automation::GroupAt(board, tap).size());
        Must(TapCommand(tap));
        Settle();
        if (n >= 2)
            expected += GroupScore(n);
        board = AfterTap(board, tap);
        const Json s = State();
        EXPECT_EQ(s["score"], expected) << "step " << step << ", group of " << n;
        EXPECT_EQ(Board(), board) << "step " << step;
        EXPECT_TRUE(s["playing"].get<bool>());
    }
}

TEST_F(GameFixture, BoardEntrySavesTheLevelAndGoal) {
    Boot();
    PlayUntilTappable();
    const Json s = State();
    const int goal = s["goal"].get<int>();
    EXPECT_GE(goal, 4000);
    EXPECT_LT(goal, 8000);
    const Json record = SavedRecord();
    ASSERT_TRUE(record.is_object()) << "no save file after the board entry";
    EXPECT_EQ(record["level"], 1);
    EXPECT_EQ(record["score"], 0);
    EXPECT_EQ(record["goalScore"], goal);

    // Taps do not save; the next save (here the quit) carries the score.
    const int n = TapHintGroup();
    Settle();
    EXPECT_EQ(SavedRecord()["score"], 0);
    Must("quit");
    EXPECT_EQ(SavedRecord()["score"], GroupScore(n));
    EXPECT_EQ(SavedRecord()["goalScore"], goal);
}

TEST_F(GameFixture, LevelsEndByTheNoMovePathAndByClearingAndMoveOn) {
    struct Case {
        const char* label;
        Aim aim;
    };
    Boot();
    PlayUntilTappable();
    for (const Case c : {Case{"board cleared", Aim::Clear}, Case{"no move left", Aim::Leave}}) {
        const Json start = State();
        const int level = start["level"].get<int>();
        const Plan plan = SearchPlan(Board(), 200, c.aim);
        ASSERT_EQ(plan.ballsLeft == 0, c.aim == Aim::Clear)
            << c.label << ": no such plan for this board";
        const int score = PlayLevelToEnd(plan.taps);
        EXPECT_EQ(score, plan.score) << c.label;
        EXPECT_EQ(bb::e2e::BallCount(Board()), plan.ballsLeft) << c.label;

        // The finishing routine: 2.5 s after the end, the next level starts with a new goal.
        EXPECT_EQ(State()["playing"], false);
        logLines.clear();
        const double ended = State()["time"].get<double>() - 1;  // PlayLevelToEnd waited 1 s
        // The next level starts (before its banner) on the first frame 2.5 s after the end.
        const std::string startLine = "开始关卡: " + std::to_string(level + 1);
        double started = -1;
        for (int frame = 0; frame < 240 && started < 0; ++frame) {
            Must("frames 1");
            if (LogCount(startLine) > 0)
                started = State()["time"].get<double>();
        }
        ASSERT_GE(started, 0) << c.label << ": the next level did not start";
        EXPECT_GE(started - levelEndedAt, 2.5 - 1e-6) << c.label;
        EXPECT_LE(started - levelEndedAt, 2.5 + kFrameSeconds + 1e-6) << c.label;
        Must("until playing 30");
        const Json next = State();
        EXPECT_EQ(next["level"], level + 1) << c.label;
        EXPECT_EQ(next["score"], 0) << c.label;
        EXPECT_EQ(LogCount("OnFinishLevel -> Next Level：" + std::to_string(level + 1)), 1);
        EXPECT_EQ(LogCount("开始关卡: " + std::to_string(level + 1)), 1);
        EXPECT_GE(next["time"].get<double>() - ended, 2.5) << c.label;
        EXPECT_EQ(SavedRecord()["level"], level + 1);
        PlayUntilTappable();
    }
}

// Forty levels of hint play, each tap checked against the board model: the board after every
// merge, each level's score, and the level number moving on by one.
TEST_F(GameFixture, BoardModelAgreesOverFortyLevels) {
    bb::storage::Prefs::Instance().SetInt("has_show_guide_money", 1);
    Boot(11);
    for (int played = 0; played < 40; ++played) {
        PlayUntilTappable();
        const int level = State()["level"].get<int>();
        BoardIds board = Board();
        int expected = 0;
        for (int taps = 0; State()["playing"].get<bool>(); ++taps) {
            ASSERT_LT(taps, 100) << "level " << level;
            const auto group = bb::automation::LargestGroup(board);
            ASSERT_FALSE(group.empty()) << "level " << level << " in play without a move";
            Must(TapCommand(group.front()));
            expected += GroupScore(static_cast<int>(group.size()));
            board = AfterTap(board, group.front());
            Settle(0);
            ASSERT_EQ(Board(), board) << "level " << level << ", tap " << taps;
        }
        EXPECT_TRUE(Moves(board).empty()) << "level " << level << " ended with a move left";
        Must("seconds 1");
        EXPECT_EQ(State()["score"], expected) << "level " << level;
        Must("until playing 30");
        EXPECT_EQ(State()["level"], level + 1);
    }
}
