#pragma once
// An independent model of the board rules for the end-to-end tests: what the board must look
// like after a tap, and searches for tap sequences with a wanted outcome.
#include <vector>

#include "app/automation/board_groups.h"

namespace bb::e2e {

using automation::BoardIds;
using automation::Cell;

// Points for a group of n balls: 5 for the first removed, 10 for the second, ...
constexpr int GroupScore(int n) {
    return 5 * n * (n + 1) / 2;
}

// The board after the group at `tap` is removed: in the columns the group spans (and at least
// columns 4 and 5) balls fall into the holes below them, then empty columns from the leftmost
// of those rightwards close towards the left. Unchanged when the tap hits no group of two or
// more.
BoardIds AfterTap(const BoardIds& board, Cell tap);

int BallCount(const BoardIds& board);

// One representative cell per group of two or more, row by row.
std::vector<Cell> Moves(const BoardIds& board);

struct Plan {
    std::vector<Cell> taps;
    int score = 0;
    int ballsLeft = 0;
};

enum class Aim {
    Score,  // the highest score
    Clear,  // the fewest balls left, then the highest score
    Leave,  // the most balls left (an early dead end), then the highest score
};

// A beam search to the end of the level (no move left), keeping the `width` best boards at
// each depth by the aim.
Plan SearchPlan(const BoardIds& board, int width, Aim aim);

}  // namespace bb::e2e
