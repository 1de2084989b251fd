/*
 * Checks bitmap loading, halving and the sprite atlases built on them. The display scale decides
 * how often an atlas picture is halved, and sprite rectangles, borders and pixels per unit follow,
 * so that design sizes do not change. Later tests cover a picture read again when the scale grows,
 * one dropped by the store, and one decoded only when its pixels are first asked for. The scale is
 * shared by the whole process: tests set it before loading and put it back to 1 at the end.
 */
#include "platform/assets/sprite_atlas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

#include "asset_fixture.h"
#include "platform/assets/asset_store.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/version.h"

using namespace bb;

namespace {

// The vector replaces the bitmap's own pixels, so it must hold exactly w * h * 4 bytes; nothing
// here checks that.
std::shared_ptr<Bitmap> Pixels(int w, int h, std::vector<std::uint8_t> rgba) {
    auto b = std::make_shared<Bitmap>(w, h);
    b->MutablePixels() = std::move(rgba);
    b->Touch();
    return b;
}

}  // namespace

// Every kind of picture the art may be saved as reads as the RGBA that SDL's own surface
// conversion makes of it: the straight conversions must not change a pixel.
TEST(LoadBitmap, EachKindOfPictureReadsAsSdlsOwnConversionToRgba) {
    constexpr int kW = 13, kH = 7;  // odd sizes: rows padded in the decoded surfaces
    // A picture with distinct pixels (colours, and alpha where the format keeps it).
    const auto paint = [](SDL_Surface* s) {
        SDL_LockSurface(s);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Blue reaches 12 * 6 * 5 + 3 = 363 and wraps to 107, while alpha runs from 255
                // down to 147. Formats without alpha simply drop it.
                const Uint32 pixel =
                    SDL_MapRGBA(s->format, static_cast<Uint8>(x * 19), static_cast<Uint8>(y * 37),
                                static_cast<Uint8>(x * y * 5 + 3), static_cast<Uint8>(255 - x * 9));
                auto* at =
                    static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
                // Only as many bytes as the format uses are copied. Writing all four would spill
                // into the next pixel of a 24-bit row, and past the end at the last one.
                std::memcpy(at, &pixel, s->format->BytesPerPixel);
            }
        SDL_UnlockSurface(s);
    };
    // Index x * 11 + y differs for each pixel, since y stays below 11, and its highest value of
    // 138 fits the palette of 256. The clear colour used further down, index 22, is therefore the
    // single pixel at x = 2, y = 0.
    const auto indexed = [&](SDL_Surface* s) {
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                          static_cast<Uint8>(i * 7), 255};
        SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
        SDL_LockSurface(s);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = static_cast<Uint8>(x * 11 + y);
        SDL_UnlockSurface(s);
    };
    // draw fills a surface of the given format and save writes it out, returning 0 for success as
    // SDL does. A case may ignore the surface and write a file of its own.
    struct Case {
        const char* what;
        const char* file;
        Uint32 format;
        std::function<void(SDL_Surface*)> draw;
        std::function<int(SDL_Surface*, const char*)> save;
    };
    const auto png = [](SDL_Surface* s, const char* f) { return IMG_SavePNG(s, f); };
    const std::vector<Case> cases = {
        {"PNG with alpha", "rgba.png", SDL_PIXELFORMAT_RGBA32, paint, png},
        {"PNG without alpha", "rgb.png", SDL_PIXELFORMAT_RGB24, paint, png},
        {"PNG with a palette", "palette.png", SDL_PIXELFORMAT_INDEX8, indexed, png},
        {"PNG with a palette and a clear colour", "keyed.png", SDL_PIXELFORMAT_INDEX8,
         [&](SDL_Surface* s) {
             indexed(s);
             SDL_SetColorKey(s, SDL_TRUE, 22);
         },
         png},
        // IMG_SavePNG writes no such file: 3 x 2 RGB pixels whose (10, 20, 30) is clear.
        {"PNG of RGB rows with a clear colour", "keyed_rgb.png", SDL_PIXELFORMAT_RGB24,
         [](SDL_Surface*) {},
         [](SDL_Surface*, const char* f) {
             static const char kBytes[] =
                 "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02\x08\x02\0\0\0\x12"
                 "\x16\xf1\x4d\0\0\0\x06tRNS\0\x0a\0\x14\0\x1e\xc5\x36\x29\xff\0\0\0\x19"
                 "IDAT\x78\xda\x63\xe0\x12\x91\x3b\x91\x62\x04\x24\x19\x18\xfe\x33\0\xa9"
                 "\xa8\xa8\x28\0\x27\x38\x04\x20\x53\xa1\x08\x77\0\0\0\0IEND\xae\x42\x60\x82";
             // The size comes from the array because the bytes contain zeros, which would end a C
             // string early. The 1 taken off is the terminator the compiler adds.
             std::ofstream(f, std::ios::binary).write(kBytes, sizeof kBytes - 1);
             return 0;
         }},
        {"JPEG", "photo.jpg", SDL_PIXELFORMAT_RGB24, paint,
         [](SDL_Surface* s, const char* f) { return IMG_SaveJPG(s, f, 90); }},
        {"BMP (BGR rows)", "plain.bmp", SDL_PIXELFORMAT_BGR24, paint,
         [](SDL_Surface* s, const char* f) { return SDL_SaveBMP(s, f); }},
    };
    bb::testing::TempAssetRoot root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = (root.Path() / c.file).string();
        // The pixel format settles the layout; SDL2 does not use the depth of 32 passed along with
        // it, so the 24-bit and palette formats are right as well.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, c.format);
        ASSERT_NE(picture, nullptr) << SDL_GetError();
        c.draw(picture);
        ASSERT_EQ(c.save(picture, file.c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(picture);

        // The expected pixels come from decoding the saved file, not from the picture drawn. JPEG
        // is lossy, and formats without alpha have dropped it, so the drawing itself would not
        // match.
        SDL_Surface* decoded = IMG_Load(file.c_str());
        ASSERT_NE(decoded, nullptr) << IMG_GetError();
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        ASSERT_NE(expected, nullptr);
        const int w = expected->w, h = expected->h;
        std::vector<std::uint8_t> want;
        for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const Uint8*>(expected->pixels) + y * expected->pitch;
            // Copies w * 4 bytes of each row and leaves out the padding, as the bitmap holds its
            // rows without gaps.
            want.insert(want.end(), row, row + w * 4);
        }
        SDL_FreeSurface(expected);

        const auto bitmap = LoadBitmap(file);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->Width(), w);
        ASSERT_EQ(bitmap->Height(), h);
        EXPECT_EQ(bitmap->Pixels(), want);
    }
    EXPECT_EQ(LoadBitmap(root.Path() / "missing.png"), nullptr);
}

