/*
 * Answers the script driver's questions about the running game by reading the live GameController
 * and its board grid. The probe holds no state of its own: each query looks the controller up
 * again, so its answers follow the game from frame to frame. Ready() has to be asked first, since
 * the other queries go through Controller(), which dereferences the pointer unchecked.
 */
#include "app/automation/game/controller_probe.h"

#include "board/grid.h"
#include "board/tile_view.h"
#include "board/views/tile.h"
#include "game/flow/controller/game_controller.h"

namespace bb::automation {
namespace {

class ControllerProbe final : public GameProbe {
  public:
    bool Ready() const override { return GameController::Instance() != nullptr; }
    int Level() const override { return Controller().CurLevel(); }
    int Score() const override { return Controller().Score(); }
    int Goal() const override { return Controller().GoalScore(); }
    bool Playing() const override { return Controller().IsPlayingState(); }

    bool AcceptsTaps() const override {
        const Grid* grid = Controller().GetGrid();
        // The grid can still be null while the controller exists, so it is tested before its click
        // switch is read.
        return Controller().IsPlayingState() && grid && grid->EnableClick();
    }

    BoardIds Board() const override {
        const auto ids = Controller().GetBoardIds();
        BoardIds out{};
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x)
                out[y][x] = ids[y][x];
        }
        return out;
    }

    std::optional<Vec2> CellWorldPosition(int x, int y) const override {
        Grid* grid = Controller().GetGrid();
        TileData* cell = grid ? grid->Find(x, y) : nullptr;
        if (!cell || !cell->view)
            return std::nullopt;
        const Vec3 p = cell->view->Position();
        return Vec2{p.x, p.y};
    }

    // A ball view animates its sequence only for the entry, the hint and the no-move flash;
    // while the board takes taps only the hint can be running.
    std::vector<Cell> ShowingHint() const override {
        std::vector<Cell> cells;
        Grid* grid = Controller().GetGrid();
        if (!grid || !AcceptsTaps())
            return cells;
        for (const TileData& cell : grid->Tiles()) {
            // A cell without a view gives a null cast and is skipped, as is a view that is not a
            // Tile.
            const auto* tile = dynamic_cast<const Tile*>(cell.view);
            if (tile && cell.id != 0 && tile->IsShowingHint())
                cells.push_back({cell.x, cell.y});
        }
        return cells;
    }

  private:
    // Precondition: Ready() was true, because a null instance is dereferenced here.
    static GameController& Controller() { return *GameController::Instance(); }
};

}  // namespace

std::shared_ptr<const GameProbe> MakeControllerProbe() {
    return std::make_shared<ControllerProbe>();
}

}  // namespace bb::automation
