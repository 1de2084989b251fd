// libFuzzer target: the game's own PNG and JPEG readers on damaged packaged pictures. Neither
// crashes, reads outside the bytes or takes memory the bytes cannot fill, and every PNG the
// fast reader gives back has SDL_image's pixels.
// Mutated bytes would rarely pass a PNG's checksums or a deflate stream's, so each input is
// also read twice more: with its chunks' checksums made right, and as the raw rows (filter
// bytes included) of a small picture packed into a well-formed PNG.
#include <SDL.h>
#include <SDL_image.h>
#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/assets/jpeg_decode.h"
#include "platform/assets/png_decode.h"

namespace {

void PutBigEndian(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

std::uint32_t BigEndian(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}

void AppendChunk(std::string& png, const char* type, std::string_view data) {
    const std::size_t at = png.size();
    png.append(4, '\0');
    png.append(type, 4);
    png.append(data);
    png.append(4, '\0');
    PutBigEndian(png, at, static_cast<std::uint32_t>(data.size()));
    PutBigEndian(png, png.size() - 4, libdeflate_crc32(0, png.data() + at + 4, data.size() + 4));
}

// The bytes with every whole chunk's checksum rewritten.
std::string WithChecksumsMended(std::string png) {
    std::size_t at = 8;
    while (png.size() >= at + 12) {
        const std::uint32_t length = BigEndian(png, at);
        if (length > png.size() - at - 12)
            break;
        PutBigEndian(png, at + 8 + length, libdeflate_crc32(0, png.data() + at + 4, length + 4));
        at += 12 + std::size_t{length};
    }
    return png;
}

// A picture of up to 32 x 32 whose header comes from the first bytes and whose filtered rows
// are the rest, deflated as the art generator would.
std::string PackedPicture(std::string_view bytes) {
    if (bytes.size() < 3)
        return {};
    const std::uint32_t width = 1 + static_cast<unsigned char>(bytes[0]) % 32;
    const std::uint32_t height = 1 + static_cast<unsigned char>(bytes[1]) % 32;
    const bool rgba = (bytes[2] & 1) != 0;
    std::string rows(bytes.substr(3));
    rows.resize((width * (rgba ? 4 : 3) + 1) * height, '\0');
    std::string header(13, '\0');
    PutBigEndian(header, 0, width);
    PutBigEndian(header, 4, height);
    header[8] = 8;
    header[9] = rgba ? 6 : 2;
    libdeflate_compressor* deflater = libdeflate_alloc_compressor(6);
    BB_FUZZ_CHECK(deflater != nullptr);
    std::string stream(libdeflate_zlib_compress_bound(deflater, rows.size()), '\0');
    stream.resize(
        libdeflate_zlib_compress(deflater, rows.data(), rows.size(), stream.data(), stream.size()));
    libdeflate_free_compressor(deflater);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", stream);
    AppendChunk(png, "IEND", {});
    return png;
}

void CheckSize(const bb::Bitmap& picture) {
    BB_FUZZ_CHECK(picture.Width() > 0 && picture.Height() > 0);
    BB_FUZZ_CHECK(picture.Pixels().size() ==
                  static_cast<std::size_t>(picture.Width()) * picture.Height() * 4);
}

// The fast reader's picture against SDL_image's reading of the same bytes.
void CheckAgainstSdlImage(std::string_view png) {
    const auto fast = bb::DecodePlainPng(png);
    if (!fast)
        return;
    CheckSize(*fast);
    SDL_Surface* loaded =
        IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    BB_FUZZ_CHECK(loaded != nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    BB_FUZZ_CHECK(rgba != nullptr && rgba->w == fast->Width() && rgba->h == fast->Height());
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        BB_FUZZ_CHECK(std::memcmp(static_cast<const char*>(rgba->pixels) + y * rgba->pitch,
                                  fast->Pixels().data() + y * rowBytes, rowBytes) == 0);
    SDL_FreeSurface(rgba);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bb::log::SetConsoleEnabled(false);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckAgainstSdlImage(bytes);
    CheckAgainstSdlImage(WithChecksumsMended(std::string(bytes)));
    CheckAgainstSdlImage(PackedPicture(bytes));
    const int halvings = size == 0 ? 0 : data[size - 1] % 4;
    if (const auto jpeg = bb::DecodeJpegHalved(bytes, halvings))
        CheckSize(*jpeg);
    return 0;
}
