/*
 * Drives the board's keyboard cursor with queued key and pointer events on a real grid with tile
 * views, one frame per key. The first key only reveals the ring at the start cell; after that
 * arrows move it within the board, and Enter or Space taps the ball under it. Taps are collected
 * in a list, which the tests compare with the grid's cells. The remaining tests cover what hides
 * or silences the cursor: a pointer press, an inactive board, an open popup or a missing grid.
 */
#include "board/views/board_cursor.h"

#include <gtest/gtest.h>

#include "board/grid.h"
#include "board/views/tile.h"
#include "framework/ui/g_address.h"
#include "framework/ui/res_man.h"
#include "framework/ui/ui_man.h"
#include "views_fixture.h"

namespace bb::test {
namespace {

class BoardCursorTest : public BoardViewsTest {
  protected:
    void SetUp() override {
        // Has to come first, because the view factory below uses the fixture's board and tile
        // template.
        BoardViewsTest::SetUp();
        grid.Init(
            [this](TileData& cell) { return CreateTileView(tileTemplate, board.get(), cell); },
            nullptr, {});
        // Balls in the bottom row at columns 0..2; the rest empty.
        for (int x = 0; x < 3; ++x)
            grid.Find(x, 9)->SetID(x + 1);
        cursor = BoardCursor::Attach(board.get(), &grid);
        ASSERT_NE(cursor, nullptr);
    }
    // Each key gets a frame of its own, so a key is handled before the next one is queued.
    static void Press(std::initializer_list<Key> keys) {
        for (Key key : keys) {
            InputRouter::Instance().QueueKey(key);
            HeadlessDriver().RunFrames(1);
        }
    }

