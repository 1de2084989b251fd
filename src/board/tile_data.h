#pragma once
// One board cell. Cells are created once when the board is built and live as long as the
// board; a level only writes their ids. The rules work on cells alone: a cell without a view
// skips every view call.
#include <array>
#include <cstddef>
#include <string>

namespace bb {

class ITileView;

struct TilePos {
    int x = 0;
    int y = 0;
    friend bool operator==(TilePos, TilePos) = default;
};

class TileData {
  public:
    // Up to four neighbours, in the order left, up, right, down.
    struct Around {
        std::array<TileData*, 4> cells{};
        std::size_t count = 0;
        TileData* const* begin() const { return cells.data(); }
        TileData* const* end() const { return cells.data() + count; }
        std::size_t size() const { return count; }
        bool empty() const { return count == 0; }
        TileData* operator[](std::size_t i) const { return cells[i]; }
    };

    TileData(int x, int y);

    int id = 0;        // 0 empty; 1..n colour (colour k shows sprite k - 1)
    std::string name;  // the cell's key, t_{x}_{y}
    int x = 0;         // column, 0 at the left
    int y = 0;         // row, 0 at the top
    ITileView* view = nullptr;
    TileData* up = nullptr;
    TileData* down = nullptr;
    TileData* left = nullptr;
    TileData* right = nullptr;
    int moveX = 0;  // pending move in cells; negative = to the left
    int moveY = 0;  // pending move in cells; positive = down

    int OrderV() const { return x + y * 10; }
    int OrderH() const { return y + x * 10; }
    TilePos MovePos() const { return {x + moveX, y + moveY}; }
    bool IsDisabled() const { return id == 0; }

    // Stores the id; an attached view is shown with icon id - 1 (-1 hides the icon).
    void SetID(int newId);
    void SetDisable() { SetID(0); }
    // Swaps the ids of two cells so that both views follow at once.
    static void Exchange(TileData& a, TileData& b);
    // Neighbours whose id equals tid; -1 means this cell's own id.
    Around CheckAround(int tid = -1) const;
    void ClearMoveData() {
        moveX = 0;
        moveY = 0;
    }
};

}  // namespace bb
