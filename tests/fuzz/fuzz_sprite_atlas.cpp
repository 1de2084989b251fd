// libFuzzer target: arbitrary bytes as a sprite atlas description beside a real image. Loading
// never crashes, never reads outside the atlas folder, and every sprite it keeps lies inside
// the image.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_support.h"
#include "platform/assets/sprite_atlas.h"
#include "platform/render/renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bb;
    static const std::filesystem::path dir = [] {
        auto d = fuzz::ScratchDir("bb_fuzz_sprite_atlas");
        Bitmap image(64, 32);
        BB_FUZZ_CHECK(SavePng(image, d / "sheet.png"));
        std::ofstream(d / "broken.png") << "not a png";
        return d;
    }();
    const auto file = dir / "fuzz.atlas.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto atlas = LoadSpriteAtlas(file);
    if (!atlas)
        return 0;
    const auto& texture = atlas->Texture();
    BB_FUZZ_CHECK(texture && texture->Width() == 64 && texture->Height() == 32);
    for (const auto& sprite : atlas->Sprites()) {
        BB_FUZZ_CHECK(!sprite->name.empty());
        BB_FUZZ_CHECK(sprite->rect.x >= 0 && sprite->rect.y >= 0 && sprite->rect.width > 0 &&
                      sprite->rect.height > 0);
        BB_FUZZ_CHECK(sprite->rect.x + sprite->rect.width <= 64 &&
                      sprite->rect.y + sprite->rect.height <= 32);
        BB_FUZZ_CHECK(atlas->Find(sprite->name) != nullptr);
    }
    return 0;
}
