#include "platform/assets/jpeg_decode.h"

namespace bb {

// The page reads its JPEGs through SDL_image (and at its phone's scale keeps them whole).
std::shared_ptr<Bitmap> DecodeJpegHalved(std::string_view, int) {
    return nullptr;
}

}  // namespace bb
