/*
 * Compares the fast PNG reader with SDL_image, pixel for pixel, and checks that it gives null for
 * input it does not take. Most input is built here: a PngSpec and fixed random pixels go through
 * EncodePng, which filters, compresses and wraps them into chunks. A refusal case either changes
 * the spec before encoding or damages the finished bytes. The packaged PNGs are compared as well,
 * and a palette file shows that LoadBitmap still reads what the fast reader declines.
 */
#include "platform/assets/png_decode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/assets/sprite_atlas.h"
#include "platform/storage/files.h"

namespace bb {
namespace {

// A PNG written here chunk by chunk, so that each way of being different or damaged can be made.
struct PngSpec {
    // The defaults describe a valid RGBA picture, so a refusal case that changes one field is
    // refused for that field alone. With four rows, the default filters reach only 0 to 3.
    int width = 5, height = 4;
    int channels = 4;  // colour type 6; 3 is type 2
    int depth = 8;
    int interlace = 0;
    std::vector<int> filters = {0, 1, 2, 3, 4};  // one per row, repeating
    std::string extraChunk;                      // type of an empty chunk before IDAT, if any
    int streamBytesMore = 0;                     // image stream longer (+) or shorter (-)
};

// PNG stores its integers with the highest byte first: 0x01020304 becomes the bytes 1, 2, 3, 4.
std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The length counts only the data, but the checksum covers type and data together. A chunk is thus
// 12 bytes longer than its data, and an empty one such as IEND is exactly 12 bytes.
std::string Chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return BigEndian(static_cast<std::uint32_t>(data.size())) + body +
           BigEndian(libdeflate_crc32(0, body.data(), body.size()));
}

// Picks whichever of left (a), above (b) and above-left (c) is nearest to a + b - c. Ties go to a,
// then b, an order that decoders must share. For a = 10, b = 20, c = 12 the estimate is 18, the
// distances are 8, 2 and 6, and the result is 20.
int PaethOf(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The picture's bytes, 3 or 4 a pixel, random but fixed.
std::vector<std::uint8_t> Picture(const PngSpec& s) {
    std::mt19937 rng(7);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(s.width) * s.height * s.channels);
    // At least a quarter of the bytes are 255, so fully opaque alpha turns up among the arbitrary
    // values. The fixed seed gives the same picture on each run.
    for (auto& b : px)
        b = static_cast<std::uint8_t>(rng() % 4 == 0 ? 255 : rng());
    return px;
}

std::string EncodePng(const PngSpec& s, const std::vector<std::uint8_t>& px) {
    const int bpp = s.channels, row = s.width * bpp;
    std::string raw;
    for (int y = 0; y < s.height; ++y) {
        const int filter = s.filters[y % s.filters.size()];
        raw += static_cast<char>(filter);
        for (int i = 0; i < row; ++i) {
            // Predictions use the original bytes, not the filtered ones, and neighbours outside
            // the picture count as 0. The difference is kept modulo 256: 5 with a prediction of
            // 250 is stored as 11, and 11 + 250 = 261 gives 5 again. A filter number above 4
            // predicts 0, so only its tag is wrong.
            const int x = px[y * row + i];
            const int a = i >= bpp ? px[y * row + i - bpp] : 0;
            const int b = y > 0 ? px[(y - 1) * row + i] : 0;
            const int c = y > 0 && i >= bpp ? px[(y - 1) * row + i - bpp] : 0;
            const int pred = filter == 1   ? a
                             : filter == 2 ? b
                             : filter == 3 ? (a + b) / 2
                             : filter == 4 ? PaethOf(a, b, c)
                                           : 0;
            raw += static_cast<char>(x - pred);
        }
    }
    // The length is changed before compression, so the compressed stream and its checksums stay
    // valid and only the amount of image data is off. A negative count must not exceed the size of
    // raw.
    if (s.streamBytesMore > 0)
        raw.append(static_cast<std::size_t>(s.streamBytesMore), '\0');
    else
        raw.resize(raw.size() + s.streamBytesMore);
    libdeflate_compressor* deflater = libdeflate_alloc_compressor(6);
    // The buffer starts at the worst-case size, so compression cannot run out of room, and is then
    // cut to the length really written.
    std::string stream(libdeflate_zlib_compress_bound(deflater, raw.size()), '\0');
    stream.resize(
        libdeflate_zlib_compress(deflater, raw.data(), raw.size(), stream.data(), stream.size()));
    libdeflate_free_compressor(deflater);
    // Depth and interlace change only these 13 header bytes; the rows stay plain 8-bit data. The
    // refusal therefore has to come from reading the header.
    const std::string header =
        BigEndian(s.width) + BigEndian(s.height) + static_cast<char>(s.depth) +
        static_cast<char>(s.channels == 4 ? 6 : 2) + '\0' + '\0' + static_cast<char>(s.interlace);
    std::string file = "\x89PNG\r\n\x1a\n";
    file += Chunk("IHDR", header);
    file += Chunk("gAMA", BigEndian(45455));  // ancillary: passed over
    if (!s.extraChunk.empty())
        file += Chunk(s.extraChunk, "");
    // Split in two, as encoders may.
    file += Chunk("IDAT", stream.substr(0, stream.size() / 2));
    file += Chunk("IDAT", stream.substr(stream.size() / 2));
    file += Chunk("IEND", "");
    return file;
}

// What SDL_image makes of the same bytes, as RGBA.
std::vector<std::uint8_t> GeneralReading(const std::string& file) {
    // The final 1 tells SDL_image to close the memory stream itself. A file it cannot read gives
    // an empty vector, which equals no decoded picture.
    SDL_Surface* loaded =
        IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    if (loaded == nullptr)
        return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // Surface rows may be padded to a longer pitch, so they are copied one by one into a buffer
    // without gaps.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

TEST(PlainPng, EveryFilterOfRgbaAndRgbDecodesAsSdlImageReadsIt) {
    for (int channels : {4, 3}) {
        for (const std::vector<int>& filters :
             std::vector<std::vector<int>>{{0}, {1}, {2}, {3}, {4}, {4, 3, 2, 1, 0}}) {
            // The seven rows go through the mixed filter list once and start it again. Filters 2,
            // 3 and 4 each also fall on the first row, where there is nothing above to predict
            // from.
            PngSpec spec;
            spec.width = 13;
            spec.height = 7;
            spec.channels = channels;
            spec.filters = filters;
            const std::string file = EncodePng(spec, Picture(spec));
            const auto bitmap = DecodePlainPng(file);
            ASSERT_NE(bitmap, nullptr) << channels << " channels, filter " << filters[0];
            EXPECT_EQ(bitmap->Width(), 13);
            EXPECT_EQ(bitmap->Height(), 7);
            EXPECT_EQ(bitmap->Pixels(), GeneralReading(file))
                << channels << " channels, filter " << filters[0];
        }
    }
}

TEST(PlainPng, EveryPackagedPngDecodesAsSdlImageReadsIt) {
    int checked = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(AssetStore::DefaultRoot())) {
        if (entry.path().extension() != ".png")
            continue;
        const auto file = storage::ReadFile(entry.path());
        ASSERT_TRUE(file.has_value()) << entry.path();
        const auto bitmap = DecodePlainPng(*file);
        // A packaged PNG that the fast reader declines fails here, even though LoadBitmap could
        // still read it. Art added to the package thus has to stay in the forms the reader takes.
        ASSERT_NE(bitmap, nullptr) << entry.path();
        EXPECT_EQ(bitmap->Pixels(), GeneralReading(*file)) << entry.path();
        ++checked;
    }
    // Guards against passing without comparing anything, for instance when the asset folder holds
    // no PNGs.
    EXPECT_GE(checked, 6);
}

// spec changes the description before encoding and damage changes the encoded bytes. Either may be
// left empty and is then skipped.
struct Refusal {
    const char* what;
    std::function<void(PngSpec&)> spec;
    std::function<void(std::string&)> damage;
};

// gtest finds this through the type's namespace and prints the case's name instead of the raw
// bytes of the struct, so it must stay beside Refusal.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.what;
}

