/*
 * Turns downloaded bytes into a Bitmap of RGBA pixels. DecodeImage recognises the format by its
 * leading bytes, reads the dimensions from the header itself and checks them before SDL_image
 * decodes anything; the decoded surface is then converted and copied row by row. DownloadImage
 * runs this inside an HttpGet callback, so network and decoding failures both reach the caller as
 * a null image with a text.
 */
#include "platform/net/image/image_download.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "platform/scene/sprite.h"

namespace bb::net {
namespace {

struct Size {
    int width = 0;
    int height = 0;
};

// Most significant byte first: 00 00 04 38 gives 1080. The caller makes sure that n bytes are
// there, and n may be at most 4.
std::uint32_t BigEndian(const unsigned char* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

bool IsPng(std::string_view b) {
    return b.size() >= 8 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n";
}
bool IsJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
           static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF;
}

// Width and height from the IHDR chunk, which a valid PNG has first.
bool PngSize(std::string_view b, Size& size) {
    // After the 8 signature bytes come a 4-byte chunk length and the chunk type at 12, then width
    // at 16 and height at 20, so 24 bytes cover every read below.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR")
        return false;
    auto* p = reinterpret_cast<const unsigned char*>(b.data());
    // Capped before the cast so that a huge value cannot turn negative: 0xFFFFFFFF becomes
    // 1073741824, which DecodeImage then refuses as too large.
    size.width = static_cast<int>(std::min<std::uint32_t>(BigEndian(p + 16, 4), 1u << 30));
    size.height = static_cast<int>(std::min<std::uint32_t>(BigEndian(p + 20, 4), 1u << 30));
    return true;
}

// Width and height from the first start-of-frame marker.
bool JpegSize(std::string_view b, Size& size) {
    auto* p = reinterpret_cast<const unsigned char*>(b.data());
    std::size_t i = 2;
    // Walks the segments from just after the two-byte start marker. Each round needs four bytes,
    // the marker and its length field.
    while (i + 4 <= b.size()) {
        if (p[i] != 0xFF)
            return false;
        unsigned char marker = p[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone without a length field, so only their two bytes are skipped.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, so less than 2 is malformed. A
        // segment at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        std::size_t length = BigEndian(p + i + 2, 2);
        if (length < 2)
            return false;
        // C4, C8 and CC fall inside the range but are not frame headers: Huffman tables, a
        // reserved code and arithmetic coding settings.
        bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (i + 9 > b.size())
                return false;
            // A precision byte follows the length, then height comes before width.
            size.height = static_cast<int>(BigEndian(p + i + 5, 2));
            size.width = static_cast<int>(BigEndian(p + i + 7, 2));
            return true;
        }
        i += 2 + length;
    }
    return false;
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr)
        *error = std::move(text);
}

}  // namespace

std::shared_ptr<Bitmap> DecodeImage(std::string_view bytes, std::string* error) {
    Size size;
    if (IsPng(bytes)) {
        if (!PngSize(bytes, size)) {
            SetError(error, "corrupt PNG header");
            return nullptr;
        }
    } else if (IsJpeg(bytes)) {
        if (!JpegSize(bytes, size)) {
            SetError(error, "corrupt JPEG header");
            return nullptr;
        }
    } else {
        SetError(error, "not a PNG or JPEG image");
        return nullptr;
    }
    // A side of exactly kMaxImageSide passes; 5000x3000 is refused for its width alone. A zero
    // side is refused too.
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxImageSide ||
        size.height > kMaxImageSide) {
        SetError(error, "image of " + std::to_string(size.width) + "x" +
                            std::to_string(size.height) + " pixels refused");
        return nullptr;
    }
    // Reads straight from the caller's bytes without a copy, so they must stay valid until the
    // load returns.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        SetError(error, SDL_GetError());
        return nullptr;
    }
    // The 1 makes SDL_image close rw itself, on failure as well, so it must not be closed again
    // here.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (loaded == nullptr) {
        SetError(error, std::string("decode failed: ") + IMG_GetError());
        return nullptr;
    }
    // Fixes the byte order to R, G, B, A whatever format the decoder produced, which the 4 bytes
    // per pixel below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        SetError(error, std::string("convert failed: ") + SDL_GetError());
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>(rgba->w, rgba->h);
    auto& pixels = bitmap->MutablePixels();
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    // Copied by rows because a surface's pitch may include padding: 3 pixels take 12 bytes, and
    // with a pitch of 16 the last 4 are left out.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + row * y,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(rgba->pitch) * y,
                    row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    bitmap->Touch();
    return bitmap;
}

int DownloadImage(std::string url, ImageCallback done, HttpLimits limits) {
    return HttpGet(
        std::move(url),
        [done = std::move(done)](const HttpResult& result) {
            if (!result.ok) {
                done(nullptr, result.error);
                return;
            }
            std::string error;
            std::shared_ptr<Bitmap> image = DecodeImage(result.body, &error);
            // DecodeImage writes the text only when it fails, so a picture arrives with an empty
            // error.
            done(std::move(image), error);
        },
        limits);
}

}  // namespace bb::net
