#pragma once
// Group search on a board snapshot, for scripts that play: the largest group of two or more
// same-coloured orthogonal neighbours, ties going to the group met first in row-by-row order
// from the top-left (the group the board's own hint shows). Pure: reads the ids only.
#include <vector>

#include "app/automation/game_probe.h"

namespace bb::automation {

// The cells of the group containing `start` (empty for an empty or out-of-board cell), in
// the order they were reached.
std::vector<Cell> GroupAt(const BoardIds& board, Cell start);
// Empty when no move is left.
std::vector<Cell> LargestGroup(const BoardIds& board);

}  // namespace bb::automation
