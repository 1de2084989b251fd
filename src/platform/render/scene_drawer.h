#pragma once
// Turns the scene into a draw list: images (simple, 9-sliced, filled), raw images, labels and
// skeletal stand-ins, in drawing order, with their groups' alpha, mapped through the canvas
// fit to screen pixels.
#include <cstddef>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/draw_list.h"
#include "platform/render/draw_order.h"
#include "platform/render/text_cache.h"

namespace bb {

// Storage a frame's clipping reuses instead of allocating it again.
struct ClipScratch {
    std::vector<int> tail;
    std::vector<DrawVertex> poly, next;
};

class SceneDrawer {
  public:
    // Clears `out` and fills it for the whole scene. `textScale` is the pixels per design unit
    // labels are rasterised at (the canvas scale), so they stay sharp.
    void Build(const ViewTransform& view, float textScale, DrawList& out);
    // With the process-wide screen's view and scale.
    void Build(DrawList& out);
    // Adds one graphic (the building block of Build).
    void AddGraphic(const OrderedGraphic& item, const ViewTransform& view, float textScale,
                    DrawList& out);

    TextCache& Texts() { return _texts; }
    // Background colour of the screen (and of the letterbox bars).
    void SetClearColor(Color color) { _clear = color; }

  private:
    TextCache _texts;
    Color _clear{0, 0, 0, 1};
    ClipScratch _clipScratch;
    std::vector<OrderedGraphic> _graphics;  // this frame's, in drawing order
};

}  // namespace bb
