#pragma once
// Rasterised labels, kept per Text component and rebuilt only when the label's version, its
// rectangle or the canvas scale changes. Entries of destroyed labels are dropped by Purge.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/text/text_raster.h"

namespace bb {

class TextCache {
  public:
    const TextRaster& Get(const Text& text, Vec2 box, float scale);
    // Forgets labels that no longer exist.
    void Purge();
    void Clear() { _entries.clear(); }

    std::size_t Size() const { return _entries.size(); }
    // Rasterisations since start: a steady scene adds none.
    std::uint64_t RasterCount() const { return _rasterCount; }

  private:
    struct Entry {
        std::weak_ptr<const Component> owner;
        std::uint64_t version = 0;
        Vec2 box;
        float scale = 0;
        TextRaster raster;
    };
    std::unordered_map<const Text*, Entry> _entries;
    std::uint64_t _rasterCount = 0;
};

}  // namespace bb
