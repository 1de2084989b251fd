#pragma once
// How the game's window is made on this platform.
#include <cstdint>

namespace bb {

// SDL_CreateWindow's flags: resizable; in the browser also drawn at the display's pixel
// density (the canvas holds devicePixelRatio pixels per CSS pixel).
std::uint32_t WindowCreationFlags();

}  // namespace bb
