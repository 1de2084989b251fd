#include "platform/window/window_flags.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/install/asset_root.h"
#include "platform/log/log.h"

namespace bb {

// On the desktop the window surface of the software path is measured in window units, so the
// window stays at one pixel per unit.
std::uint32_t WindowCreationFlags() {
    return SDL_WINDOW_RESIZABLE;
}

// A window without one is no loss.
void SetWindowIcon(SDL_Window* window) {
    const auto path = install::AssetRoot() / "icon" / "ballbloom_64.png";
    if (SDL_Surface* icon = IMG_Load(path.c_str())) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    } else {
        log::Warning("window: no icon at {}: {}", path.string(), IMG_GetError());
    }
}

}  // namespace bb
