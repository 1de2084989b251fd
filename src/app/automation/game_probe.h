#pragma once
// What the script driver asks of the game. The driver knows nothing of the game's classes: the
// app hands it a probe bound to the level lifecycle (or none, before the game exists, in which
// case the game fields of `state` read as zeros and `tap` answers an error).
#include <array>
#include <optional>
#include <vector>

#include "platform/math/vec.h"

namespace bb::automation {

inline constexpr int kBoardSize = 10;
// Colour ids, [row][column], row 0 at the top; 0 is an empty cell.
using BoardIds = std::array<std::array<int, kBoardSize>, kBoardSize>;

struct Cell {
    int x = 0;  // column
    int y = 0;  // row, 0 at the top
    friend bool operator==(Cell, Cell) = default;
};

class GameProbe {
  public:
    virtual ~GameProbe() = default;

    // False until the level lifecycle exists; the other queries are only asked when true.
    virtual bool Ready() const = 0;
    virtual int Level() const = 0;
    virtual int Score() const = 0;
    virtual int Goal() const = 0;
    // A level is in play: from its board entry until it finishes.
    virtual bool Playing() const = 0;
    // The board would act on a tap now (in play and no merge running).
    virtual bool AcceptsTaps() const = 0;
    virtual BoardIds Board() const = 0;
    // World position (screen pixels, y up) of the centre of cell (x column, y row); none when
    // the cell has no view yet.
    virtual std::optional<Vec2> CellWorldPosition(int x, int y) const = 0;
    // The cells whose balls are bouncing as a hint right now, row by row.
    virtual std::vector<Cell> ShowingHint() const { return {}; }
};

}  // namespace bb::automation