// Colours are averaged by alpha, and alpha itself is a plain mean rounded to nearest. In the
// translucent case the red is (200 * 128 + 100 * 64) / 192 = 166.7, so 167, and the alpha is (128
// + 64) / 2 = 96. A block whose alphas are all 0 has no weight to divide by and must come out as
// zeros. Odd sizes round up: 3 texels become 2.
TEST(HalveBitmap, AveragesBlocksWeightedByAlpha) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<std::uint8_t> in;
        int outW, outH;
        std::vector<std::uint8_t> out;
    };
    const std::vector<Case> cases = {
        {"opaque block: plain mean",
         2,
         2,
         {0, 0, 0, 255, 100, 100, 100, 255, 200, 0, 0, 255, 100, 40, 0, 255},
         1,
         1,
         {100, 35, 25, 255}},
        // A red texel beside clear (black) ones stays red, only fainter: no dark fringe.
        {"transparent neighbours",
         2,
         2,
         {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         1,
         1,
         {255, 0, 0, 64}},
        {"all clear", 2, 2, std::vector<std::uint8_t>(16, 0), 1, 1, {0, 0, 0, 0}},
        // An odd edge repeats its last column and row.
        {"odd size",
         3,
         1,
         {10, 10, 10, 255, 30, 30, 30, 255, 90, 90, 90, 255},
         2,
         1,
         {20, 20, 20, 255, 90, 90, 90, 255}},
        {"odd height, translucent texels weighted by their alpha",
         1,
         3,
         {200, 100, 50, 128, 100, 50, 0, 64, 10, 20, 30, 255},
         1,
         2,
         {167, 83, 33, 96, 10, 20, 30, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto half = HalveBitmap(*Pixels(c.w, c.h, c.in));
        ASSERT_EQ(half->Width(), c.outW);
        ASSERT_EQ(half->Height(), c.outH);
        EXPECT_EQ(half->Pixels(), c.out);
    }
}

TEST(SpriteAtlas, AHalfSizeScreenLoadsHalfThePixelsAndTheSameSprites) {
    bb::testing::TempAssetRoot root;
    // A 4 x 2 atlas: a red 2 x 2 sprite with a one-pixel border and a blue one beside it.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            px.insert(px.end(), {static_cast<std::uint8_t>(x < 2 ? 255 : 0), 0,
                                 static_cast<std::uint8_t>(x < 2 ? 0 : 255), 255});
    ASSERT_TRUE(SavePng(*Pixels(4, 2, px), root.Path() / "a.png"));
    root.Write("a.atlas.json", R"({"image": "a.png", "sprites": [
        {"name": "red", "x": 0, "y": 0, "w": 2, "h": 2,
         "border": {"left": 1, "bottom": 1, "right": 1, "top": 1}},
        {"name": "blue", "x": 2, "y": 0, "w": 2, "h": 2}]})");
    struct Case {
        float screenScale;
        int width;
    };
    // The picture is halved only as long as it still has at least the pixels the screen needs. At
    // 0.3 the screen needs 1.2 of the 4 columns, so it stops at 2; a second halving would leave 1.
    // At 0.25 one column is exactly enough.
    for (const Case c :
         {Case{1, 4}, Case{0.75f, 4}, Case{0.5f, 2}, Case{0.3f, 2}, Case{0.25f, 1}}) {
        SCOPED_TRACE(c.screenScale);
        SetAtlasDisplayScale(c.screenScale);
        const auto atlas = LoadSpriteAtlas(root.Path() / "a.atlas.json");
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->Texture()->Width(), c.width);
        const auto red = atlas->Find("red");
        const auto blue = atlas->Find("blue");
        ASSERT_TRUE(red && blue);
        // Design sizes and the share of the texture stay; only the pixels per unit change.
        EXPECT_FLOAT_EQ(red->NativeSize().x, 2);
        // Rectangles may become fractional: at the quarter size blue begins at x = 0.5 in a
        // texture one pixel wide.
        EXPECT_FLOAT_EQ(blue->rect.x / atlas->Texture()->Width(), 0.5f);
        EXPECT_FLOAT_EQ(red->border.x / red->pixelsPerUnit, 1);
    }
    SetAtlasDisplayScale(1);
    EXPECT_EQ(AtlasDisplayScale(), 1);
    SetAtlasDisplayScale(-3);  // nonsense keeps the packaged pixels
    EXPECT_EQ(AtlasDisplayScale(), 1);
}

