#include "platform/window/window_flags.h"

#include <SDL2/SDL.h>

namespace bb {

// On the desktop the window surface of the software path is measured in window units, so the
// window stays at one pixel per unit.
std::uint32_t WindowCreationFlags() {
    return SDL_WINDOW_RESIZABLE;
}

}  // namespace bb
