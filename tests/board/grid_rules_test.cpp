// The board's rules on the cell model alone: no views unless a test attaches recorders.
#include <gtest/gtest.h>

#include <algorithm>

#include "board_fakes.h"
#include "platform/log/log.h"

namespace bb {
namespace {

using test::Dump;
using test::Load;
using test::Names;
using test::Picture;

// Ten rows of ten dots, the full size that Dump is compared at, so it stands for a board without
// balls.
const Picture kEmpty(10, "..........");

// Three corners and one inner cell are checked. Keys put the column first, and centres step 102
// per cell from (-459, 459) with y pointing up: (3, 7) gives -459 + 3 * 102 = -153 and 459 - 7 *
// 102 = -255.
TEST(GridCells, KeysNeighboursAndCentres) {
    Grid grid;
    struct Case {
        int x, y;
        const char* key;
        bool left, up, right, down;
        float cx, cy;
    };
    const Case cases[] = {
        {0, 0, "t_0_0", false, false, true, true, -459, 459},
        {3, 7, "t_3_7", true, true, true, true, -153, -255},
        {9, 9, "t_9_9", true, true, false, false, 459, -459},
        {9, 0, "t_9_0", true, false, false, true, 459, 459},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TileData* cell = grid.Find(c.x, c.y);
        // Ends the test on a missing cell, because the lines below dereference it.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->name, c.key);
        EXPECT_EQ(grid.Find(c.key), cell);
        EXPECT_EQ(cell->left != nullptr, c.left);
        EXPECT_EQ(cell->up != nullptr, c.up);
        EXPECT_EQ(cell->right != nullptr, c.right);
        EXPECT_EQ(cell->down != nullptr, c.down);
        // Links must agree in both directions: one step left and one step right have to end on the
        // same cell.
        if (cell->left != nullptr) {
            EXPECT_EQ(cell->left->right, cell);
        }
        if (cell->up != nullptr) {
            EXPECT_EQ(cell->up->down, cell);
        }
        EXPECT_EQ(Grid::GetTileCenter(c.x, c.y), (Vec2{c.cx, c.cy}));
    }
    // One step off the board gives null, never a wrapped cell. With a bare y * 10 + x index, (10,
    // 3) would land on (0, 4).
    EXPECT_EQ(grid.Find(-1, 0), nullptr);
    EXPECT_EQ(grid.Find(10, 3), nullptr);
    EXPECT_EQ(grid.Find(2, 10), nullptr);
    EXPECT_EQ(grid.Find("t_10_0"), nullptr);
    // Row by row from the top-left.
    EXPECT_EQ(grid.Tiles()[0].name, "t_0_0");
    EXPECT_EQ(grid.Tiles()[1].name, "t_1_0");
    EXPECT_EQ(grid.Tiles()[10].name, "t_0_1");
}

TEST(TileDataRules, CheckAroundIsLeftUpRightDown) {
    Grid grid;
    Load(grid, {
                   "..........",
                   "..2.......",
                   ".222......",
                   "..2.......",
               });
    // The centre holds colour 2 and -1 asks for the cell's own colour, so all four neighbours
    // match and only their order is under test. The group search depends on that order.
    const TileData::Around around = grid.Find(2, 2)->CheckAround(-1);
    EXPECT_EQ(Names({around.begin(), around.end()}),
              (std::vector<std::string>{"t_1_2", "t_2_1", "t_3_2", "t_2_3"}));
    // An explicit id looks for that colour; the border cell skips absent neighbours.
    const TileData::Around empties = grid.Find(0, 0)->CheckAround(0);
    EXPECT_EQ(Names({empties.begin(), empties.end()}),
              (std::vector<std::string>{"t_1_0", "t_0_1"}));
    EXPECT_TRUE(grid.Find(2, 1)->CheckAround(7).empty());
}

TEST(TileDataRules, SetIdAndExchangeDriveTheView) {
    Grid grid;
    test::RecordingViews views;
    grid.Init(views.Factory(), nullptr, {});
    // A view belongs to its cell, not to the ball: Exchange swaps ids, so a is still the view of
    // (1, 1) after it.
    test::RecordingTileView& a = views.At(1, 1);
    test::RecordingTileView& b = views.At(2, 1);
    EXPECT_FALSE(a.active);  // hidden when built
    EXPECT_EQ(a.pos, (Vec2{-357, 357}));

    grid.Find(1, 1)->SetID(3);
    EXPECT_TRUE(a.active);
    // Icons count from 0 and ids from 1, so id 3 shows icon 2 and the empty id 0 ends up as -1.
    EXPECT_EQ(a.icon, 2);
    EXPECT_EQ(a.infoUpdates, 1);

    TileData::Exchange(*grid.Find(1, 1), *grid.Find(2, 1));
    EXPECT_EQ(grid.Find(1, 1)->id, 0);
    EXPECT_EQ(grid.Find(2, 1)->id, 3);
    EXPECT_EQ(a.icon, -1);  // hidden icon
    EXPECT_EQ(b.icon, 2);
}

// The keys fit 100 per step of row-plus-column distance from b, plus a small term for the side:
// left -2, up -1, right +1, down +2. For (4, 4) that is 200 - 2 - 1 = 197, and for (9, 9) it is
// 800 + 1 + 2 = 803. Nearer cells therefore sort first, while (6, 4) and (4, 6) tie at 200.
TEST(GridRules, RemovalOrderKeys) {
    Grid grid;
    const TileData& b = *grid.Find(5, 5);
    struct Case {
        int x, y, key;
    };
    const Case cases[] = {
        {5, 5, 0},   {4, 5, 98},  {5, 4, 99},  {6, 5, 101}, {5, 6, 102}, {4, 4, 197}, {6, 4, 200},
        {4, 6, 200}, {6, 6, 203}, {3, 5, 198}, {5, 7, 202}, {0, 0, 997}, {9, 9, 803},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(Grid::GetSortOrder(*grid.Find(c.x, c.y), b), c.key);
    }
}

// The ball at (3, 0) shares a row with the start but is cut off by a hole, so it is reached last,
// round through the third row. The lone 3 shows that a group may be a single cell.
TEST(GridRules, GroupSearchFindsTheConnectedColourOnly) {
    Grid grid;
    Load(grid, {
                   "11.1......",
                   "1221......",
                   "1111......",
                   "..........",
                   "....3.....",
               });
    // Clearing is the caller's job. Results pile up in the list, and a cell already in it is not
    // added again.
    grid.ClearFindList();
    grid.FindMatchedTiles(*grid.Find(0, 0));
    // Depth first: left, up, right, down at every step.
    EXPECT_EQ(Names(grid.FindList()),
              (std::vector<std::string>{"t_0_0", "t_1_0", "t_0_1", "t_0_2", "t_1_2", "t_2_2",
                                        "t_3_2", "t_3_1", "t_3_0"}));
    grid.ClearFindList();
    grid.FindMatchedTiles(*grid.Find(4, 4));
    EXPECT_EQ(Names(grid.FindList()), (std::vector<std::string>{"t_4_4"}));
    // Searching again without clearing adds nothing.
    grid.FindMatchedTiles(*grid.Find(4, 4));
    EXPECT_EQ(grid.FindList().size(), 1u);
}

// On a full board of one colour nearly every cell can be reached along many paths, which makes
// this the hardest case for the check on cells already found.
TEST(GridRules, FullSingleColourBoardIsOneGroup) {
    Grid grid;
    Load(grid, Picture(10, "7777777777"));
    grid.ClearFindList();
    grid.FindMatchedTiles(*grid.Find(4, 6));
    std::vector<TileData*> found = grid.FindList();
    EXPECT_EQ(found.size(), 100u);
    // Sorting by address puts equal pointers side by side, so adjacent_find reaching the end means
    // there are no duplicates. With a size of 100 that covers the whole board.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
}

TEST(GridRules, FallPacksColumnsInOrder) {
    struct Case {
        const char* name;
        Picture before;
        int xmin, xmax;
        Picture after;
        float time;
    };
    const Case cases[] = {
        {"rows 5 and 6 over two holes",
         {"..", "..", "..", "..", "..", ".1", ".2", "..", "..", ".3"},
         1,
         1,
         {"..", "..", "..", "..", "..", "..", "..", ".1", ".2", ".3"},
         0.3f},
        {"two balls over a single hole",
         {"..", "..", "..", "..", "..", "..", "..", ".1", ".2", ".."},
         1,
         1,
         {"..", "..", "..", "..", "..", "..", "..", "..", ".1", ".2"},
         0.3f},
        {"packed column does not move",
         {"..", "..", "..", "..", "..", "..", "..", ".1", ".2", ".3"},
         0,
         9,
         {"..", "..", "..", "..", "..", "..", "..", ".1", ".2", ".3"},
         0.0f},
        {"column outside the range stays",
         {"1.", "..", "..", "..", "..", "..", "..", "..", "..", ".."},
         1,
         9,
         {"1.", "..", "..", "..", "..", "..", "..", "..", "..", ".."},
         0.0f},
        {"every hole counts",
         {"1.", "..", "2.", "..", "..", "3.", "..", "4.", "..", ".."},
         0,
         0,
         {"..", "..", "..", "..", "..", "..", "1.", "2.", "3.", "4."},
         0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        Load(grid, c.before);
        EXPECT_FLOAT_EQ(grid.TryDropTiles(c.xmin, c.xmax), c.time);
        Picture expected = c.after;
        // The pictures spell out only the first columns, whereas Dump returns rows of ten.
        for (auto& row : expected)
            row.resize(10, '.');
        EXPECT_EQ(Dump(grid), expected);
        // No pending move may be left on a cell after the fall, or a later pass would start from
        // stale offsets.
        for (const TileData& cell : grid.Tiles())
            EXPECT_EQ(cell.MovePos(), (TilePos{cell.x, cell.y}));
    }
}

// The ids have already moved when the glide starts, so it is the destination's view that plays it.
// Both balls drop two rows, from 5 to 7 and from 6 to 8, hence the offset 2 * 102 = 204.
TEST(GridRules, FallGlidesEachBallFromItsOldCell) {
    Grid grid;
    test::RecordingViews views;
    grid.Init(views.Factory(), nullptr, {});
    Load(grid, {"..", "..", "..", "..", "..", ".1", ".2", "..", "..", ".3"});
    grid.TryDropTiles(1, 1);
    // Each destination view starts displaced up by its fall (y up) and eases out-back.
    for (int y : {7, 8}) {
        ASSERT_EQ(views.At(1, y).glides.size(), 1u);
        const auto& glide = views.At(1, y).glides[0];
        EXPECT_FLOAT_EQ(glide.tx, 0.0f);
        EXPECT_FLOAT_EQ(glide.ty, 204.0f);
        EXPECT_FLOAT_EQ(glide.time, 0.3f);
        EXPECT_EQ(glide.ease, Ease::OutBack);
    }
    // The ball in row 9 was already at rest, so its view gets no glide, and the vacated cell below
    // shows its hidden icon.
    EXPECT_TRUE(views.At(1, 9).glides.empty());
    EXPECT_EQ(views.At(1, 5).icon, -1);
}

// Only columns with no ball at all are closed, and balls keep their row while moving left. With
// xmin 3, "1.2.3" becomes "1.23.": the gap at column 3 closes and the one at column 1 stays.
TEST(GridRules, LeftShiftClosesEmptyColumns) {
    struct Case {
        const char* name;
        Picture before;
        int xmin;
        Picture after;
        float time;
    };
    const Case cases[] = {
        {"alternating columns", {"1.2.3"}, 0, {"123.."}, 0.15f},
        {"nothing to close", {"123"}, 0, {"123"}, 0.0f},
        {"a gap left of xmin stays", {"1.2.3"}, 3, {"1.23."}, 0.15f},
        {"whole columns move", {"..1", "..2", "..3"}, 0, {"1..", "2..", "3.."}, 0.15f},
        {"ragged columns", {"1..2", "1..22", "1..222"}, 0, {"12", "122", "1222"}, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        Picture before = c.before;
        // Copies are needed because the cases are const and both pictures get padded. Their height
        // must not exceed ten, since 10 - size() is unsigned and would wrap.
        Picture after = c.after;
        // Stand the pictures on the bottom rows, as after a fall.
        before.insert(before.begin(), 10 - before.size(), "");
        after.insert(after.begin(), 10 - after.size(), "");
        for (auto& row : after)
            row.resize(10, '.');
        Load(grid, before);
        EXPECT_FLOAT_EQ(grid.TryLookupLeft(c.xmin), c.time);
        EXPECT_EQ(Dump(grid), after);
    }
}

// Ball 2 moves from column 2 to 1 and ball 3 from column 4 to 2. The log names the source cell
// with a negative shift, while the glide offset is positive because the destination's view starts
// on the right: 102 and 204.
TEST(GridRules, LeftShiftGlidesAndLogsEachBall) {
    Grid grid;
    test::RecordingViews views;
    grid.Init(views.Factory(), nullptr, {});
    Load(grid, {"", "", "", "", "", "", "", "", "", "1.2.3"});
    log::Capture capture;
    grid.TryLookupLeft(0);
    EXPECT_TRUE(capture.Contains("Left>>>t_2_9 -> -1"));
    EXPECT_TRUE(capture.Contains("Left>>>t_4_9 -> -2"));
    ASSERT_EQ(views.At(2, 9).glides.size(), 1u);
    EXPECT_FLOAT_EQ(views.At(2, 9).glides[0].tx, 204.0f);
    EXPECT_FLOAT_EQ(views.At(2, 9).glides[0].time, 0.15f);
    EXPECT_EQ(views.At(2, 9).glides[0].ease, Ease::Linear);
    EXPECT_FLOAT_EQ(views.At(1, 9).glides.at(0).tx, 102.0f);
}

// A ball in the bottom row is told to move one further down, to (3, 10), which does not exist. The
// move has to be dropped with the ball's id intact.
TEST(GridRules, MoveWithoutDestinationIsLoggedAndSkipped) {
    Grid grid;
    Load(grid, {"", "", "", "", "", "", "", "", "", "...5"});
    TileData& cell = *grid.Find(3, 9);
    // Set by hand, because a fall would not produce a move off the board.
    cell.moveY = 1;
    log::Capture capture;
    grid.OnTileMove(cell, 0.3f, Ease::OutBack);
    EXPECT_TRUE(capture.Contains("<color=red>Find DEST in pos (3, 9) -> (0,1) is Failed</color>"));
    EXPECT_EQ(cell.id, 5);
}

// The game goes on while two touching balls share a colour. The pair in column 9 has no right
// neighbour and is joined only vertically, so a check that looked just to the right would miss it.
// The active list ends up holding the balls that remain, even when no move is left.
TEST(GridRules, ResultCheck) {
    struct Case {
        const char* name;
        Picture board;
        int result;
        std::size_t remain;
    };
    const Case cases[] = {
        {"empty board", kEmpty, Grid::RESULT_FINISH, 0},
        {"single ball", {"", "", "", "", "", "", "", "", "", "....4"}, Grid::RESULT_NOMOVE, 1},
        {"checkerboard",
         {"1212121212", "2121212121", "1212121212", "2121212121", "1212121212", "2121212121",
          "1212121212", "2121212121", "1212121212", "2121212121"},
         Grid::RESULT_NOMOVE,
         100},
        {"horizontal pair", {"", "", "", "", "", "", "", "", "", "12332"}, Grid::RESULT_GAMING, 5},
        {"vertical pair at the right edge",
         {"", "", "", "", "", "", "", "", "1234567893", "2345678913"},
         Grid::RESULT_GAMING,
         20},
        {"same colours apart",
         {"", "", "", "", "", "", "", "", "1.1", "2.2"},
         Grid::RESULT_NOMOVE,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        Load(grid, c.board);
        // A fresh capture for each case keeps the count line of an earlier board from satisfying
        // this one.
        log::Capture capture;
        EXPECT_EQ(grid.CheckResult(), c.result);
        EXPECT_EQ(grid.ActiveList().size(), c.remain);
        EXPECT_TRUE(
            capture.Contains(fmt::format("<color=orange>--- Remain Count: {}</color>", c.remain)));
    }
}

// In the first case each group has three balls. The group at (8, 3) wins because cells are
// compared row by row; by columns, the 2s starting at (0, 5) would come first. Groups of one are
// no hint, so the list is then empty.
TEST(GridRules, HintPicksTheLargestGroupAndTheEarlierOfTies) {
    struct Case {
        const char* name;
        Picture board;
        std::vector<std::string> hint;  // sorted keys
    };
    const Case cases[] = {
        {"two equal groups: the earlier first cell wins",
         {"", "", "", "........1.", "........1.", "222.....1.", "", "", "", "....333"},
         {"t_8_3", "t_8_4", "t_8_5"}},
        {"a later larger group beats an earlier one",
         {"", "", "", "", "", "", "", "11....", "......", "..2222"},
         {"t_2_9", "t_3_9", "t_4_9", "t_5_9"}},
        {"no move", {"", "", "", "", "", "", "", "", "1212", "2121"}, {}},
        {"single ball", {"", "", "", "", "", "", "", "", "", "3"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        Load(grid, c.board);
        std::vector<std::string> got = Names(grid.GetHintTileList());
        std::vector<std::string> want = c.hint;
        // The order inside a hint is not part of the rule, so both lists are sorted before
        // comparing.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

// The three 1s form an L and the single 2 must stay still. Cancelling stops the views but leaves
// the list filled.
TEST(GridRules, ShowAndCancelHintDriveTheViews) {
    Grid grid;
    test::RecordingViews views;
    grid.Init(views.Factory(), nullptr, {});
    Load(grid, {"", "", "", "", "", "", "", "", "12", "11"});
    grid.ShowHint();
    EXPECT_EQ(grid.HintList().size(), 3u);
    EXPECT_TRUE(views.At(0, 8).hinting);
    EXPECT_TRUE(views.At(0, 9).hinting);
    EXPECT_TRUE(views.At(1, 9).hinting);
    EXPECT_FALSE(views.At(1, 8).hinting);
    grid.CancelHint();
    EXPECT_FALSE(views.At(0, 8).hinting);
    EXPECT_EQ(grid.HintList().size(), 3u);  // kept, not cleared

    // No move: the previous hint list stays and no view starts bouncing.
    Load(grid, {"", "", "", "", "", "", "", "", "12", "21"});
    grid.ShowHint();
    // The count still stands at the one start from the first hint, so the second call did not
    // start this view again.
    EXPECT_EQ(views.At(0, 8).hintStarts, 1);
}

TEST(GridRules, MergeSoundCountCoversTheRemoval) {
    struct Case {
        float frameTime;
        int n, sounds;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 10, 3}, {1.0f / 60.0f, 2, 1}, {1.0f / 60.0f, 4, 2},
        {1.0f / 30.0f, 10, 6}, {0.0f, 10, 0},        {1.0f / 60.0f, 100, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frameTime << " x " << c.n);
        EXPECT_EQ(Grid::MergeSoundCount(c.frameTime, c.n), c.sounds);
    }
}

TEST(GridRules, ScoreAmountsAndPopTimes) {
    struct Case {
        int index, score;
        float pop;
    };
    const Case cases[] = {
        {0, 5, 0.2f},   {1, 10, 0.25f}, {8, 45, 0.6f},
        {9, 50, 0.19f}, {10, 55, 0.2f}, {39, 200, 0.49f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Grid::ScoreOf(c.index), c.score);
        EXPECT_NEAR(Grid::ScorePopTime(c.index), c.pop, 1e-6);
    }
}

}  // namespace
}  // namespace bb
