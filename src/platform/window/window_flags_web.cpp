#include "platform/window/window_flags.h"

#include <SDL2/SDL.h>

namespace bb {

// A phone's browser shows two or three pixels per CSS pixel: the canvas holds them all.
std::uint32_t WindowCreationFlags() {
    return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
}

void SetWindowIcon(SDL_Window*) {}

}  // namespace bb
