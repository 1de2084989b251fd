// The board's sequences on the headless frame loop: level entry, taps, the merge frame by
// frame, scoring, the label pool and the endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "board_fakes.h"
#include "framework/core/event_bus.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/sprite.h"

namespace bb {
namespace {

using test::Dump;
using test::Load;
using test::Picture;

// A board with recording views, a recording label template and sound, entered with a
// picture and run until taps open.
class MergeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        grid.Init(views.Factory(), std::make_unique<test::RecordingScoreView>(&labels),
                  kScoreAnchor);
        grid.SetSound(&sound);
        grid.OnAddScore = [this](int score) { scores.push_back(score); };
        grid.OnFinishLevel = [this] { ++finished; };
        GEvent::Bind(Events::OnShowMergeInfo, MergeInfoHandler());
    }

    void TearDown() override { GEvent::Release(Events::OnShowMergeInfo, MergeInfoHandler()); }

    EventHandler MergeInfoHandler() {
        return EventHandler(this, "count", [this](const std::any&) { ++mergeInfos; });
    }

    void Enter(const Picture& picture) {
        grid.InitTiles(test::ToTable(picture), {});
        driver.RunFrames(kEntryFrames);
    }

    void Tap(int x, int y) { GEvent::Send(Events::OnClickTile, grid.Find(x, y)); }

    int EmptyCount() {
        return static_cast<int>(std::count_if(grid.Tiles().begin(), grid.Tiles().end(),
                                              [](const TileData& c) { return c.IsDisabled(); }));
    }

    static constexpr Vec3 kScoreAnchor{10.0f, 900.0f, 0.0f};
    // 0.68 s for the last ball's entry plus 0.1 s, at 1/60 s per frame.
    static constexpr int kEntryFrames = 47;

    Grid grid;
    test::RecordingViews views;
    test::RecordingSound sound;
    HeadlessDriver driver;
    test::RecordingScoreView::Registry labels;
    std::vector<int> scores;
    int finished = 0;
    int mergeInfos = 0;
};

// Diagonal stripes of four colours (no two neighbours alike) with a plus of colour 5 around
// cell (5, 5).
Picture MakePlus() {
    Picture rows(10, std::string(10, '.'));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            rows[y][x] = static_cast<char>('1' + (x + y) % 4);
    }
    for (TilePos p : {TilePos{5, 5}, TilePos{4, 5}, TilePos{5, 4}, TilePos{6, 5}, TilePos{5, 6}}) {
        rows[p.y][p.x] = '5';
    }
    return rows;
}

const Picture kPlus = MakePlus();

TEST_F(MergeFixture, LevelTableValueLandsAtColumnRow) {
    Picture picture(10, "..........");
    picture[2] = "......7...";  // row 2, column 6
    picture[9] = "33........";
    grid.InitTiles(test::ToTable(picture), {});
    EXPECT_EQ(grid.Find(6, 2)->id, 7);
    EXPECT_EQ(grid.Find(2, 6)->id, 0);
    EXPECT_EQ(grid.ActiveList().size(), 100u);
    EXPECT_TRUE(views.At(6, 2).active);
    EXPECT_FLOAT_EQ(views.At(6, 2).enterDelays.at(0), 0.08f);
    EXPECT_FLOAT_EQ(views.At(9, 9).enterDelays.at(0), 0.18f);
    // Taps open once the last entry (0.68 s) and 0.1 s have passed and a move exists.
    driver.RunFrames(kEntryFrames - 1);
    EXPECT_FALSE(grid.EnableClick());
    driver.RunFrames(1);
    EXPECT_TRUE(grid.EnableClick());
}

TEST_F(MergeFixture, SmallTableKeepsTheCellsOutsideIt) {
    Enter(Picture(10, "5555555555"));
    grid.InitTiles({{1, 2, 3}, {2, 3, 1, 9}}, {});
    EXPECT_EQ(Dump(grid)[0], "1235555555");
    EXPECT_EQ(Dump(grid)[1], "2315555555");  // beyond the first row's length: ignored
    EXPECT_EQ(Dump(grid)[2], "5555555555");
    EXPECT_EQ(grid.ActiveList().size(), 6u);

    // A short row or a negative id is a broken table: one error line, those cells empty.
    log::Capture capture;
    grid.InitTiles({{1, 2, 3}, {4}, {-2, 1, 1}}, {});
    EXPECT_EQ(Dump(grid)[1], "4..5555555");
    EXPECT_EQ(Dump(grid)[2], ".115555555");
    EXPECT_EQ(capture.CountContaining("Level table"), 1u);
}

