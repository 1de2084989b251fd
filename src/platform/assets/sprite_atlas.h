#pragma once
// A sprite atlas: one bitmap and the named sprites cut from it, read from an atlas description
// ("<name>.atlas.json", written by tools/artgen) and the PNG it names.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/sprite.h"

namespace bb {

class SpriteAtlas {
  public:
    SpriteAtlas(std::string name, std::shared_ptr<const Bitmap> bitmap,
                std::vector<std::shared_ptr<const Sprite>> sprites)
        : _name(std::move(name)), _bitmap(std::move(bitmap)), _sprites(std::move(sprites)) {}

    const std::string& Name() const { return _name; }
    const std::shared_ptr<const Bitmap>& Texture() const { return _bitmap; }
    const std::vector<std::shared_ptr<const Sprite>>& Sprites() const { return _sprites; }
    // Null when the atlas has no sprite of that name.
    std::shared_ptr<const Sprite> Find(std::string_view spriteName) const;
    // Takes a new picture and, for each sprite of the same name, its rectangle, border and
    // pixels per unit; the sprite objects themselves stay, so whatever shows them follows.
    void Replace(std::shared_ptr<const Bitmap> bitmap,
                 const std::vector<std::shared_ptr<const Sprite>>& sprites);

  private:
    std::string _name;
    std::shared_ptr<const Bitmap> _bitmap;
    std::vector<std::shared_ptr<const Sprite>> _sprites;
};

// Reads an atlas description and its image. Sprites whose rectangle leaves the image are
// dropped with one log line; a missing or unreadable image or description gives none and one
// log line.
std::shared_ptr<const SpriteAtlas> LoadSpriteAtlas(const std::filesystem::path& descriptionFile);

// Decodes a PNG (or any format SDL_image reads) into an RGBA bitmap; none and one log line when
// it cannot.
std::shared_ptr<Bitmap> LoadBitmap(const std::filesystem::path& imageFile);

// Pixels per design unit the screen shows (1 at the 1080 x 1920 design size). Atlases loaded
// afterwards are halved as often as they stay at least that sharp, so a half-size window
// holds a quarter of the pixels; sprites keep their size in design units. 1 (the default,
// and what headless runs and screenshots use) keeps the packaged pixels.
void SetAtlasDisplayScale(float pixelsPerUnit);
float AtlasDisplayScale();

// Reads again, from their packaged images, the live atlases that were halved more often than
// the current display scale allows, so that a window made larger shows sharp art. Sprites
// keep their design sizes; the scene is marked changed. Atlases sharp enough (a smaller
// window) are left alone. Main thread only; answers how many atlases were read again.
int SharpenAtlases();

// Half the width and height (rounded up), each pixel the alpha-weighted mean of its 2 x 2
// block, so transparent pixels do not darken the edges.
std::shared_ptr<Bitmap> HalveBitmap(const Bitmap& bitmap);

}  // namespace bb