class PlainPngRefusal : public ::testing::TestWithParam<Refusal> {};

// Whatever the fast reader does not take, or finds damaged, is none: never a wrong picture.
TEST_P(PlainPngRefusal, GivesNone) {
    PngSpec spec;
    if (GetParam().spec)
        GetParam().spec(spec);
    std::string file = EncodePng(spec, Picture(spec));
    if (GetParam().damage)
        GetParam().damage(file);
    EXPECT_EQ(DecodePlainPng(file), nullptr);
}

// Gives the position of the type name, which is the first IDAT when there are two. The chunk's
// length begins 4 bytes before it and the data 4 bytes after it.
std::size_t At(const std::string& file, const char* type) {
    return file.find(type);
}

// Offsets count from a type name. Removing 12 bytes from the end takes away exactly IEND. IDAT + 6
// is the third data byte, just past the two-byte zlib header, and its checksum is not renewed.
// IDAT - 4 is the top byte of the length: 0x7f there claims over two billion bytes while still
// being positive as a signed 32-bit number, so adding it to a position can overflow.
INSTANTIATE_TEST_SUITE_P(
    Files, PlainPngRefusal,
    ::testing::Values(
        Refusal{"16 bits a channel", [](PngSpec& s) { s.depth = 16; }, {}},
        Refusal{"interlaced", [](PngSpec& s) { s.interlace = 1; }, {}},
        Refusal{"a colour key", [](PngSpec& s) { s.extraChunk = "tRNS"; }, {}},
        Refusal{"an unknown critical chunk", [](PngSpec& s) { s.extraChunk = "QUUX"; }, {}},
        Refusal{"a stream one byte short", [](PngSpec& s) { s.streamBytesMore = -1; }, {}},
        Refusal{"a stream one byte long", [](PngSpec& s) { s.streamBytesMore = 1; }, {}},
        Refusal{"no width", [](PngSpec& s) { s.width = 0; }, {}},
        Refusal{"wider than the limit",
                [](PngSpec& s) {
                    // One more than 16384. A single row keeps the pixel data small, at 65540
                    // bytes.
                    s.width = 16385;
                    s.height = 1;
                },
                {}},
        Refusal{"an unknown row filter",
                [](PngSpec& s) {
                    // The first row is valid and the second is not, so the reader has to give up
                    // on a picture it has partly unfiltered.
                    s.filters = {0, 5};
                },
                {}},
        Refusal{"not a PNG", {}, [](std::string& f) { f[1] = 'J'; }},
        Refusal{"empty", {}, [](std::string& f) { f.clear(); }},
        Refusal{"cut before the end", {}, [](std::string& f) { f.resize(f.size() - 12); }},
        Refusal{"cut inside a chunk", {}, [](std::string& f) { f.resize(At(f, "IDAT") + 20); }},
        Refusal{"a flipped byte in the stream",
                {},
                [](std::string& f) { f[At(f, "IDAT") + 6] ^= 0x10; }},
        Refusal{"a chunk longer than the file",
                {},
                [](std::string& f) { f[At(f, "IDAT") - 4] = '\x7f'; }},
        Refusal{"the header not first", {}, [](std::string& f) {
                    // Takes the whole gAMA chunk, 12 bytes plus 4 of data, and moves it to just
                    // behind the 8-byte signature. Its checksum stays right, so only the order is
                    // wrong. It is erased first because inserting would shift its position.
                    const std::size_t gama = At(f, "gAMA") - 4;
                    const std::string chunk = f.substr(gama, 16);
                    f.erase(gama, 16);
                    f.insert(8, chunk);
                }}));

