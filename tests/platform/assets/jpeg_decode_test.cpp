/*
 * Checks the JPEG decoder that reads a picture directly at a half, a quarter or an eighth of its
 * size. The packaged background is the sample: its reduced reading is compared with the whole
 * picture halved step by step, and cut or foreign bytes must give null. The last test goes through
 * the atlas loader, where a size that differs from the description makes it fall back to a whole
 * read.
 */
#include "platform/assets/jpeg_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "asset_fixture.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/sprite_atlas.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"

namespace bb {
namespace {

const std::filesystem::path kBackground = "game/atlas/main_bg.jpg";

// An unreadable file gives an empty string, which the decoder refuses. A test that expects
// refusals must therefore check first that the sample is not empty.
std::string PackagedBackground() {
    return storage::ReadFile(AssetStore::DefaultRoot() / kBackground).value_or("");
}

struct Difference {
    double mean = 0;
    int largest = 0;
};

// Both bitmaps must have the same size and at least one pixel: b is indexed by the length of a,
// which is also the divisor. Alpha bytes count too, so for opaque pictures a mean of 1.5 stands
// for 2.0 over the three colour channels.
Difference Compare(const Bitmap& a, const Bitmap& b) {
    Difference d;
    const auto& pa = a.Pixels();
    const auto& pb = b.Pixels();
    long long sum = 0;
    for (std::size_t i = 0; i < pa.size(); ++i) {
        const int delta = std::abs(pa[i] - pb[i]);
        sum += delta;
        d.largest = std::max(d.largest, delta);
    }
    d.mean = static_cast<double>(sum) / static_cast<double>(pa.size());
    return d;
}

// Read at a smaller size, a background is the same picture as read whole and halved: the same
// size, opaque, and within a few levels of it.
TEST(HalvedJpeg, MatchesTheWholePictureHalvedAtEachScale) {
    const std::string file = PackagedBackground();
    auto whole = LoadBitmap(AssetStore::DefaultRoot() / kBackground);
    ASSERT_NE(whole, nullptr);
    for (int halvings = 1; halvings <= 3; ++halvings) {
        // Halved once more in each round, so whole is at 1/2, 1/4 and 1/8 as halvings goes 1, 2,
        // 3.
        whole = HalveBitmap(*whole);
        const auto halved = DecodeJpegHalved(file, halvings);
        ASSERT_NE(halved, nullptr) << halvings;
        ASSERT_EQ(halved->Width(), whole->Width()) << halvings;
        ASSERT_EQ(halved->Height(), whole->Height()) << halvings;
        const auto& px = halved->Pixels();
        for (std::size_t i = 3; i < px.size(); i += 4)
            ASSERT_EQ(px[i], 255) << halvings;
        const Difference d = Compare(*halved, *whole);
        EXPECT_LT(d.mean, 1.5) << halvings;
        EXPECT_LE(d.largest, 48) << halvings;
    }
}

TEST(HalvedJpeg, RefusesWhatItDoesNotTake) {
    const std::string file = PackagedBackground();
    ASSERT_FALSE(file.empty());
    const struct {
        const char* what;
        std::string bytes;
        int halvings;
    } cases[] = {
        {"no bytes", "", 1},
        {"not a JPEG", "\x89PNG\r\n\x1a\n and more", 1},
        {"cut short", file.substr(0, file.size() / 2), 1},
        {"only the header", file.substr(0, 600), 1},
        {"a sixteenth", file, 4},
        {"a negative scale", file, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeJpegHalved(c.bytes, c.halvings), nullptr) << c.what;
}

// An atlas whose JPEG is not the size its description gives is read whole, as before.
TEST(HalvedJpeg, AnAtlasWithAnotherSizeThanDescribedIsReadWhole) {
    testing::TempAssetRoot root;
    root.Write("bg/bg.jpg", PackagedBackground());
    root.Write("bg/bg.atlas.json",
               R"({"image": "bg.jpg", "width": 1000, "height": 1928,
                   "sprites": [{"name": "bg", "x": 0, "y": 0, "w": 1000, "h": 1928}]})");
    SetAtlasDisplayScale(0.5f);
    log::Capture capture;
    const auto atlas = LoadSpriteAtlas(root.Path() / "bg/bg.atlas.json");
    // The scale is shared by the whole process, so it is put back before the first assertion that
    // could leave the test.
    SetAtlasDisplayScale(1.0f);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(capture.CountContaining("image is not the 1000x1928 described; read it whole"), 1u);
    // The texture is half of the picture's own width, not half of the described 1000. The sprite
    // rectangle below still follows the description: 1000 / 2 = 500.
    EXPECT_EQ(atlas->Texture()->Width(), 544);
    ASSERT_NE(atlas->Find("bg"), nullptr);
    EXPECT_FLOAT_EQ(atlas->Find("bg")->rect.width, 500.0f);
}

}  // namespace
}  // namespace bb
