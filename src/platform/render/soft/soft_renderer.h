#pragma once
// A software rasteriser into an RGBA8 buffer. Deterministic: the same draw list gives the same
// bytes on every run, which screenshot tests rely on. Triangles follow the top-left fill rule,
// so the two halves of a quad never blend a pixel twice; textures are sampled bilinearly with
// edges clamped; blending is straight-alpha "over". Large targets are drawn in horizontal
// bands on several threads; the bytes do not depend on how many.
#include <cstdint>
#include <vector>

#include "platform/render/damage.h"
#include "platform/render/renderer.h"

namespace bb {

class SoftRenderer final : public Renderer {
  public:
    SoftRenderer(int width, int height);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void Resize(int width, int height);
    // Threads a large frame may use (1..8; default: the machine's cores, at most 8).
    void SetMaxThreads(int threads);
    // With n > 0, an area gets one thread per n pixels (within the maximum), so small areas
    // do not pay for threads they cannot use; 0 (the default) gives every large area them all.
    void SetPixelsPerThread(int pixels) { _pixelsPerThread = pixels > 0 ? pixels : 0; }
    void Draw(const DrawList& list) override;
    // Draws `list` only inside `regions`; the rest keeps the frame drawn before. Pixels inside
    // come out byte for byte as a full Draw makes them.
    void DrawRegions(const DrawList& list, const std::vector<PixelRect>& regions);
    std::shared_ptr<Bitmap> Capture() override;

    // RGBA8, top row first.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

  private:
    struct ClipBox {
        int x0, y0, x1, y1;  // pixel range [x0, x1) x [y0, y1)
    };
    // `box` narrowed to `rect` (pixels); a zero-size rect leaves it as it is.
    static ClipBox Clipped(const ClipBox& box, const Rect& rect);
    void Fill(Color color, const ClipBox& area);
    // `clip` is the list's clip (where rows start, so the arithmetic never depends on the
    // area), `area` the part of it written now.
    void DrawBand(const DrawList& list, const ClipBox& clip, const ClipBox& area);
    void DrawTriangle(const Bitmap* texture, const DrawVertex& a, const DrawVertex& b,
                      const DrawVertex& c, const ClipBox& clip, const ClipBox& box);

    int _width;
    int _height;
    int _maxThreads;
    int _pixelsPerThread = 0;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace bb
