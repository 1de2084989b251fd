/*
 * Connects the board, main window and level lifecycle to concrete views by handing them factory
 * functions, so those parts need not include the view classes. The board factories are filled in
 * locally and installed as one set, while the popup makers are filled one at a time. It has to run
 * before the main window is built.
 */
#include "game/flow/entry/game_views.h"

#include "board/views/board_cursor.h"
#include "board/views/merge_info_view.h"
#include "board/views/score_item_view.h"
#include "board/views/tile.h"
#include "game/flow/controller/flow_popups.h"
#include "ui/luckydraw/popup_lucky_draw.h"
#include "ui/main/board_view_factories.h"
#include "ui/popups/money/money_popups.h"
#include "ui/popups/one_off_popups.h"
#include "ui/popups/popup_focus.h"
#include "ui/settings/popup_setting.h"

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

    InstallOneOffPopups();
    PopupFocus::Install();
    InstallMoneyPopups();
    InstallPopupSetting();
    InstallLuckyDrawPopups();
    // Makers already in place (a test's) are kept.
    FlowPopups& popups = FlowPopups::Installed();
    // An empty std::function tests false, so only unset makers are filled. Each reduces the opened
    // popup to a bool, which lets the caller log a failed opening.
    if (!popups.guideMoney) {
        popups.guideMoney = [](FlowPopups::Callback onClose) {
            return OpenPopupGuideMoney(std::move(onClose)) != nullptr;
        };
    }
    if (!popups.firstFlower) {
        popups.firstFlower = [](FlowPopups::Callback onClose) {
            return OpenPopupFirstFlower(std::move(onClose)) != nullptr;
        };
    }
    // Takes no callback, since the controller records this prompt as shown before opening it.
    if (!popups.firstWithdrawClaim) {
        popups.firstWithdrawClaim = [] { return OpenPopupFirstWithdrawClaim() != nullptr; };
    }
}

}  // namespace bb
