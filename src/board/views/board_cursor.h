#pragma once
// Keyboard play: a highlight ring over one board cell. The arrow keys move it (clamped to the
// board, row 0 at the top), Enter or Space taps the ball under it exactly as a pointer press
// would. The first key only reveals the ring where it is. Keys are ignored while a popup is
// showing, as the popup's mask would stop a pointer too. A mouse or touch press hides the ring
// again until the next key.
#include <memory>

#include "board/tile_data.h"
#include "platform/input/input_router.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"

namespace bb {

class Grid;

class BoardCursor final : public Behaviour {
  public:
    static constexpr float RING_SIZE = 124.0f;  // UI units; a cell is 102
    static constexpr TilePos START = {0, 9};    // bottom-left: the last cell to empty

    BoardCursor() = default;
    // The grid and the ring are runtime wiring: a copy starts without them.
    BoardCursor(const BoardCursor& other) : Behaviour(other) {}
    const char* TypeName() const override { return "BoardCursor"; }
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<BoardCursor>(*this);
    }

    // Adds a cursor to the board root (the parent of the cell views) for `grid`, which must
    // outlive it or be taken back with SetGrid(nullptr). Null for a null root.
    static BoardCursor* Attach(Node* tileRoot, Grid* grid);
    void SetGrid(Grid* grid) { _grid = grid; }

    // What a key does (the input router calls this while the cursor is enabled).
    void OnKey(Key key);
    // A pointer press: the player is using the mouse or touch, so the ring goes.
    void OnPointer();

    TilePos Cursor() const { return _pos; }
    bool Shown() const { return _shown; }
    Node* Ring() const { return _ring.Get(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the ring above the cells, which a sparkling cell may have moved past it.
    void LateUpdate() override;

  private:
    void Reveal();
    void PlaceRing(bool pop);
    Node* EnsureRing();

    Grid* _grid = nullptr;
    TilePos _pos = START;
    bool _shown = false;
    NodeRef _ring;
    int _listener = 0;
    int _pointerListener = 0;
};

}  // namespace bb
