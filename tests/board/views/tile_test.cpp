/*
 * Runs the view of single board cells in a headless scene, from creation through presses and
 * animations to the loss of its scene part. A test makes a cell and its view, sets an id so there
 * is a ball to show, starts an animation, then steps whole frames and compares the icon's offset,
 * scale or alpha with values worked out by hand. Sixty frames make one second, so 0.1 s is 6
 * frames. Presses end up as cell pointers in the fixture's `taps`. The last tests remove the node,
 * the icon or the view and keep calling.
 */
#include "board/views/tile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/const.h"
#include "board/grid.h"
#include "board/tile_data.h"
#include "platform/input/input_router.h"
#include "platform/scene/graphic.h"
#include "platform/scene/sprite.h"
#include "views_fixture.h"

namespace bb::test {
namespace {

// Owns the cells and views a test makes until the test object is destroyed, which comes after
// TearDown has cleared the scene.
class TileTest : public BoardViewsTest {
  protected:
    // A view for the cell at (x, y), placed at the cell's centre as the board places it.
    Tile& MakeTile(int x, int y) {
        // Each cell has its own heap allocation, so references from earlier MakeTile calls stay
        // valid when the vector grows. Tests with two or three tiles rely on this.
        cells.push_back(std::make_unique<TileData>(x, y));
        TileData& cell = *cells.back();
        views.push_back(CreateTileView(tileTemplate, board.get(), cell));
        auto* tile = static_cast<Tile*>(views.back().get());
        // The cell must know its view before SetID is called, or the id change has no view to
        // reach. Ownership stays with `views`.
        cell.view = tile;
        const Vec2 centre = Grid::GetTileCenter(x, y);
        tile->SetPos(centre.x, centre.y);
        return *tile;
    }
    // The icon's offset from its cell: 0 is at rest, positive is lifted.
    static float IconY(const Tile& tile) { return tile.IconNode()->LocalPosition().y; }
    static Vec3 IconScale(const Tile& tile) { return tile.IconNode()->LocalScale(); }

