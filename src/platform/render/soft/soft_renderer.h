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
    // Threads a large frame may use (1..8; default: the machine's cores, at most 8; always 1
    // in the browser build, which has no threads).
    void SetMaxThreads(int threads);
    // With n > 0, an area gets one thread per n pixels (within the maximum), so small areas
    // do not pay for threads they cannot use; 0 (the default) gives every large area them all.
    void SetPixelsPerThread(int pixels) { _pixelsPerThread = pixels > 0 ? pixels : 0; }
    void Draw(const DrawList& list) override;
    // Draws `list` only inside `regions`; the rest keeps the frame drawn before. Pixels inside
    // come out byte for byte as a full Draw makes them.
    void DrawRegions(const DrawList& list, const std::vector<PixelRect>& regions);
    // DrawRegions for a window that redraws a little every frame. The pieces (the tracker's,
    // for `list`) that have stayed the same for a few frames at the bottom of the drawing
    // order (a background, a board under moving balls) are kept drawn in a frame of their
    // own; a region then starts as a copy of that and only the pieces above it are drawn.
    // A small piece that changes among them (a counting label) stays kept, the kept frame
    // drawn again where it is. The same bytes as DrawRegions.
    void DrawRegionsOverKept(const DrawList& list, const std::vector<PixelRect>& regions,
                             const std::vector<DrawPiece>& pieces);
    // How many bottom pieces the last DrawRegionsOverKept kept.
    std::size_t KeptPieceCount() const { return _keptUsed; }
    // Frames a piece must have stayed the same before it is kept.
    static constexpr std::uint32_t kKeepAfter = 2;
    std::shared_ptr<Bitmap> Capture() override;

    // RGBA8, top row first.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

  private:
    struct ClipBox {
        int x0, y0, x1, y1;  // pixel range [x0, x1) x [y0, y1)
    };
    // A place in the list's drawing order: before index `index` of batch `batch`.
    struct Cut {
        std::size_t batch = 0, index = 0;
    };
    // Which triangles a call draws, and into which pixels.
    struct Pass {
        Cut from, to;
        std::uint8_t* target;
        bool clear;  // fill the regions with the list's clear colour first
    };
    // `box` narrowed to `rect` (pixels); a zero-size rect leaves it as it is.
    static ClipBox Clipped(const ClipBox& box, const Rect& rect);
    // How many bottom pieces to keep drawn for `regions`: the steady ones, and pieces that
    // changed where the steady ones above them spare more than drawing the change twice;
    // `lastKept` (0: none) when ending there again is about as cheap as moving the end.
    // `overpaid` carries what staying there has cost beyond the cheapest end so far.
    static std::size_t PiecesToKeep(const std::vector<DrawPiece>& pieces,
                                    const std::vector<PixelRect>& regions, std::size_t lastKept,
                                    long long screenArea, long long& overpaid);
    // Where the triangles of the vertices before `vertex` of batch `batch` end.
    static Cut CutAt(const DrawList& list, std::size_t batch, std::size_t vertex);
    // Draws the kept pieces (those before `keptEnd`) into the kept frame where it is stale
    // inside `region`, which is then up to date there.
    void BringKeptUpToDate(const DrawList& list, const PixelRect& region, const Cut& keptEnd);
    // Marks `rects` stale, keeping the list short.
    void AddKeptStale(const std::vector<PixelRect>& rects);
    void Fill(std::uint8_t* target, Color color, const ClipBox& area);
    void DrawPass(const DrawList& list, const std::vector<PixelRect>& regions, const Pass& pass);
    // `clip` is the list's clip (where rows start, so the arithmetic never depends on the
    // area), `area` the part of it written now.
    void DrawBand(const DrawList& list, const Pass& pass, const ClipBox& clip, const ClipBox& area);
    void DrawTriangle(std::uint8_t* target, const Bitmap* texture, const DrawVertex& a,
                      const DrawVertex& b, const DrawVertex& c, const ClipBox& clip,
                      const ClipBox& box);

    int _width;
    int _height;
    int _maxThreads;
    int _pixelsPerThread = 0;
    std::vector<std::uint8_t> _pixels;

    // The kept bottom pieces: their frame, and what they were.
    std::vector<std::uint8_t> _kept;
    std::vector<DrawPiece> _keptPieces;
    // Where the kept frame does not show its pieces yet: they are drawn there when a region
    // first needs it. Outside, it shows them exactly.
    std::vector<PixelRect> _keptStale;
    bool _keptValid = false;
    std::size_t _keptUsed = 0;       // pieces the last DrawRegionsOverKept started its regions from
    long long _keptEndOverpaid = 0;  // pixels drawn because the kept end stayed where it was
    Color _keptClear;
    Rect _keptClip;
};

}  // namespace bb
