#pragma once
// A JPEG decoded straight into RGBA at a half, quarter or eighth of its size when the window
// shows no more (libjpeg scales in its inverse DCT): the backgrounds are the largest pictures
// of a start, and reading them whole to halve them afterwards costs about three times as much.
#include <memory>
#include <string_view>

#include "platform/scene/sprite.h"

namespace bb {

// The picture halved `halvings` times (0 to 3; each halving rounds odd sizes up, as
// HalveBitmap does). None when the bytes are not a JPEG this reader takes or are damaged:
// the caller then reads the file the general way, which says what is wrong with it.
std::shared_ptr<Bitmap> DecodeJpegHalved(std::string_view file, int halvings);

}  // namespace bb
