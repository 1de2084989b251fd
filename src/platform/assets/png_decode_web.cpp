#include "platform/assets/png_decode.h"

namespace bb {

// The page has no libdeflate: its PNGs go through SDL_image.
std::shared_ptr<Bitmap> DecodePlainPng(std::string_view) {
    return nullptr;
}

}  // namespace bb
