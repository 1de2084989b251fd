#pragma once
// The back key (Escape on the desktop, Back on a phone) while a popup shows: it presses the top
// popup's close button when it has one that can be pressed, and never quits the game from under
// a popup. With no popup showing it asks first ("退出游戏？"); its 退出 asks the app to quit,
// which saves on the way out. Closing the window still quits at once.
namespace bb::app {

void InstallBackKey();

// What one press of the back key does now; true when a popup took it.
bool HandleBackKey();

}  // namespace bb::app
