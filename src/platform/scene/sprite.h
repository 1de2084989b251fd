#pragma once
// CPU-side pictures. A Bitmap is shared by every sprite cut from it; the renderer uploads it
// lazily and re-uploads when its revision changes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

    // A picture of a known size whose pixels are made the first time anything reads them
    // (an atlas no screen has drawn yet costs no decoding). `make` runs once, on whichever
    // thread reads first; what it returns must be width x height x 4 bytes, or the picture
    // stays transparent.
    using PixelSource = std::function<std::vector<std::uint8_t>()>;
    Bitmap(int width, int height, PixelSource make)
        : _width(width > 0 ? width : 0),
          _height(height > 0 ? height : 0),
          _id(NextId()),
          _source(std::move(make)) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Row-major, top row first, 4 bytes per pixel (R, G, B, A), not premultiplied.
    const std::vector<std::uint8_t>& Pixels() const {
        Realise();
        return _pixels;
    }
    // Writers must call Touch() when done so that uploaded copies are refreshed.
    std::vector<std::uint8_t>& MutablePixels() {
        Realise();
        return _pixels;
    }
    // False while the pixels of a picture made on first use have not been made yet.
    bool Realised() const { return !_source || _realised.load(std::memory_order_acquire); }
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
        Realise();
        return _pixels.size() == static_cast<std::size_t>(_width) * _height * 4;
    }

    // Unique per bitmap for the process (a freed bitmap's address may be reused; its id not).
    std::uint64_t Id() const { return _id; }
    std::uint32_t Revision() const { return _revision; }

  private:
    void Realise() const {
        if (!_source)
            return;
        std::call_once(_once, [this] {
            std::vector<std::uint8_t> made = _source();
            const auto size = static_cast<std::size_t>(_width) * _height * 4;
            _pixels = made.size() == size ? std::move(made) : std::vector<std::uint8_t>(size, 0);
            _realised.store(true, std::memory_order_release);
        });
    }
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
    PixelSource _source;  // empty for pictures made with their pixels
    mutable std::once_flag _once;
    mutable std::atomic<bool> _realised{false};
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
