#pragma once
// Puts the game's own views into the framework's seams: the board's ball, label and praise
// views, and the one-off popups of the level lifecycle. Start-up runs it once; idempotent.
namespace bb {

void InstallGameViews();

}  // namespace bb
