#pragma once
// Title lettering for the generated art, rendered with SDL_ttf from a CJK face that fontconfig
// finds (the same Debian font the game uses), so the output only depends on that package.
#include <string>

#include "raster.h"

namespace artgen {

// Path of a face that has CJK glyphs; empty when none is installed.
std::string FindCjkFont();

// Coverage of `utf8` as the alpha of a white canvas, with `outline` extra pixels around each
// glyph (0 for the plain glyphs; the plain glyphs sit `outline` pixels in from the outlined
// ones). An empty canvas (1 x 1) when the font cannot be opened.
Canvas TextMask(const std::string& fontPath, const std::string& utf8, int size, int outline);

// The mask's coverage painted with `paint`.
Canvas Colorize(const Canvas& mask, const Paint& paint);

// A game title: gradient fill, dark outline, soft drop shadow, on a transparent canvas.
Canvas TitleText(const std::string& fontPath, const std::string& utf8, int size, Rgba top,
                 Rgba bottom, Rgba outlineColour, int outline);

}  // namespace artgen
