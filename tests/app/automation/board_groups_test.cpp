/*
 * Checks the search for connected cells of one colour on boards written as text. Parse builds the
 * board, LargestGroup or GroupAt answers with cells, and Sorted puts those in a fixed order before
 * they are compared, because the order within a group is not part of what the table checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/automation/board_groups.h"

using namespace bb::automation;

namespace {

// Rows top to bottom; '.' is empty, a digit is a colour id. Missing rows and columns are empty.
BoardIds Parse(const std::vector<std::string>& rows) {
    // Zeroed first, so whatever the rows leave out counts as empty. The board is indexed row
    // first, while a Cell is written x first.
    BoardIds board{};
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            board[y][x] = rows[y][x] == '.' ? 0 : rows[y][x] - '0';
    }
    return board;
}

std::vector<Cell> Sorted(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end(),
              [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return cells;
}

}  // namespace

TEST(BoardGroups, LargestGroup) {
    struct Case {
        const char* label;
        std::vector<std::string> rows;
        std::vector<Cell> expected;  // row-major order
    };
    const Case cases[] = {
        {"empty board", {}, {}},
        {"singletons only: no move", {"121", "212", "121"}, {}},
        {"a pair", {"1123"}, {{0, 0}, {1, 0}}},
        {"bigger group wins over the first",
         {"11.", "2..", "2..", "2.."},
         {{0, 1}, {0, 2}, {0, 3}}},
        {"tie goes to the group met first row by row", {"..33", "11.."}, {{2, 0}, {3, 0}}},
        {"groups join around corners, not across diagonals",
         {"1.1", "111", "2.2", ".2."},
         {{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {"empty cells never form a group", {"....", ".12.", "...."}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sorted(LargestGroup(Parse(c.rows))), c.expected) << c.label;
    }
}

// The largest group possible, 10 x 10 cells, also reached from the last corner.
TEST(BoardGroups, FullBoardOfOneColourIsOneGroup) {
    BoardIds board{};
    for (auto& row : board)
        row.fill(4);
    EXPECT_EQ(LargestGroup(board).size(), 100u);
    EXPECT_EQ(GroupAt(board, {9, 9}).size(), 100u);
}

TEST(BoardGroups, GroupAtStartsAtTheCellAndRejectsEmptyOrOutside) {
    const BoardIds board = Parse({"22.", "2.."});
    const auto group = GroupAt(board, {1, 0});
    ASSERT_EQ(group.size(), 3u);
    // The start cell comes first in the answer, so the group is not sorted here.
    EXPECT_EQ(group.front(), (Cell{1, 0}));
    // In turn an empty cell inside the board, a column left of it, and a row just below the last
    // one, 9.
    EXPECT_TRUE(GroupAt(board, {2, 0}).empty());
    EXPECT_TRUE(GroupAt(board, {-1, 0}).empty());
    EXPECT_TRUE(GroupAt(board, {0, 10}).empty());
}