    Grid grid;
    BoardCursor* cursor = nullptr;
};

// The name also becomes part of the generated test name, so it may hold only letters, digits and
// underscores.
struct KeysCase {
    const char* name;
    std::vector<Key> keys;
    TilePos at;
    std::vector<TilePos> tapped;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// KeysCase.
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardCursorKeysTest : public BoardCursorTest,
                            public ::testing::WithParamInterface<KeysCase> {};

TEST_P(BoardCursorKeysTest, KeysMoveTheRingAndTapTheBallUnderIt) {
    const KeysCase& c = GetParam();
    for (Key key : c.keys)
        Press({key});
    EXPECT_TRUE(cursor->Shown());
    EXPECT_EQ(cursor->Cursor(), c.at);
    // Stops here on a mismatch, since the loop indexes the expected list by the size of the actual
    // one.
    ASSERT_EQ(taps.size(), c.tapped.size());
    for (std::size_t i = 0; i < taps.size(); ++i)
        EXPECT_EQ(taps[i], grid.Find(c.tapped[i].x, c.tapped[i].y)) << i;
    Node* ring = cursor->Ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    const Vec2 centre = Grid::GetTileCenter(c.at.x, c.at.y);
    EXPECT_EQ(ring->LocalPosition(), (Vec3{centre.x, centre.y, 0}));
    // Later siblings are drawn on top, so the ring must be the last child.
    EXPECT_EQ(ring->SiblingIndex(), static_cast<int>(board->ChildCount()) - 1)
        << "the ring is drawn above every ball";
}

// The first key of each case is spent on showing the ring at (0, 9). In the clamp case the second
// Left and the Down have no effect, two Rights lead to column 2 and Up to row 8, giving (2, 8).
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardCursorKeysTest,
    ::testing::Values(
        KeysCase{"FirstKeyOnlyReveals", {Key::Enter}, BoardCursor::START, {}},
        KeysCase{"ArrowsClampToTheBoard",
                 {Key::Left, Key::Left, Key::Down, Key::Right, Key::Right, Key::Up},
                 {2, 8},
                 {}},
        KeysCase{"EnterAndSpaceTapTheBall",
                 {Key::Space, Key::Right, Key::Enter, Key::Right, Key::Space},
                 {2, 9},
                 {{1, 9}, {2, 9}}},
        KeysCase{"EmptyCellIsNotTapped",
                 {Key::Up, Key::Up, Key::Right, Key::Enter, Key::Space},
                 {1, 8},
                 {}},
        KeysCase{"OtherKeysDoNothing", {Key::Up, Key::Other, Key::Escape, Key::Up}, {0, 8}, {}}),
    [](const auto& info) { return info.param.name; });

// The effect is played on another cell than the ring's, and the ring must still be the last child
// a frame later.
TEST_F(BoardCursorTest, RingStaysAboveACellThatSparkles) {
    Press({Key::Enter});
    grid.Find(2, 9)->view->ShowMergeFX();
    Frames(1);
    EXPECT_EQ(cursor->Ring()->SiblingIndex(), static_cast<int>(board->ChildCount()) - 1);
}

// The ring may not exist yet or may exist switched off; both count as hidden.
TEST_F(BoardCursorTest, HiddenUntilTheFirstKey) {
    EXPECT_FALSE(cursor->Shown());
    EXPECT_TRUE(cursor->Ring() == nullptr || !cursor->Ring()->ActiveSelf());
}

TEST_F(BoardCursorTest, APointerPressHidesTheRingUntilTheNextArrow) {
    Press({Key::Right, Key::Right});  // shown, then moved to column 1
    ASSERT_TRUE(cursor->Shown());
    InputRouter::Instance().QueuePointer(PointerAction::Down, {5000, 5000});
    InputRouter::Instance().QueuePointer(PointerAction::Up, {5000, 5000});
    HeadlessDriver().RunFrames(1);
    EXPECT_FALSE(cursor->Shown());
    EXPECT_FALSE(cursor->Ring()->ActiveSelf());
    Press({Key::Left});  // only shows it again, where it was
    EXPECT_TRUE(cursor->Shown());
    EXPECT_TRUE(cursor->Ring()->ActiveSelf());
    EXPECT_EQ(cursor->Cursor(), (TilePos{1, 9}));
}

// The tap is recorded, yet the ball keeps its id 2, so the cursor does not bypass the handler's
// own check.
TEST_F(BoardCursorTest, TapGoesThroughTheBoardsTapRule) {
    // The board's own handler is bound: with taps closed (no level entered) nothing happens.
    Press({Key::Enter, Key::Right, Key::Enter});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(grid.Find(1, 9)->id, 2);
}

// Keys pressed while the board is off are dropped, not saved up: after switching it on, one Right
// leads to column 1, not 2. The ring needs no new reveal key either.
TEST_F(BoardCursorTest, InactiveBoardStopsListening) {
    Press({Key::Enter});
    board->SetActive(false);
    Press({Key::Right, Key::Enter});
    EXPECT_EQ(cursor->Cursor(), BoardCursor::START);
    EXPECT_TRUE(taps.empty());
    board->SetActive(true);
    Press({Key::Right, Key::Enter});
    EXPECT_EQ(cursor->Cursor(), (TilePos{1, 9}));
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(BoardCursorTest, KeysAreIgnoredWhileAPopupShows) {
    bool loaded = false;
    // The popup is opened only once preloading has reported back. The loop gives up after 20
    // frames so that a failed load cannot hang the test.
    ResMan::StartPreLoad([&] { loaded = true; });
    for (int i = 0; i < 20 && !loaded; ++i)
        Frames(1);
    ASSERT_TRUE(loaded);
    auto popup = UIMan::Instance().OpenPopup<PopupBase>(G::Address::PopupToast);
    ASSERT_NE(popup, nullptr);
    Press({Key::Enter, Key::Right, Key::Enter});
    EXPECT_FALSE(cursor->Shown());
    EXPECT_TRUE(taps.empty());
    popup->CloseDirectly();
    // The keys pressed under the popup did not even reveal the ring, so the first Enter does that
    // and the second taps.
    Press({Key::Enter, Key::Enter});
    EXPECT_EQ(taps.size(), 1u);
}

// Without a grid the arrows still work, but Enter has no cell to look up.
TEST_F(BoardCursorTest, CursorWithoutGridOnlyMoves) {
    cursor->SetGrid(nullptr);
    Press({Key::Enter, Key::Up, Key::Enter});
    EXPECT_EQ(cursor->Cursor(), (TilePos{0, 8}));
    EXPECT_TRUE(taps.empty());
}

}  // namespace
}  // namespace bb::test
