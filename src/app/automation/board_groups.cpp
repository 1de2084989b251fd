/*
 * Finds connected regions of equal ids by flood fill. Both public searches go through Collect,
 * which records visited cells in a grid owned by its caller: a single query starts with a clear
 * grid, while the board scan hands one grid to each fill in turn, so no region is walked twice.
 * The callers filter out empty cells, because Collect would group zeros like any other id.
 */
#include "app/automation/board_groups.h"

#include <array>

namespace bb::automation {
namespace {

bool InBoard(Cell c) {
    return c.x >= 0 && c.x < kBoardSize && c.y >= 0 && c.y < kBoardSize;
}

// Indexes row first and checks nothing, so callers test InBoard before asking for the id of a
// neighbour.
int IdAt(const BoardIds& board, Cell c) {
    return board[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)];
}

using Seen = std::array<std::array<bool, kBoardSize>, kBoardSize>;

// Flood fill with an explicit stack: left, up, right, down, as the board searches.
std::vector<Cell> Collect(const BoardIds& board, Cell start, Seen& seen) {
    std::vector<Cell> group;
    const int id = IdAt(board, start);
    std::vector<Cell> stack{start};
    seen[static_cast<std::size_t>(start.y)][static_cast<std::size_t>(start.x)] = true;
    while (!stack.empty()) {
        const Cell c = stack.back();
        stack.pop_back();
        group.push_back(c);
        const Cell around[] = {{c.x - 1, c.y}, {c.x, c.y - 1}, {c.x + 1, c.y}, {c.x, c.y + 1}};
        for (const Cell n : around) {
            if (!InBoard(n) || IdAt(board, n) != id)
                continue;
            // A cell is marked when it is pushed, not when it is popped; otherwise two neighbours
            // could both push it and it would appear twice in the group.
            bool& mark = seen[static_cast<std::size_t>(n.y)][static_cast<std::size_t>(n.x)];
            if (!mark) {
                mark = true;
                stack.push_back(n);
            }
        }
    }
    return group;
}

}  // namespace

std::vector<Cell> GroupAt(const BoardIds& board, Cell start) {
    if (!InBoard(start) || IdAt(board, start) == 0)
        return {};
    Seen seen{};
    return Collect(board, start, seen);
}

std::vector<Cell> LargestGroup(const BoardIds& board) {
    Seen seen{};
    std::vector<Cell> best;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (seen[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] ||
                IdAt(board, {x, y}) == 0) {
                continue;
            }
            auto group = Collect(board, {x, y}, seen);
            // The strict comparison lets the earlier of two equal groups win: after a group of 4,
            // another 4 fails 4 > 4.
            if (group.size() >= 2 && group.size() > best.size())
                best = std::move(group);
        }
    }
    return best;
}

}  // namespace bb::automation