TEST(SpriteAtlas, AForgottenBuiltinAtlasIsReadAgainWhenAskedFor) {
    bb::testing::TempAssetRoot root;
    root.CopyPackaged("builtin");
    AssetStore& store = AssetStore::Instance();
    store.SetRoot(root.Path());
    auto bg = store.FindSprite("loading_bg/loading_bg");
    ASSERT_TRUE(bg);
    // Watches the picture without keeping it alive. It can expire only when both the store and bg
    // have let go, which is why bg is reset before the check.
    std::weak_ptr<const Bitmap> picture = bg->bitmap;
    EXPECT_EQ(store.ForgetBuiltinAtlasOf(*bg), "loading_bg");
    // Copied before bg is reset, as the sprite, and its name with it, may be gone afterwards.
    const std::string name = bg->name;
    EXPECT_TRUE(store.FindSprite("loading/loading_bar_fill"));  // other atlases stay
    bg.reset();
    EXPECT_TRUE(picture.expired());  // nothing else held it
    const auto reloaded = store.FindSprite("loading_bg/" + name);
    ASSERT_TRUE(reloaded);
    EXPECT_GT(reloaded->bitmap->Width(), 0);
    // A sprite of no built-in atlas is not the store's to forget.
    Sprite loose;
    loose.bitmap = std::make_shared<Bitmap>(2, 2);
    // The return value names the atlas that was forgotten, and an empty string means there was
    // none.
    EXPECT_EQ(store.ForgetBuiltinAtlasOf(loose), "");
}

namespace {

// A 4 x 2 atlas whose pixels all differ, so that any halving shows: sprite "left" is its left
// half, with a one-pixel border.
std::vector<std::uint8_t> DistinctPixels() {
    std::vector<std::uint8_t> px;
    // Pixel i is (30i, 200 - 20i, 0 or 255), so the second one is (30, 180, 255). Neighbours
    // differ in all three colours, and any averaging alters the values.
    for (int i = 0; i < 8; ++i)
        px.insert(px.end(),
                  {static_cast<std::uint8_t>(30 * i), static_cast<std::uint8_t>(200 - 20 * i),
                   static_cast<std::uint8_t>(i % 2 ? 255 : 0), 255});
    return px;
}

// A failing ASSERT returns only from this helper; the calling test carries on and fails at its own
// check of the atlas.
void WriteDistinctAtlas(const bb::testing::TempAssetRoot& root) {
    ASSERT_TRUE(SavePng(*Pixels(4, 2, DistinctPixels()), root.Path() / "d.png"));
    root.Write("d.atlas.json", R"({"image": "d.png", "sprites": [
        {"name": "left", "x": 0, "y": 0, "w": 2, "h": 2,
         "border": {"left": 1, "bottom": 1, "right": 1, "top": 1}},
        {"name": "right", "x": 2, "y": 0, "w": 2, "h": 2}]})");
}

}  // namespace

