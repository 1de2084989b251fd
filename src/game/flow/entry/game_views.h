#pragma once
// Puts the game's own views into the seams of the board, the main window and the level
// lifecycle: the ball, label and praise views, the keyboard cursor, the one-off popups and the
// settings popup. Start-up runs it once; makers already installed (by tests) are kept.
namespace bb {

void InstallGameViews();

}  // namespace bb
