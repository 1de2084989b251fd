#pragma once
// Packs named sprite canvases into one atlas image and writes the image (PNG) and its
// description (JSON) that the asset store reads:
//   {"image": "name.png", "width": W, "height": H,
//    "sprites": [{"name": "...", "x": .., "y": .., "w": .., "h": ..,
//                 "border": {"left": .., "right": .., "top": .., "bottom": ..}}]}
// Rectangles are in image pixels, y measured from the top row. The border (pixels, 0 = none)
// marks a sprite drawn nine-sliced. "decode_when_drawn": true (only when set) has the game
// decode the image when it is first drawn rather than at the start.
#include <string>
#include <vector>

#include "raster.h"

namespace artgen {

// The full-screen backgrounds' JPEG quality: no visible blocks in their soft gradients.
inline constexpr int kBackgroundJpegQuality = 90;

struct Border {
    int left = 0, right = 0, top = 0, bottom = 0;
};

struct SpriteArt {
    std::string name;
    Canvas canvas;
    Border border;
};

class Atlas {
  public:
    explicit Atlas(std::string name) : _name(std::move(name)) {}
    void Add(std::string spriteName, Canvas canvas, Border border = {});
    // For atlases only later screens draw: the game decodes them on first use.
    void DecodeWhenDrawn() { _decodeWhenDrawn = true; }
    // For an opaque full-screen background: the image is a JPEG (<name>.jpg) at this quality.
    void AsJpeg(int quality) { _jpegQuality = quality; }
    // Writes <dir>/<name>.png (or .jpg) and <dir>/<name>.atlas.json; false on any failure.
    bool Write(const std::string& dir) const;

  private:
    std::string _name;
    std::vector<SpriteArt> _sprites;
    bool _decodeWhenDrawn = false;
    int _jpegQuality = 0;  // 0: PNG
};

}  // namespace artgen
