/*
 * Passes the screen size to the UI framework and creates the game's entry object.
 */
#include "app/automation/game/game_boot.h"

#include "framework/ui/canvas_scaler.h"
#include "game/flow/entry/game_entry.h"

namespace bb::automation {

void SetGameScreen(int widthPx, int heightPx) {
    SetScreenSize(widthPx, heightPx);
}

void BootGame() {
    GameEntry::Create();
}

}  // namespace bb::automation