TEST(SpriteAtlas, AGrowingScreenReadsHalvedAtlasesAgainAndAShrinkingOneDoesNot) {
    bb::testing::TempAssetRoot root;
    WriteDistinctAtlas(root);
    // The atlas starts two halvings down, one pixel wide, so there is room to sharpen it twice.
    SetAtlasDisplayScale(0.25f);
    const auto atlas = LoadSpriteAtlas(root.Path() / "d.atlas.json");
    ASSERT_TRUE(atlas);
    // Held as an image holds it: the same object must show the sharper pixels afterwards.
    const auto left = atlas->Find("left");
    ASSERT_TRUE(left);
    ASSERT_EQ(left->bitmap->Width(), 1);
    // A GPU window lets go of uploaded pixels; reading again must not depend on them.
    left->bitmap->DropPixels();

    struct Step {
        float screenScale;
        int sharpened;
        int width;  // of the picture afterwards
    };
    // The steps build on one another, as the atlas keeps its state between them. From width 1,
    // scale 0.5 calls for 2; 0.3 is already served by 2; scale 1 calls for 4. Going back to 0.5
    // keeps the 4, so the final step has nothing left to read.
    for (const Step s : {Step{0.25f, 0, 1}, Step{0.5f, 1, 2}, Step{0.3f, 0, 2}, Step{1, 1, 4},
                         Step{0.5f, 0, 4}, Step{1, 0, 4}}) {
        SCOPED_TRACE(s.screenScale);
        // Held weakly and taken anew at each step: a strong reference would keep the old picture
        // alive and the expiry check below could not pass.
        const std::weak_ptr<const Bitmap> before = left->bitmap;
        const auto version = SceneVersion();
        SetAtlasDisplayScale(s.screenScale);
        EXPECT_EQ(SharpenAtlases(), s.sharpened);
        EXPECT_EQ(left->bitmap->Width(), s.width);
        // The atlas and both sprites must end up on one and the same bitmap. A sprite left on the
        // old one would keep it in memory and go on showing the halved pixels.
        EXPECT_EQ(atlas->Texture(), left->bitmap);
        EXPECT_EQ(atlas->Find("right")->bitmap, left->bitmap);
        // The design size, the share of the picture and the border in design units stay.
        EXPECT_FLOAT_EQ(left->NativeSize().x, 2);
        EXPECT_FLOAT_EQ(left->rect.width / left->bitmap->Width(), 0.5f);
        EXPECT_FLOAT_EQ(atlas->Find("right")->rect.x / left->bitmap->Width(), 0.5f);
        EXPECT_FLOAT_EQ(left->border.x / left->pixelsPerUnit, 1);
        if (s.sharpened > 0) {
            EXPECT_TRUE(before.expired());       // the halved picture is gone
            EXPECT_GT(SceneVersion(), version);  // and the screen is drawn again
        } else {
            EXPECT_FALSE(before.expired());
        }
    }
    // At full scale the sprites sample the packaged pixels themselves.
    EXPECT_EQ(left->bitmap->Pixels(), DistinctPixels());
    EXPECT_FLOAT_EQ(left->pixelsPerUnit, 1);
    SetAtlasDisplayScale(1);
}

TEST(SpriteAtlas, AnAtlasThatCannotBeReadAgainKeepsItsPixels) {
    bb::testing::TempAssetRoot root;
    WriteDistinctAtlas(root);
    SetAtlasDisplayScale(0.5f);
    const auto atlas = LoadSpriteAtlas(root.Path() / "d.atlas.json");
    ASSERT_TRUE(atlas);
    const auto left = atlas->Find("left");
    const auto picture = left->bitmap;
    // Removed after loading, so the halved pixels are in memory but the file needed for sharper
    // ones is gone.
    std::filesystem::remove(root.Path() / "d.png");
    SetAtlasDisplayScale(1);
    // A failed read counts as nothing sharpened and changes nothing: the same bitmap object stays
    // in place, with rectangles that still fit it.
    EXPECT_EQ(SharpenAtlases(), 0);
    EXPECT_EQ(left->bitmap, picture);
    EXPECT_FLOAT_EQ(left->NativeSize().x, 2);
}

