#pragma once
// Starting the game, as the app does it and as the end-to-end tests do it: one place, so both
// boot the same way. The frame loop then runs start-up as frames are stepped.
namespace bb::automation {

// Screen size in pixels for the canvas (the window's drawable size, or the headless screen).
void SetGameScreen(int widthPx, int heightPx);
// Makes the start-up object (once per process).
void BootGame();

}  // namespace bb::automation
