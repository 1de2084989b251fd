#pragma once
// How the game's window is made on this platform.
#include <cstdint>

struct SDL_Window;

namespace bb {

// SDL_CreateWindow's flags: resizable; in the browser also drawn at the display's pixel
// density (the canvas holds devicePixelRatio pixels per CSS pixel).
std::uint32_t WindowCreationFlags();
// Gives the window the game's icon where the system shows one (task bar, window switcher); in
// the browser the page's own icon stands for it, and the package carries no icon files.
void SetWindowIcon(SDL_Window* window);

}  // namespace bb
