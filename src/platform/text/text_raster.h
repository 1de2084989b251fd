#pragma once
// Lays out and rasterises a label: rich-text runs, line breaks, word wrap (CJK between any
// two characters, other scripts between words), alignment, best fit. The result is an RGBA
// bitmap in the label's colours at full alpha; the renderer applies the label's alpha (and
// its groups') by modulation, so fades never re-rasterise.
#include <memory>
#include <string>

#include "platform/math/vec.h"
#include "platform/scene/sprite.h"
#include "platform/scene/text.h"

namespace bb {

struct TextRasterRequest {
    std::string text;
    bool richText = true;
    int fontSize = 14;  // design units
    Color color;        // alpha ignored (see above)
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool bestFit = false;
    HorizontalWrap horizontal = HorizontalWrap::Wrap;
    VerticalWrap vertical = VerticalWrap::Truncate;
    Vec2 box;         // the label's rectangle, design units
    float scale = 1;  // pixels per design unit
};

struct TextRaster {
    // Null when there is nothing to draw (empty text, no font).
    std::shared_ptr<Bitmap> bitmap;
    // Where the bitmap goes, in design units from the box's top-left corner, y down. It may
    // reach outside the box when the text overflows.
    Rect placement;
    // Lines laid out (after truncation).
    int lines = 0;
};

TextRaster RasterizeText(const TextRasterRequest& request);
// The request a label makes for its current state.
TextRasterRequest RequestFor(const Text& text, Vec2 box, float scale);

}  // namespace bb
