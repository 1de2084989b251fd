/*
 * Wraps a bitmap's pixels in a temporary SDL surface and has SDL_image write it; each failure logs
 * a warning and returns false.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/log/log.h"
#include "platform/render/renderer.h"

namespace bb {

bool SavePng(const Bitmap& bitmap, const std::filesystem::path& file) {
    if (bitmap.Width() == 0 || bitmap.Height() == 0) {
        log::Warning("render: nothing to write to {}", file.string());
        return false;
    }
    // The surface borrows the pixels without copying, so the bitmap must outlive it and
    // SDL_FreeSurface leaves them alone. Rows are tightly packed, 4 bytes per pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(bitmap.Pixels().data()), bitmap.Width(), bitmap.Height(), 32,
        bitmap.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::Warning("render: cannot write {}: {}", file.string(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) {
        log::Warning("render: cannot write {}: {}", file.string(), IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace bb
