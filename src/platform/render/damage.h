#pragma once
// What changed on screen from one frame's draw list to the next, so a window redraws and shows
// only those areas. An item (one graphic's geometry) counts as changed when its texture, its
// vertices or its place in the drawing order differ; both its old and its new bounds are then
// redrawn. Pixels outside every changed bound see the same items, in the same order, with the
// same geometry, so redrawing only the bounds gives the frame a full redraw would.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"

namespace bb {

// Pixels [x0, x1) x [y0, y1), origin top-left.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One stretch of a list as the tracker compares it: a graphic's item, or loose geometry
// between items. It ends before vertex `endVertex` of batch `endBatch`.
struct DrawPiece {
    std::uint64_t key = 0;
    std::uint64_t hash = 0;
    PixelRect bounds;
    std::size_t endBatch = 0, endVertex = 0;
    // Frames in a row, before this one, in which it was drawn the same and in the same order.
    std::uint32_t unchangedFor = 0;
};

class DamageTracker {
  public:
    // Areas to redraw so the screen shows `list` where it showed the previous list given here.
    // The whole screen for the first list, after Reset, and when the size, clear colour or clip
    // changed. Empty when nothing visible changed. At most kMaxRects areas, not overlapping; a
    // frame that changed most of the screen gets the whole screen.
    std::vector<PixelRect> Update(const DrawList& list, int width, int height);
    // Forgets the previous frame: the next Update answers the whole screen.
    void Reset() { _valid = false; }
    // The pieces of the list given to the last Update, in drawing order.
    const std::vector<DrawPiece>& Pieces() const { return _previous; }

    static constexpr std::size_t kMaxRects = 8;

  private:
    std::vector<DrawPiece> _previous;
    // Working storage of Update, kept so that a frame allocates nothing.
    std::vector<DrawPiece> _current;
    std::vector<std::uint8_t> _usedFlags;
    std::vector<std::size_t> _usedStart;
    std::unordered_map<std::uint64_t, std::size_t> _before;
    std::vector<std::uint8_t> _keptFlags;
    std::vector<std::size_t> _order, _orderItem;
    bool _valid = false;
    int _width = 0, _height = 0;
    Color _clear;
    Rect _clip;
};

// Merges overlapping rectangles and, past `maxRects`, the pairs that waste the least area;
// the whole `screen` when they would cover most of it.
std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects, std::size_t maxRects,
                                  const PixelRect& screen);

}  // namespace bb
