#include "platform/render/text_cache.h"

#include "platform/text/font.h"

namespace bb {

const TextRaster& TextCache::Get(const Text& text, Vec2 box, float scale) {
    // While the font is still being looked for, labels are left out of the frame (and not
    // cached), so the first frames need not wait for it.
    static const TextRaster kNothing;
    if (!Fonts::Instance().Ready())
        return kNothing;
    Entry& entry = _entries[&text];
    const auto owner = text.weak_from_this();
    // A new label at a freed label's address is a different owner.
    const bool sameOwner = !entry.owner.owner_before(owner) && !owner.owner_before(entry.owner);
    if (!sameOwner || entry.version != text.Version() || entry.box != box || entry.scale != scale) {
        entry.owner = owner;
        entry.version = text.Version();
        entry.box = box;
        entry.scale = scale;
        entry.raster = RasterizeText(RequestFor(text, box, scale));
        ++_rasterCount;
    }
    return entry.raster;
}

void TextCache::Purge() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        it = it->second.owner.expired() ? _entries.erase(it) : std::next(it);
    }
}

}  // namespace bb