// A PNG the fast reader leaves alone (here one with a palette) still loads, through SDL_image.
TEST(PlainPng, LoadBitmapReadsOtherPngsTheGeneralWay) {
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(indexed, nullptr);
    const SDL_Color colours[2] = {{200, 10, 30, 255}, {5, 250, 90, 255}};
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 2);
    // A checkerboard of the two palette entries, with entry 0 in the top left corner. Rows are
    // addressed by pitch, which may be more than 3 bytes.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            static_cast<std::uint8_t*>(indexed->pixels)[y * indexed->pitch + x] = (x + y) % 2;
    const auto path = std::filesystem::temp_directory_path() /
                      ("bb_palette_" + std::to_string(std::random_device{}()) + ".png");
    ASSERT_EQ(IMG_SavePNG(indexed, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(indexed);
    // Both readings are taken before the file is removed, and the removal comes before the
    // assertions so that a failing one leaves no file behind.
    const auto file = storage::ReadFile(path);
    const auto bitmap = LoadBitmap(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(DecodePlainPng(*file), nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 3);
    EXPECT_EQ(bitmap->Pixels(), GeneralReading(*file));
    // Compares with a colour set above, since the comparison before it has SDL_image on both
    // sides.
    EXPECT_EQ(bitmap->Pixels()[0], 200);
}

}  // namespace
}  // namespace bb
