/*
 * Feeds encoded pictures and malformed bytes to DecodeImage and checks the bitmap or the error
 * text it gives back. Encode makes the valid pictures at run time through a temporary file.
 * Failure shows as a null bitmap with a filled error string.
 */
#include "platform/net/image/image_download.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/sprite.h"

namespace bb::net {
namespace {

namespace fs = std::filesystem;

// The bytes of a w x h picture of one colour, saved by SDL_image as PNG or JPEG.
std::string Encode(int w, int h, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 250, 250, 250, 255));
    // The process id keeps test processes that run side by side from overwriting each other's
    // file.
    fs::path file = fs::temp_directory_path() /
                    ("bb_image_" + std::to_string(::getpid()) + (jpeg ? ".jpg" : ".png"));
    if (jpeg) {
        IMG_SaveJPG(s, file.string().c_str(), 90);
    } else {
        IMG_SavePNG(s, file.string().c_str());
    }
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    fs::remove(file);
    return bytes.str();
}

TEST(DecodeImage, PngAndJpegDecodeToTheirSize) {
    for (bool jpeg : {false, true}) {
        std::string error;
        auto bitmap = DecodeImage(Encode(17, 9, jpeg), &error);
        ASSERT_NE(bitmap, nullptr) << error;
        EXPECT_EQ(bitmap->Width(), 17);
        EXPECT_EQ(bitmap->Height(), 9);
        // JPEG is lossy, so the colour may drift by up to 3; alpha must be exactly 255 for both
        // formats.
        EXPECT_NEAR(bitmap->Pixels()[0], 250, 3);
        EXPECT_EQ(bitmap->Pixels()[3], 255);
    }
}

TEST(DecodeImage, RefusesOversizedPicturesBeforeDecoding) {
    for (bool jpeg : {false, true}) {
        std::string error;
        // One pixel too many in width is refused although the picture is only 1 high, so the limit
        // holds for a side, not just the area.
        EXPECT_EQ(DecodeImage(Encode(kMaxImageSide + 1, 1, jpeg), &error), nullptr);
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
    }
}

TEST(DecodeImage, RefusesOtherFormatsAndBrokenHeaders) {
    // Explicit lengths matter where the bytes include a zero: the last string would otherwise end
    // after 4 of its 6 bytes.
    for (std::string bytes : {std::string(), std::string("GIF89a"), std::string("BM....."),
                              std::string("\x89PNG\r\n\x1a\n", 8), std::string("\xff\xd8\xff", 3),
                              std::string("\xff\xd8\xff\xe0\x00\x01", 6)}) {
        std::string error;
        EXPECT_EQ(DecodeImage(bytes, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace bb::net
