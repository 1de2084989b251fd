/*
 * Each setter compares first and calls Changed only for a different value, which raises _version
 * and marks the component changed. Setting the same value again therefore keeps cached textures
 * valid. Colour takes its own path through OnColorChanged.
 */
#include "platform/scene/text.h"

#include <algorithm>

namespace bb {

void Text::Changed() {
    ++_version;
    MarkChanged();
}

void Text::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        Changed();
    }
}

void Text::SetFontSize(int size) {
    // Clamped before the comparison, so asking for 0 on a label already at size 1 changes nothing.
    size = std::max(size, 1);
    if (size != _fontSize) {
        _fontSize = size;
        Changed();
    }
}

void Text::SetFont(std::string font) {
    if (font != _font) {
        _font = std::move(font);
        Changed();
    }
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment != _alignment) {
        _alignment = alignment;
        Changed();
    }
}

void Text::SetLineSpacing(float spacing) {
    if (spacing != _lineSpacing) {
        _lineSpacing = spacing;
        Changed();
    }
}

void Text::SetRichText(bool rich) {
    if (rich != _richText) {
        _richText = rich;
        Changed();
    }
}

void Text::SetBestFit(bool bestFit) {
    if (bestFit != _bestFit) {
        _bestFit = bestFit;
        Changed();
    }
}

void Text::SetHorizontalOverflow(HorizontalWrap wrap) {
    if (wrap != _horizontal) {
        _horizontal = wrap;
        Changed();
    }
}

void Text::SetVerticalOverflow(VerticalWrap wrap) {
    if (wrap != _vertical) {
        _vertical = wrap;
        Changed();
    }
}

// Only red, green and blue count: going from alpha 1 to 0.5 with the same colour leaves _version
// as it was.
void Text::OnColorChanged(Color previous) {
    const Color now = GetColor();
    if (now.r != previous.r || now.g != previous.g || now.b != previous.b) {
        ++_version;
    }
}

}  // namespace bb
