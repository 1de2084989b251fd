#include "game/flow/entry/game_views.h"

#include "game/board/views/board_cursor.h"
#include "game/board/views/merge_info_view.h"
#include "game/board/views/score_item_view.h"
#include "game/board/views/tile.h"
#include "ui/main/board_view_factories.h"

namespace bb {

void InstallGameViews() {
    BoardViewFactories views;
    views.tile = [](Node* tileTemplate, Node* tileRoot, TileData& cell) {
        return CreateTileView(tileTemplate, tileRoot, cell);
    };
    views.score = [](Node* scoreTemplate) { return CreateScoreItemView(scoreTemplate); };
    views.mergeInfo = [](Node* host) { return CreateMergeInfoView(host); };
    views.boardReady = [](Node* tileRoot, Grid* grid) { BoardCursor::Attach(tileRoot, grid); };
    BoardViewFactories::Install(std::move(views));
}

}  // namespace bb
