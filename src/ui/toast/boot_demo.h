#pragma once
// The start-up screen until the game's own start-up takes over: the loading screen fills while
// the three resource keys preload, then it gives way to a backdrop and a welcome toast.
namespace bb {

// Call once, with the frame loop about to run. Creates the UI manager (the "UIRoot" scene
// root) and registers the toast popup.
void StartBootDemo();

// True once the preload has finished and the toast is up.
bool BootDemoDone();

}  // namespace bb