TEST_F(MergeFixture, EntryHandsTheSpriteSetToEveryView) {
    const TileSpriteSet sprites = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
    grid.InitTiles(test::ToTable(kPlus), sprites);
    EXPECT_EQ(grid.TileIcons(), sprites);
    EXPECT_EQ(views.At(0, 0).icons, sprites);
    EXPECT_EQ(views.At(9, 9).icons, sprites);
    EXPECT_EQ(views.At(5, 5).icon, 4);  // colour 5 shows sprite 4
}

TEST_F(MergeFixture, TapWithoutSameColouredNeighbourChangesNothing) {
    Enter(kPlus);
    log::Capture capture;
    Tap(0, 0);
    driver.RunFrames(30);
    EXPECT_TRUE(capture.Contains("Not enough tile matched......"));
    EXPECT_EQ(Dump(grid), kPlus);
    EXPECT_TRUE(grid.EnableClick());
    EXPECT_EQ(mergeInfos, 0);
    EXPECT_TRUE(scores.empty());
    EXPECT_TRUE(sound.plays.empty());
    EXPECT_EQ(views.At(0, 0).nudges, 1) << "the lone ball answers the tap";
    int others = 0;
    for (int i = 1; i < Const::GRID_COUNT; ++i)
        others += views.byIndex[static_cast<unsigned>(i)]->nudges;
    EXPECT_EQ(others, 0);
}

TEST_F(MergeFixture, OnlyALoneBallWobblesAndOnlyWhileTapsAreTaken) {
    Enter(kPlus);
    // An empty cell and a ball of a group do not wobble.
    grid.Find(9, 9)->SetDisable();
    Tap(9, 9);
    EXPECT_EQ(views.At(9, 9).nudges, 0);
    Tap(0, 0);
    Tap(0, 0);
    EXPECT_EQ(views.At(0, 0).nudges, 2);
    Tap(5, 5);  // the plus merges and the board is busy
    EXPECT_EQ(views.At(5, 5).nudges, 0);
    Tap(0, 0);
    EXPECT_EQ(views.At(0, 0).nudges, 2) << "a busy board ignores the tap altogether";
}

TEST_F(MergeFixture, RemovesOneBallPerFrameInRemovalOrder) {
    Enter(kPlus);
    Tap(5, 5);
    EXPECT_FALSE(grid.EnableClick());
    // Tapped ball first, then left, above, right, below: one per frame.
    const TilePos order[] = {{5, 5}, {4, 5}, {5, 4}, {6, 5}, {5, 6}};
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(grid.Find(order[k].x, order[k].y)->IsDisabled(), k <= frame) << k;
        }
        EXPECT_EQ(EmptyCount(), frame + 1);
        EXPECT_EQ(views.At(order[frame].x, order[frame].y).sparkles, 1);
        if (frame < 4)
            driver.RunFrames(1);
    }
    EXPECT_EQ(mergeInfos, 0);
    driver.RunFrames(1);
    EXPECT_EQ(mergeInfos, 1);
    // 5 balls at 1/60 s each are covered by two sounds 0.06 s apart.
    ASSERT_EQ(sound.plays.size(), 2u);
    EXPECT_EQ(sound.plays[0].name, "fx_merge");
    EXPECT_FLOAT_EQ(sound.plays[0].delay, 0.0f);
    EXPECT_FLOAT_EQ(sound.plays[1].delay, 0.06f);
    EXPECT_FLOAT_EQ(sound.plays[1].pitch, 1.0f);
}

