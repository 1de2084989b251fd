#pragma once
// The kind of PNG the art generator writes (8-bit RGBA or RGB, not interlaced), decoded straight
// into RGBA with libdeflate, several times faster than libpng's zlib: the atlases' decoding is
// most of the work between the start and the main window. Any other PNG is left to SDL_image.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/scene/sprite.h"

namespace bb {

// None when the bytes are not such a PNG or are damaged in any way (a bad checksum, a short or
// long image stream, an unknown filter, a colour key): the caller then reads the file the
// general way, which says what is wrong with it.
std::shared_ptr<Bitmap> DecodePlainPng(std::string_view file);

}  // namespace bb
