/*
 * Finds a font that can show Chinese text and turns strings into layered title pictures. Glyphs
 * are first rendered to a coverage mask, the mask is then painted with a colour or gradient, and
 * TitleText stacks three such layers: shadow, outline, fill. A font or rendering failure travels
 * on as a blank 1 x 1 canvas, not as an error value.
 */
#include "text_art.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace artgen {

std::string FindCjkFont() {
    std::string found;
    if (!FcInit())
        return found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcCharSet* chars = nullptr;
        // FcFontMatch always answers something: make sure the face really has a CJK glyph.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
            FcCharSetHasChar(chars, 0x7403)) {
            // Copied here because the string belongs to the match and goes away with
            // FcPatternDestroy below.
            found = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

Canvas TextMask(const std::string& fontPath, const std::string& utf8, int size, int outline) {
    TTF_Font* font = TTF_OpenFontIndex(fontPath.c_str(), size, 0);
    if (!font) {
        std::fprintf(stderr, "artgen: cannot open font %s: %s\n", fontPath.c_str(), TTF_GetError());
        return Canvas(1, 1);
    }
    TTF_SetFontOutline(font, outline);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!rendered)
        return Canvas(1, 1);
    // RGBA32 means R, G, B, A in memory on either byte order, so the coverage is the byte at x * 4
    // + 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return Canvas(1, 1);
    Canvas mask(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            mask.Blend(x, y, {1, 1, 1, 1}, row[x * 4 + 3] / 255.0f);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return mask;
}

// The paint is sampled at pixel centres in the mask's own coordinates, so a gradient must be laid
// out relative to the mask, not to the canvas it is later blitted onto.
Canvas Colorize(const Canvas& mask, const Paint& paint) {
    Canvas out(mask.Width(), mask.Height());
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            const float a = mask.At(x, y).a;
            if (a > 0)
                out.Blend(x, y, paint(x + 0.5f, y + 0.5f), a);
        }
    }
    return out;
}

Canvas TitleText(const std::string& fontPath, const std::string& utf8, int size, Rgba top,
                 Rgba bottom, Rgba outlineColour, int outline) {
    const Canvas plain = TextMask(fontPath, utf8, size, 0);
    const Canvas outlined = TextMask(fontPath, utf8, size, outline);
    const int margin = outline * 3;
    Canvas out(outlined.Width() + 2 * margin, outlined.Height() + 2 * margin);

    Canvas shadow = Colorize(outlined, Solid(Hex(0x120824, 0.75f)));
    // The shadow is padded before it is blurred, since a blur cannot spread past the canvas edge.
    // With outline 4 the margin is 12 and the shadow lands at (12, 16), 4 pixels below the
    // letters.
    Canvas shadowPadded(out.Width(), out.Height());
    shadowPadded.Blit(shadow, margin, margin + outline);
    shadowPadded.Blur(outline);
    out.Blit(shadowPadded, 0, 0);

    out.Blit(Colorize(outlined, Solid(outlineColour)), margin, margin);
    // For a height of 100 the gradient runs from y = 20 to y = 85 and reaches the pure top colour
    // at 20 + 0.45 * 65, about 49.
    const float h = static_cast<float>(plain.Height());
    Canvas fill =
        Colorize(plain, LinearStops({0, h * 0.2f}, {0, h * 0.85f},
                                    {{0.0f, Lighten(top, 0.35f)}, {0.45f, top}, {1.0f, bottom}}));
    out.Blit(fill, margin + outline, margin + outline);
    return out;
}

}  // namespace artgen
