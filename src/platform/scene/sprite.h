#pragma once
// CPU-side pictures. A Bitmap is shared by every sprite cut from it; the renderer uploads it
// lazily and re-uploads when its revision changes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace bb {

class Bitmap {
  public:
    // width x height RGBA8 pixels, all transparent black; negative sizes count as 0.
    Bitmap(int width, int height)
        : _width(width > 0 ? width : 0),
          _height(height > 0 ? height : 0),
          _pixels(static_cast<std::size_t>(_width) * _height * 4, 0),
          _id(NextId()) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Row-major, top row first, 4 bytes per pixel (R, G, B, A), not premultiplied.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Writers must call Touch() when done so that uploaded copies are refreshed.
    std::vector<std::uint8_t>& MutablePixels() { return _pixels; }
    void Touch() { ++_revision; }

    // A frozen picture never changes again (an atlas once loaded). A GPU renderer may then
    // free its pixels after uploading them: the size stays, Pixels() turns empty, and
    // software drawing leaves the picture out.
    void Freeze() { _frozen = true; }
    bool Frozen() const { return _frozen; }
    void DropPixels() const {
        if (_frozen)
            std::vector<std::uint8_t>().swap(_pixels);
    }
    bool HasPixels() const {
        return _pixels.size() == static_cast<std::size_t>(_width) * _height * 4;
    }

    // Unique per bitmap for the process (a freed bitmap's address may be reused; its id not).
    std::uint64_t Id() const { return _id; }
    std::uint32_t Revision() const { return _revision; }

  private:
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }
    int _width;
    int _height;
    mutable std::vector<std::uint8_t> _pixels;  // mutable: DropPixels on a shared picture
    std::uint64_t _id;
    std::uint32_t _revision = 0;
    bool _frozen = false;
};

struct Sprite {
    std::string name;
    std::shared_ptr<const Bitmap> bitmap;
    // Source area in bitmap pixels, origin at the bitmap's top-left corner.
    Rect rect;
    // 9-slice insets in pixels: x left, y bottom, z right, w top. All zero: no slicing.
    Vec4 border;
    // Pixels per design unit for the native size.
    float pixelsPerUnit = 1;

    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // Size in design units at native size.
    Vec2 NativeSize() const {
        const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
        return {rect.width / ppu, rect.height / ppu};
    }
};

// A whole bitmap as one sprite.
inline std::shared_ptr<Sprite> MakeSprite(std::string name, std::shared_ptr<const Bitmap> bitmap) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    if (bitmap) {
        sprite->rect = {0, 0, static_cast<float>(bitmap->Width()),
                        static_cast<float>(bitmap->Height())};
    }
    sprite->bitmap = std::move(bitmap);
    return sprite;
}

}  // namespace bb