TEST(SpriteAtlas, ADeferredAtlasDecodesWhenFirstDrawnToWhatAnEagerOneHolds) {
    bb::testing::TempAssetRoot root;
    WriteDistinctAtlas(root);
    // Describes the same picture as d.atlas.json, but also gives its width and height, which let
    // the texture report its size before anything is decoded.
    root.Write("lazy.atlas.json", R"({"image": "d.png", "width": 4, "height": 2,
        "decode_when_drawn": true, "sprites": [
        {"name": "left", "x": 0, "y": 0, "w": 2, "h": 2,
         "border": {"left": 1, "bottom": 1, "right": 1, "top": 1}},
        {"name": "right", "x": 2, "y": 0, "w": 2, "h": 2}]})");
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        SetAtlasDisplayScale(scale);
        const auto eager = LoadSpriteAtlas(root.Path() / "d.atlas.json");
        const auto lazy = LoadSpriteAtlas(root.Path() / "lazy.atlas.json");
        ASSERT_TRUE(eager && lazy);
        // This must come before the first call to Pixels, because asking for the pixels is what
        // decodes them.
        EXPECT_FALSE(lazy->Texture()->Realised()) << "decoded before anything drew it";
        EXPECT_EQ(lazy->Texture()->Width(), eager->Texture()->Width());
        EXPECT_EQ(lazy->Texture()->Height(), eager->Texture()->Height());
        for (const char* name : {"left", "right"}) {
            // Compared exactly, not within a tolerance: the deferred atlas has to arrive at the
            // same halved numbers without having looked at the picture.
            EXPECT_EQ(lazy->Find(name)->rect.x, eager->Find(name)->rect.x) << name;
            EXPECT_EQ(lazy->Find(name)->rect.width, eager->Find(name)->rect.width) << name;
            EXPECT_EQ(lazy->Find(name)->pixelsPerUnit, eager->Find(name)->pixelsPerUnit) << name;
            EXPECT_EQ(lazy->Find(name)->border.x, eager->Find(name)->border.x) << name;
        }
        EXPECT_EQ(lazy->Texture()->Pixels(), eager->Texture()->Pixels());
        EXPECT_TRUE(lazy->Texture()->Realised());
    }
    SetAtlasDisplayScale(1);
}

TEST(SpriteAtlas, ADeferredAtlasThatCannotBeDecodedIsOneLineAndATransparentPicture) {
    bb::testing::TempAssetRoot root;
    WriteDistinctAtlas(root);
    root.Write("broken.png", "not a png at all");
    // The first two load and fail only when decoded: one file is no PNG, the other is 4 pixels
    // wide where 8 are described. The last two are refused at load, one because its image file
    // does not exist, the other because it gives no size.
    const struct {
        const char* description;
        bool loads;  // false: refused at load, as an eager atlas would be
    } cases[] = {
        {R"({"image": "broken.png", "width": 4, "height": 2, "decode_when_drawn": true,
             "sprites": [{"name": "s", "x": 0, "y": 0, "w": 2, "h": 2}]})",
         true},
        {R"({"image": "d.png", "width": 8, "height": 2, "decode_when_drawn": true,
             "sprites": [{"name": "s", "x": 0, "y": 0, "w": 2, "h": 2}]})",
         true},
        {R"({"image": "gone.png", "width": 4, "height": 2, "decode_when_drawn": true,
             "sprites": []})",
         false},
        {R"({"image": "d.png", "decode_when_drawn": true, "sprites": []})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        root.Write("x.atlas.json", c.description);
        // A new capture for each case, so the counts start from zero. It opens before the load
        // because the refused cases log their line there.
        log::Capture capture;
        const auto atlas = LoadSpriteAtlas(root.Path() / "x.atlas.json");
        ASSERT_EQ(atlas != nullptr, c.loads);
        if (!atlas) {
            EXPECT_EQ(capture.Count(), 1u);
            continue;
        }
        EXPECT_EQ(capture.Count(), 0u) << "nothing is read before the first draw";
        const auto& pixels = atlas->Texture()->Pixels();
        EXPECT_EQ(capture.Count(), 1u);
        // The blank picture still has the size the texture reports, so code that indexes it by
        // width and height stays in bounds. For the atlas described as 8 x 2 that is 64 zero
        // bytes.
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(atlas->Texture()->Width()) *
                                     atlas->Texture()->Height() * 4);
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](auto v) { return v == 0; }));
        atlas->Texture()->Pixels();
        EXPECT_EQ(capture.Count(), 1u) << "decoded once, not at every draw";
    }
}
