#pragma once
// What a frame draws, backend-neutral: batches of textured, coloured triangles in screen
// pixels. Both renderers consume the same list, so the window and the screenshots agree.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/sprite.h"

namespace bb {

struct DrawVertex {
    Vec2 position;  // pixels, origin top-left, y down
    Vec2 uv;        // texture coordinates in [0, 1], origin top-left
    Color color;    // multiplies the texel (straight alpha)
};

// Triangles sharing one texture; a null texture is plain white (solid colour fills).
struct DrawBatch {
    std::shared_ptr<const Bitmap> texture;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;  // three per triangle
    // Pixels, inside the list's clip; zero size means the list's clip alone. Overlays that
    // scroll (the debug panel) clip per batch; the scene never does.
    Rect clip;
};

// The stretch of a list one scene graphic drew: from (firstBatch, firstVertex) to endVertex of
// lastBatch (one past). Damage tracking compares items by key from one frame to the next; the
// same graphic keeps its key. Geometry outside every item (an overlay added after the scene)
// is compared as it comes.
struct DrawItem {
    std::uint64_t key = 0;
    std::size_t firstBatch = 0, firstVertex = 0;
    std::size_t lastBatch = 0, endVertex = 0;
};

struct DrawList {
    Color clear{0, 0, 0, 1};  // the whole screen, bars included
    Rect clip;                // pixels: nothing is drawn outside (the letterboxed viewport)
    std::vector<DrawBatch> batches;
    std::vector<DrawItem> items;  // in list order, not overlapping

    // Empties the list; the batches' storage stays for the next frame's to reuse.
    void Clear();
    // Everything added between the two calls belongs to one item; an item that added nothing
    // is dropped.
    void BeginItem(std::uint64_t key);
    void EndItem();
    // The batch for `texture`: the last one when it uses the same texture and no clip of its
    // own, else a new one.
    DrawBatch& BatchFor(const std::shared_ptr<const Bitmap>& texture);
    // Two triangles: corners in order top-left, top-right, bottom-right, bottom-left.
    void AddQuad(const std::shared_ptr<const Bitmap>& texture, const Vec2 position[4],
                 const Vec2 uv[4], Color color);
    std::size_t TriangleCount() const;

  private:
    std::vector<DrawBatch> _spare;  // emptied batches, keeping their storage
};

}  // namespace bb