    // Declared before `views` because members are destroyed in reverse order: the views go first,
    // while the cells they refer to still exist.
    std::vector<std::unique_ptr<TileData>> cells;
    std::vector<std::unique_ptr<ITileView>> views;
};

TEST_F(TileTest, CreationNamesTheViewAfterTheCellAndHidesTheDebugLabelAndSparkle) {
    Tile& tile = MakeTile(3, 7);
    ASSERT_NE(tile.ViewNode(), nullptr);
    EXPECT_EQ(tile.ViewNode()->Name(), "t_3_7");
    EXPECT_TRUE(tile.ViewNode()->ActiveSelf());
    EXPECT_EQ(tile.ViewNode()->Parent(), board.get());
    ASSERT_NE(tile.Icon(), nullptr);
    ASSERT_NE(tile.Star(), nullptr);
    EXPECT_FALSE(tile.Star()->ActiveSelf());
    EXPECT_FALSE(tile.ViewNode()->Find("txt_id")->ActiveSelf());
    // A new id renames the node as well, so the scene shows cell and colour together: column 3,
    // row 7, id 2 gives "t_3_7 (2)".
    tile.Data().SetID(2);
    EXPECT_EQ(tile.ViewNode()->Name(), "t_3_7 (2)");
}

// A missing template gives a null view and exactly one log line.
TEST_F(TileTest, WithoutTemplateTheCellHasNoView) {
    TileData cell(0, 0);
    log::Capture capture;
    EXPECT_EQ(CreateTileView(nullptr, board.get(), cell), nullptr);
    EXPECT_EQ(capture.Count(), 1u);
}

// Presses go through the input router exactly as a mouse or finger would.
struct PressCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    int id;                              // the cell's colour, 0 = empty
    std::vector<PointerAction> actions;  // queued one per frame at the cell's centre
    // Running totals, not taps per frame. There must be one entry for each action, since both
    // lists are read with the same index.
    std::vector<std::size_t> tapsAfter;  // taps seen after each frame
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class TilePressTest : public TileTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(TilePressTest, PressSendsTheTapOnceAndReleaseNothing) {
    const PressCase& c = GetParam();
    Tile& tile = MakeTile(4, 2);
    tile.Data().SetID(c.id);
    Frames(1);
    const Vec3 at = tile.Position();
    log::Capture capture;
    for (std::size_t i = 0; i < c.actions.size(); ++i) {
        // The action is only queued here; the frame that follows delivers it, so taps are counted
        // after that frame.
        InputRouter::Instance().QueuePointer(c.actions[i], {at.x, at.y});
        Frames(1);
        EXPECT_EQ(taps.size(), c.tapsAfter[i]) << "after action " << i;
    }
    for (TileData* tapped : taps)
        EXPECT_EQ(tapped, &tile.Data());
    // One log line goes with each tap, so a press on an empty cell must leave no such line either.
    EXPECT_EQ(capture.CountContaining("Tile t_4_2 (" + std::to_string(c.id) + ") has been clicked"),
              taps.size());
}

// A tap belongs to the press, not the release. In BallTwoPresses the first Down brings the total
// to 1, the Up leaves it at 1 and the second Down makes it 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TilePressTest,
    ::testing::Values(
        PressCase{"BallPressThenRelease", 3, {PointerAction::Down, PointerAction::Up}, {1, 1}},
        PressCase{"BallTwoPresses",
                  1,
                  {PointerAction::Down, PointerAction::Up, PointerAction::Down},
                  {1, 1, 2}},
        PressCase{"BallReleaseWithoutPress", 2, {PointerAction::Up}, {0}},
        PressCase{"EmptyCell", 0, {PointerAction::Down, PointerAction::Up}, {0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TileTest, EmptyCellSendsNothingEvenWhenItsIconIsStillShown) {
    Tile& tile = MakeTile(1, 1);
    tile.Data().SetID(4);
    // Writing the field directly bypasses SetID, so the view is not told and its icon stays up.
    // The press must therefore be judged by the model's id, not by what is visible.
    tile.Data().id = 0;  // the model emptied, the icon not yet hidden
    tile.OnPress();
    EXPECT_TRUE(taps.empty());
    EXPECT_FALSE(Tile::Click(tile.Data()));
}

// Indices count from 0 into the set given to SetIcons, and -1 hides the icon. With two sprites,
// index 7 has no picture: the icon keeps sprite `b`, but is still shown and put back to opaque
// white.
TEST_F(TileTest, SetIconHidesShowsAndKeepsThePreviousSpriteBeyondTheSet) {
    Tile& tile = MakeTile(0, 0);
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    tile.SetIcons({a, b});
    tile.SetIcon(1);
    EXPECT_EQ(tile.Icon()->GetSprite(), b);
    tile.Icon()->SetColor({1, 1, 1, 0});  // as a flash leaves it
    tile.SetIcon(7);
    EXPECT_TRUE(tile.IconNode()->ActiveSelf());
    EXPECT_EQ(tile.Icon()->GetSprite(), b);
    EXPECT_EQ(tile.Icon()->GetColor(), Color::White());
    tile.SetIcon(-1);
    EXPECT_FALSE(tile.IconNode()->ActiveSelf());
    tile.SetIcon(0);
    EXPECT_TRUE(tile.IconNode()->ActiveSelf());
    EXPECT_EQ(tile.Icon()->GetSprite(), a);
}

// The return value is when the fall lands, leaving out the bounces. A time of 0 stands for the
// default 0.5 s, so 0 with delay 0.18 gives 0.68, while 0.3 without delay stays 0.3.
TEST_F(TileTest, EntryReturnsTimePlusDelay) {
    Tile& tile = MakeTile(0, 0);
    EXPECT_FLOAT_EQ(tile.OnTileEnter(0.0f, 0.18f), 0.68f);
    EXPECT_FLOAT_EQ(tile.OnTileEnter(0.3f, 0.0f), 0.3f);
}

// The entry fall of a ball in row 9 and one in row 0: both start on the same line 1300 units
// above the board's centre, fall in `t`, then bounce 16, -8, 6 and settle.
TEST_F(TileTest, EntryFallStartsOnOneLineAndBouncesOnSchedule) {
    Tile& low = MakeTile(2, 9);
    Tile& high = MakeTile(2, 0);
    low.Data().SetID(1);
    high.Data().SetID(1);
    // delay 0.2 s = 12 frames, t = 0.5 s = 30 frames, 0.1 t = 3 frames.
    low.OnTileEnter(0.5f, 0.2f);
    // Both balls get the same time and delay although their drops differ in length, so the two
    // must land together.
    high.OnTileEnter(0.5f, 0.2f);
    EXPECT_TRUE(low.IsAnimating());
    EXPECT_FALSE(low.IsShowingHint()) << "the entry fall is no hint";
    // The icon moves relative to its cell, so the common start line has to be converted into an
    // offset. This works because the board root sits at the world origin.
    const float lowStart = Tile::ENTER_HEIGHT - low.ViewNode()->LocalPosition().y;
    EXPECT_FLOAT_EQ(IconY(low), lowStart);
    EXPECT_FLOAT_EQ(low.IconNode()->WorldPosition().y, high.IconNode()->WorldPosition().y);
    EXPECT_FLOAT_EQ(low.IconNode()->WorldPosition().y, Tile::ENTER_HEIGHT);

    struct Mark {
        int frame;  // frames since the call
        float y;
    };
    // Out-quad: half way through the fall the icon has covered three quarters of it.
    const Mark marks[] = {{11, lowStart}, {12, lowStart}, {27, lowStart * 0.25f},
                          {42, 0.0f},     {48, 16.0f},    {51, -8.0f},
                          {54, 6.0f},     {57, 0.0f},     {90, 0.0f}};
    // Marks count frames from the call while Frames takes a step count, so only the difference is
    // run. The fall spans frames 12 to 42; frame 27 is half way, where out-quad leaves 0.5 * 0.5 =
    // 0.25 of the drop. The bounces then end after 6, 3, 3 and 3 more frames, at 48, 51, 54 and
    // 57.
    int frame = 0;
    for (const Mark& m : marks) {
        Frames(m.frame - frame);
        frame = m.frame;
        EXPECT_NEAR(IconY(low), m.y, 0.05f) << "frame " << m.frame;
    }
    EXPECT_FALSE(low.IsAnimating());
    EXPECT_FLOAT_EQ(IconY(high), 0.0f);
}

// One hint bounce at t = 1 s is 60 frames: steps end at 12, 24, 33, 42, 48 frames, then a
// 12-frame pause. The bounce repeats without end.
TEST_F(TileTest, HintBounceFollowsItsTableAndRepeatsForever) {
    Tile& tile = MakeTile(5, 5);
    tile.Data().SetID(2);
    tile.ShowHint(1.0f);
    struct Mark {
        int frame;
        float y, sx, sy;
    };
    // Each row is the end of one step, where offset and scale reach their table values together.
    // Frame 59 is the last of the pause, just before the next bounce begins.
    const Mark marks[] = {{12, -2.0f, 1.1f, 0.9f},   {24, 20.0f, 0.9f, 1.1f},
                          {33, -4.0f, 1.05f, 0.95f}, {42, 12.0f, 0.95f, 1.05f},
                          {48, 0.0f, 1.0f, 1.0f},    {59, 0.0f, 1.0f, 1.0f}};
    int frame = 0;
    // Later cycles are sampled to catch drift: a frame gained or lost per bounce would add up to
    // nine by cycle 9. Cycle 4, frame 33 is frame 4 * 60 + 33 = 273.
    for (int cycle : {0, 1, 4, 9}) {
        for (const Mark& m : marks) {
            const int target = cycle * 60 + m.frame;
            Frames(target - frame);
            frame = target;
            EXPECT_NEAR(IconY(tile), m.y, 0.05f) << "cycle " << cycle << " frame " << m.frame;
            EXPECT_NEAR(IconScale(tile).x, m.sx, 0.002f) << "cycle " << cycle;
            EXPECT_NEAR(IconScale(tile).y, m.sy, 0.002f) << "cycle " << cycle;
            EXPECT_FLOAT_EQ(IconScale(tile).z, 1.0f);
        }
    }
    EXPECT_TRUE(tile.IsShowingHint());
}

TEST_F(TileTest, StopHintReturnsTheIconToRest) {
    Tile& tile = MakeTile(5, 5);
    tile.Data().SetID(2);
    // A time of 0 does not mean an instant hint; the bounce still plays over many frames.
    tile.ShowHint(0.0f);
    Frames(36);  // mid-leap: lifted and stretched
    ASSERT_GT(IconY(tile), 1.0f);
    tile.StopHint();
    EXPECT_FLOAT_EQ(IconY(tile), 0.0f);
    EXPECT_EQ(IconScale(tile), (Vec3{1, 1, 1}));
    EXPECT_FALSE(tile.IsAnimating());
    EXPECT_FALSE(tile.IsShowingHint());
    // Long enough to show that no later step of the repeating bounce is still waiting to lift the
    // ball again.
    Frames(200);
    EXPECT_FLOAT_EQ(IconY(tile), 0.0f);
    EXPECT_EQ(IconScale(tile), (Vec3{1, 1, 1}));
}

// The board's fall glide on a hinting ball: the hint ends at once (scale 1) and the icon glides
// from the cell above back home.
TEST_F(TileTest, GlideReplacesTheHintAndRestoresScale) {
    Tile& tile = MakeTile(5, 5);
    tile.Data().SetID(2);
    tile.ShowHint(0.0f);
    Frames(8);
    ASSERT_NE(IconScale(tile), (Vec3{1, 1, 1}));
    // The offset is applied in the call itself, before a frame runs, so the ball does not appear
    // at home for a moment before it glides.
    tile.MoveOffsetBack(0.0f, Const::TILE_HEIGHT, Const::TILE_DROP_TIME, Ease::OutBack);
    EXPECT_EQ(IconScale(tile), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(IconY(tile), Const::TILE_HEIGHT);
    Frames(9);  // half way, out-back has overshot past 87 %
    // Only an upper bound is checked: out-back passes its target before settling, so the offset
    // may already be below zero.
    EXPECT_LT(IconY(tile), Const::TILE_HEIGHT * 0.2f);
    Frames(9);
    EXPECT_FLOAT_EQ(IconY(tile), 0.0f);
    // A hint that was merely paused by the glide would move or stretch the icon again in these two
    // seconds.
    Frames(120);
    EXPECT_FLOAT_EQ(IconY(tile), 0.0f);
    EXPECT_EQ(IconScale(tile), (Vec3{1, 1, 1}));
}

TEST_F(TileTest, NudgeShakesTheBallSidewaysAndSettlesItAtRest) {
    Tile& tile = MakeTile(3, 0);
    tile.Data().SetID(2);
    float widest = 0;
    bool left = false, right = false;
    // Rounded up to whole frames, plus one to be past the end. A time of 0.31 s, for example,
    // would be 18.6 frames, giving 19 + 1 = 20.
    const int frames = static_cast<int>(std::ceil(Tile::NUDGE_TIME * 60)) + 1;
    tile.ShowNudge();
    EXPECT_TRUE(tile.IsAnimating());
    for (int i = 0; i < frames; ++i) {
        Frames(1);
        const float x = tile.IconNode()->LocalPosition().x;
        widest = std::max(widest, std::fabs(x));
        // The margin of 2 units keeps a tiny wobble from counting as a swing to that side.
        left = left || x < -2;
        right = right || x > 2;
        EXPECT_FLOAT_EQ(IconY(tile), 0.0f) << "the ball stays in its row";
    }
    EXPECT_TRUE(left && right) << "a shake goes both ways";
    EXPECT_LE(widest, 14.0f) << "it never leaves its cell";
    EXPECT_FALSE(tile.IsAnimating());
    EXPECT_FLOAT_EQ(tile.IconNode()->LocalPosition().x, 0.0f);
    EXPECT_EQ(IconScale(tile), (Vec3{1, 1, 1}));
}

TEST_F(TileTest, MoveIconCallsBackOnArrivalAfterItsDelay) {
    Tile& tile = MakeTile(0, 0);
    int arrived = 0;
    // The icon waits at the offset during the delay. That takes 6 frames and the move 9, so
    // arrival is on frame 15: after 6 + 8 = 14 the callback has not run, one frame later it has
    // run once.
    tile.MoveOffsetBack(
        -102.0f, 0.0f, 0.15f, [&] { ++arrived; }, Ease::Linear, 0.1f);
    Frames(6);  // the delay
    EXPECT_FLOAT_EQ(tile.IconNode()->LocalPosition().x, -102.0f);
    Frames(8);
    EXPECT_EQ(arrived, 0);
    Frames(1);
    EXPECT_EQ(arrived, 1);
    EXPECT_FLOAT_EQ(tile.IconNode()->LocalPosition().x, 0.0f);
}

// Flash at t = 1 s: fades of 0.02 s after pauses of 0.3, 0.3, 0.2, 0.1, 0.1 s, so the icon is
// out at 0.30-0.32, in at 0.62-0.64, out at 0.84-0.86, in at 0.96-0.98, out from 1.08 s.
TEST_F(TileTest, FlashBlinksAndEndsInvisible) {
    Tile& tile = MakeTile(0, 0);
    tile.Data().SetID(1);
    tile.SetFlash(1.0f);
    struct Mark {
        int frame;
        float alpha;
    };
    // Marks lie on both sides of each fade, never inside one. The first fade runs from frame 18 to
    // 19.2, so frame 17 is still opaque and frame 21 is fully out. Frame 120 shows that the icon
    // does not come back by itself.
    const Mark marks[] = {{17, 1}, {21, 0}, {36, 0}, {40, 1}, {49, 1}, {53, 0},
                          {56, 0}, {60, 1}, {63, 1}, {67, 0}, {120, 0}};
    int frame = 0;
    for (const Mark& m : marks) {
        Frames(m.frame - frame);
        frame = m.frame;
        EXPECT_NEAR(tile.Icon()->Alpha(), m.alpha, 1e-4f) << "frame " << m.frame;
    }
    tile.Data().SetID(1);  // the next level's entry shows it again
    EXPECT_EQ(tile.Icon()->GetColor(), Color::White());
}

TEST_F(TileTest, SparkleShowsForHalfASecondBesideAHint) {
    Tile& tile = MakeTile(0, 0);
    tile.Data().SetID(1);
    tile.ShowHint(0.0f);
    tile.ShowMergeFX();
    EXPECT_TRUE(tile.Star()->ActiveSelf());
    // Half a second is 30 frames, so the star is checked at 29 and again at 31, clear of the exact
    // frame on which it goes.
    Frames(29);
    EXPECT_TRUE(tile.Star()->ActiveSelf());
    EXPECT_TRUE(tile.IsAnimating()) << "the sparkle must not stop the hint";
    Frames(2);
    EXPECT_FALSE(tile.Star()->ActiveSelf());
}

TEST_F(TileTest, SparklingCellIsDrawnAboveItsNeighbours) {
    Tile& left = MakeTile(0, 0);
    MakeTile(1, 0);
    MakeTile(0, 1);
    left.ShowMergeFX();
    // Later siblings are drawn on top. The template and three cells make four children, so the
    // sparkling cell must move to index 3, although it was created before the other two.
    EXPECT_EQ(left.ViewNode()->SiblingIndex(), static_cast<int>(board->ChildCount()) - 1);
}

TEST_F(TileTest, ASecondSparkleIsNotCutShortByTheFirst) {
    Tile& tile = MakeTile(0, 0);
    tile.ShowMergeFX();
    // The first sparkle would end at frame 30, the second runs from 20 to 50. The star must still
    // show at 40 and be gone at 51, so the first one's end must not hide it.
    Frames(20);
    tile.ShowMergeFX();
    Frames(20);  // the first one's half second has passed
    EXPECT_TRUE(tile.Star()->ActiveSelf());
    Frames(11);
    EXPECT_FALSE(tile.Star()->ActiveSelf());
}

TEST_F(TileTest, DestroyedPartLeavesTheViewHarmless) {
    Tile& tile = MakeTile(0, 0);
    tile.Data().SetID(1);
    tile.ShowHint(0.0f);
    tile.ShowMergeFX();
    // The node is destroyed while a hint and a sparkle are running, so both their pending steps
    // and the calls below meet a part that no longer exists.
    Destroy(tile.ViewNode());
    Frames(1);
    tile.Data().SetID(2);
    tile.OnTileEnter(0.0f, 0.0f);
    tile.SetFlash(0.0f);
    tile.MoveOffsetBack(1, 2, 0.1f, Ease::Linear);
    tile.StopHint();
    EXPECT_EQ(tile.Position(), (Vec3{}));
    // Lets whatever the calls above may have started run on without a node.
    Frames(60);
}

TEST_F(TileTest, PartWithoutIconGivesOneLineAndAHarmlessView) {
    auto bare = Node::Create("bare", board.get());
    TileData cell(2, 2);
    log::Capture capture;
    auto view = CreateTileView(bare.get(), board.get(), cell);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(capture.Count(), 1u);
    cell.view = view.get();
    cell.SetID(1);
    view->SetIcons({std::make_shared<Sprite>()});
    // Timing does not depend on the icon: the default 0.5 s plus the 0.1 s delay is still
    // reported.
    EXPECT_FLOAT_EQ(view->OnTileEnter(0.0f, 0.1f), 0.6f);
    view->ShowHint(0.0f);
    view->SetFlash(0.0f);
    view->ShowMergeFX();
    view->MoveOffsetBack(0, 102, 0.3f, Ease::OutBack);
    Frames(120);
    static_cast<Tile*>(view.get())->OnPress();
    EXPECT_EQ(taps.size(), 1u) << "a ball without a picture is still a ball";
    // One line from creation and one from the click; the animation calls in between must log
    // nothing.
    EXPECT_EQ(capture.Count(), 2u);
}

TEST_F(TileTest, PressAfterTheViewIsGoneDoesNothing) {
    TileData cell(0, 0);
    auto view = CreateTileView(tileTemplate, board.get(), cell);
    auto* tile = static_cast<Tile*>(view.get());
    cell.view = tile;
    cell.SetID(3);
    Frames(1);
    const Vec3 at = tile->Position();
    // Cleared before the view is destroyed so that the cell is not left with a dangling pointer.
    cell.view = nullptr;
    view.reset();  // the board went away; its part stays in the scene
    InputRouter::Instance().QueuePointer(PointerAction::Down, {at.x, at.y});
    Frames(1);
    EXPECT_TRUE(taps.empty());
}

}  // namespace
}  // namespace bb::test