TEST_F(MergeFixture, TapDuringInputRemovesTheSecondBallAtTheEndOfThatFrame) {
    Enter(kPlus);
    // A real press arrives in the Input phase; the removal waits for the end of each frame.
    bool tapped = false;
    const int hook = FrameLoop::Instance().AddPhaseHook(Phase::Input, [&] {
        if (!tapped)
            Tap(5, 5);
        tapped = true;
    });
    int removedAfterFrame[4] = {};
    for (int& removed : removedAfterFrame) {
        driver.RunFrames(1);
        removed = EmptyCount();
    }
    FrameLoop::Instance().RemovePhaseHook(hook);
    EXPECT_EQ(std::vector<int>(std::begin(removedAfterFrame), std::end(removedAfterFrame)),
              (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(MergeFixture, GroupTotals) {
    struct Case {
        const char* bottomRow;
        int tapX;
        std::vector<int> amounts;
        int total;
    };
    const Case cases[] = {
        {"1123456789", 0, {5, 10}, 15},
        {"2111345678", 2, {5, 10, 15}, 30},
        {"1111111111", 4, {5, 10, 15, 20, 25, 30, 35, 40, 45, 50}, 275},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottomRow);
        Picture picture(10, "..........");
        picture[8] = "2323232323";
        picture[9] = c.bottomRow;
        scores.clear();
        Enter(picture);
        ASSERT_TRUE(grid.EnableClick());
        Tap(c.tapX, 9);
        driver.RunSeconds(1.5);
        std::vector<int> got = scores;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.amounts);
        EXPECT_EQ(std::accumulate(scores.begin(), scores.end(), 0), c.total);
    }
}

TEST_F(MergeFixture, LabelPopsInThenFlies) {
    struct Case {
        int index;
        int lastStillFrame;  // before the pop-in time
        int firstMovedFrame;
        int notLandedFrame;  // before pop-in + flight time
        int landedFrame;
    };
    // Pop-in 0.6 s at index 8, 0.19 s at index 9, then 0.2 s of flight; 1/60 s frames.
    const Case cases[] = {{8, 35, 37, 47, 48}, {9, 11, 12, 23, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        scores.clear();
        const Vec3 start = views.At(3, 3).Position();
        grid.AddScoreItem(c.index, *grid.Find(3, 3), kScoreAnchor);
        ASSERT_EQ(test::Shown(labels).size(), 1u);
        test::RecordingScoreView& label = *test::Shown(labels)[0];
        EXPECT_EQ(label.text, std::to_string(5 * c.index + 5));
        EXPECT_EQ(label.position, start);
        EXPECT_FLOAT_EQ(label.scale, 0.0f);
        EXPECT_EQ(grid.ScorePoolSize(), 30);
        for (int frame = 1; frame <= c.landedFrame; ++frame) {
            driver.RunFrames(1);
            if (frame == c.lastStillFrame) {
                EXPECT_EQ(label.position, start);
                EXPECT_GT(label.scale, 0.5f);
            }
            if (frame == c.firstMovedFrame) {
                EXPECT_NE(label.position, start);
                EXPECT_FLOAT_EQ(label.scale, 1.0f);
            }
            if (frame == c.notLandedFrame) {
                EXPECT_TRUE(scores.empty());
            }
        }
        EXPECT_EQ(scores, std::vector<int>{5 * c.index + 5});
        EXPECT_EQ(label.position, kScoreAnchor);
        EXPECT_FALSE(label.active);
        EXPECT_EQ(grid.ScorePoolSize(), 31);
    }
}

TEST_F(MergeFixture, PoolRunsDryAtFortyAndKeepsThemAll) {
    EXPECT_EQ(labels.size(), 31u);  // the template and 30 clones
    EXPECT_EQ(grid.ScorePoolSize(), 31);
    for (int i = 0; i < 40; ++i)
        grid.AddScoreItem(i, *grid.Find(i % 10, i / 10), kScoreAnchor);
    EXPECT_EQ(grid.ScorePoolSize(), 0);
    EXPECT_EQ(labels.size(), 40u);
    driver.RunSeconds(1.0);
    EXPECT_EQ(scores.size(), 40u);
    EXPECT_EQ(grid.ScorePoolSize(), 40);
    // A second wave of 40 is served from the pool alone.
    for (int i = 0; i < 40; ++i)
        grid.AddScoreItem(i, *grid.Find(i % 10, i / 10), kScoreAnchor);
    EXPECT_EQ(labels.size(), 40u);
    driver.RunSeconds(1.0);
    EXPECT_EQ(grid.ScorePoolSize(), 40);
    EXPECT_EQ(std::accumulate(scores.begin(), scores.end(), 0), 2 * 5 * 40 * 41 / 2);
}

TEST_F(MergeFixture, ColumnRangeAtTheEdges) {
    struct Case {
        const char* name;
        Picture before;
        int tapX;
        Picture after;
    };
    const Case cases[] = {
        // Drops columns 0..5 (column 6 keeps its floating ball) and shifts from column 0
        // (empty column 2 closes).
        {"left edge",
         {"", "", "", ".....23...", "", "", "", "", "45........", "11.78....."},
         0,
         {"", "", "", ".....3....", "", "", "", "", "", "45782....."}},
        // Drops columns 4..9 (column 3 keeps its floating ball) and shifts from column 4
        // (empty column 1 stays, empty column 5 closes).
        {"right edge",
         {"", "", "", "...32.....", "", "", "", "", "........45", "6.7...8911"},
         9,
         {"", "", "", "...3......", "", "", "", "", "", "6.7.28945."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture before = c.before;
        Picture after = c.after;
        for (auto& row : before)
            row.resize(10, '.');
        for (auto& row : after)
            row.resize(10, '.');
        Enter(before);
        ASSERT_TRUE(grid.EnableClick());
        Tap(c.tapX, 9);
        driver.RunSeconds(1.0);
        EXPECT_EQ(Dump(grid), after);
    }
}

TEST_F(MergeFixture, TapsAreIgnoredWhileAMergeRuns) {
    Picture picture = kPlus;
    picture[0][0] = '6';  // a second group at the top-left
    picture[0][1] = '6';
    Enter(picture);
    Tap(5, 5);
    for (int frame = 0; frame < 40 && !grid.EnableClick(); ++frame) {
        Tap(0, 0);
        EXPECT_EQ(grid.Find(0, 0)->id, 6) << frame;
        driver.RunFrames(1);
    }
    ASSERT_TRUE(grid.EnableClick());
    EXPECT_EQ(mergeInfos, 1);
    Tap(0, 0);
    EXPECT_EQ(grid.Find(0, 0)->id, 0);
    driver.RunSeconds(1.0);
    EXPECT_EQ(mergeInfos, 2);
}

TEST_F(MergeFixture, EmptiedBoardFinishesAfterOneSecond) {
    Picture picture(10, "..........");
    picture[9] = "22........";
    Enter(picture);
    Tap(1, 9);
    // Removal (frames 0-1), merge event (2), no fall (3), no shift (4), the check finds the
    // board empty and the level ends 1 s later (frame 64).
    driver.RunFrames(63);
    EXPECT_EQ(finished, 0);
    driver.RunFrames(1);
    EXPECT_EQ(finished, 1);
    driver.RunSeconds(5.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(grid.EnableClick());
}

TEST_F(MergeFixture, NoMoveLeftFlashesThenFinishes) {
    Picture picture(10, "..........");
    picture[9] = "3.22......";
    Enter(picture);
    Tap(2, 9);
    // Removal (frames 0-1), merge event (2), no fall (3), no shift (4), then the check: one
    // ball left flashes for 1.5 s, and 1 s later the level ends (frame 4 + 90 + 60).
    driver.RunFrames(4);
    EXPECT_EQ(views.At(0, 9).flashes, std::vector<float>{1.5f});
    driver.RunFrames(149);
    EXPECT_EQ(finished, 0);
    driver.RunFrames(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(MergeFixture, NewLevelStopsTheRunningMerge) {
    Picture first(10, "..........");
    first[9] = "1111111111";
    Enter(first);
    Tap(0, 9);
    driver.RunFrames(3);
    grid.InitTiles(test::ToTable(Picture(10, "4545454545")), {});
    driver.RunSeconds(2.0);
    EXPECT_EQ(Dump(grid), Picture(10, "4545454545"));
    EXPECT_EQ(mergeInfos, 0);
}

}  // namespace
}  // namespace bb
