#pragma once
// How the main window makes the board's views from its templates. The views live in their own
// module; start-up installs the makers, and a window without them runs the board without views
// (tests, headless tools).
#include <functional>
#include <memory>

#include "board/merge_info.h"
#include "board/score_item.h"
#include "board/tile_data.h"
#include "board/tile_view.h"

namespace bb {

class Node;
class Grid;

struct BoardViewFactories {
    // A cell's view: a copy of `tileTemplate` under `tileRoot`, linked to `cell`.
    std::function<std::unique_ptr<ITileView>(Node* tileTemplate, Node* tileRoot, TileData& cell)>
        tile;
    // The view of the score label template itself (clones go beside it).
    std::function<std::unique_ptr<IScoreItemView>(Node* scoreTemplate)> score;
    // The praise word's view over its host node.
    std::function<std::unique_ptr<IMergeInfoView>(Node* mergeInfoHost)> mergeInfo;
    // Runs once the board has its views (keyboard play and the like).
    std::function<void(Node* tileRoot, Grid* grid)> boardReady;

    static BoardViewFactories& Installed();
    static void Install(BoardViewFactories factories) { Installed() = std::move(factories); }
};

}  // namespace bb
