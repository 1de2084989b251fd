/*
 * Predicts what a tap does to a board and searches whole levels for tap sequences without running
 * the game. Boards are grids of ids indexed [y][x], with row 9 at the bottom and 0 for an empty
 * cell. The search asks for the moves of a board, applies each one to get a child board, counts
 * the balls left and keeps the best children until no move remains. Every function works on its
 * own copy or only reads its input, so callers' boards stay unchanged and no state is kept between
 * calls.
 */
#include "board_model.h"

#include <algorithm>
#include <array>

namespace bb::e2e {

using automation::GroupAt;
using automation::kBoardSize;

BoardIds AfterTap(const BoardIds& board, Cell tap) {
    const auto group = GroupAt(board, tap);
    if (group.size() < 2)
        return board;
    BoardIds out = board;
    // The columns that fall span the group and at least the two middle columns.
    int xmin = 4, xmax = 5;
    // A group in columns 1 and 2 gives the span 1 to 5, and one in columns 7 and 8 gives 4 to 8.
    for (const Cell c : group) {
        out[c.y][c.x] = 0;
        xmin = std::min(xmin, c.x);
        xmax = std::max(xmax, c.x);
    }
    // Fall: each of those columns keeps its balls in order, packed at the bottom (row 9).
    for (int x = xmin; x <= xmax; ++x) {
        int to = kBoardSize - 1;
        for (int y = kBoardSize - 1; y >= 0; --y) {
            const int id = out[y][x];
            if (id == 0)
                continue;
            // The cell is emptied before the ball is written, because a ball that does not fall
            // has to == y and the reverse order would erase it.
            out[y][x] = 0;
            out[to--][x] = id;
        }
    }
    // Empty columns from xmin rightwards close towards the left; those further left stay.
    int to = xmin;
    for (int x = xmin; x < kBoardSize; ++x) {
        bool empty = true;
        for (int y = 0; y < kBoardSize; ++y)
            empty = empty && out[y][x] == 0;
        if (empty)
            continue;
        // A column already in place is skipped: copying it onto itself and then zeroing the source
        // would wipe it. With column 4 empty and 5 and 6 filled, 5 moves to 4 and 6 to 5.
        if (to != x) {
            for (int y = 0; y < kBoardSize; ++y) {
                out[y][to] = out[y][x];
                out[y][x] = 0;
            }
        }
        ++to;
    }
    return out;
}

int BallCount(const BoardIds& board) {
    int n = 0;
    for (const auto& row : board) {
        for (const int id : row)
            n += id != 0;
    }
    return n;
}

std::vector<Cell> Moves(const BoardIds& board) {
    // Marking a whole group at its first cell makes each group appear once in the result; single
    // balls are marked too but add no move.
    std::array<std::array<bool, kBoardSize>, kBoardSize> seen{};
    std::vector<Cell> moves;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (seen[y][x] || board[y][x] == 0)
                continue;
            const auto group = GroupAt(board, {x, y});
            for (const Cell c : group)
                seen[c.y][c.x] = true;
            if (group.size() >= 2)
                moves.push_back({x, y});
        }
    }
    return moves;
}

Plan SearchPlan(const BoardIds& start, int width, Aim aim) {
    struct Node {
        BoardIds board;
        Plan plan;
    };
    // Equal ball counts fall through to the score. The comparisons are strict, as std::sort
    // requires.
    const auto better = [aim](const Node& a, const Node& b) {
        if (aim == Aim::Clear && a.plan.ballsLeft != b.plan.ballsLeft)
            return a.plan.ballsLeft < b.plan.ballsLeft;
        if (aim == Aim::Leave && a.plan.ballsLeft != b.plan.ballsLeft)
            return a.plan.ballsLeft > b.plan.ballsLeft;
        return a.plan.score > b.plan.score;
    };
    std::vector<Node> beam{{start, {{}, 0, BallCount(start)}}};
    Plan best = beam.front().plan;
    // The untouched start is not a finished plan. Without this flag it would win under Aim::Leave,
    // since no played plan has more balls left.
    bool first = true;
    while (!beam.empty()) {
        std::vector<Node> next;
        for (const Node& node : beam) {
            const auto moves = Moves(node.board);
            if (moves.empty()) {
                const Node done{node.board, node.plan};
                // The board is left empty because the comparison reads only the plan.
                if (first || better(done, Node{{}, best})) {
                    best = node.plan;
                    first = false;
                }
                continue;
            }
            for (const Cell m : moves) {
                Node child{AfterTap(node.board, m), node.plan};
                child.plan.taps.push_back(m);
                // The group is measured on the parent board, as the child no longer has it. Three
                // balls score 5 * 3 * 4 / 2 = 30.
                child.plan.score += GroupScore(static_cast<int>(GroupAt(node.board, m).size()));
                child.plan.ballsLeft = BallCount(child.board);
                next.push_back(std::move(child));
            }
        }
        std::sort(next.begin(), next.end(), better);
        // The width must be at least 1, or no child survives to reach the end of the level. The
        // loop ends because every move removes two or more balls.
        if (static_cast<int>(next.size()) > width)
            next.resize(static_cast<std::size_t>(width));
        beam = std::move(next);
    }
    return best;
}

}  // namespace bb::e2e
