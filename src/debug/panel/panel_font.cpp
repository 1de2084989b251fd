/*
 * Bakes the panel's font atlas and copies it out as a bitmap. Build asks LoadFace for the game's
 * face, gathers the code points the texts need and adds the face, or ImGui's default font if that
 * fails. The file bytes, the face index and the range list are members because the atlas reads
 * them through pointers while it builds. Texture expects an atlas set up by Build.
 */
#include "debug/panel/panel_font.h"

#include <fstream>
#include <iterator>

#include "platform/log/log.h"
#include "platform/scene/sprite.h"
#include "platform/text/font.h"

namespace bb {

bool PanelFont::LoadFace() {
    if (_tried)
        return !_data.empty();
    // Set before the work, so a failed load is remembered: later calls answer from _data without a
    // second try or log line.
    _tried = true;
    Fonts::Instance().Get(16);  // resolves the face the game's texts use
    const auto& face = Fonts::Instance().Face();
    if (!face) {
        log::Warning("debug panel: no font face; Chinese labels cannot be shown");
        return false;
    }
    std::ifstream in(face->file, std::ios::binary);
    // A file that cannot be opened yields no characters, so the empty check below covers both a
    // missing and an empty file.
    _data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (_data.empty()) {
        log::Warning("debug panel: cannot read the font {}", face->file);
        return false;
    }
    _index = face->index;
    return true;
}

bool PanelFont::Build(ImFontAtlas& atlas, float pixelSize, const std::vector<std::string>& texts) {
    atlas.Clear();
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
    const bool face = LoadFace();
    if (face) {
        ImFontGlyphRangesBuilder builder;
        // Ranges are inclusive first-last pairs ended by 0, so the single character U+2026 appears
        // twice.
        static const ImWchar ascii[] = {0x0020, 0x007E, 0x2026, 0x2026, 0};  // and "…"
        builder.AddRanges(ascii);
        for (const std::string& text : texts)
            builder.AddText(text.c_str(), text.c_str() + text.size());
        // BuildRanges appends its pairs and a closing 0. Left uncleared, a rebuild would stop at
        // the old 0 and miss new glyphs.
        _ranges.clear();
        builder.BuildRanges(&_ranges);
        ImFontConfig config;
        // The bytes belong to _data; an owning atlas would free the vector's memory itself.
        config.FontDataOwnedByAtlas = false;
        config.FontNo = _index;
        // CJK glyphs are dense; horizontal oversampling would triple the atlas for little gain.
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        if (!atlas.AddFontFromMemoryTTF(_data.data(), static_cast<int>(_data.size()), pixelSize,
                                        &config, _ranges.Data)) {
            log::Warning("debug panel: the font face could not be baked");
            atlas.Clear();
            atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
        }
    }
    const bool cjk = !atlas.Fonts.empty();
    if (!cjk) {
        ImFontConfig config;
        config.SizePixels = pixelSize;
        atlas.AddFontDefault(&config);
    }
    atlas.Build();
    return cjk;
}

std::shared_ptr<Bitmap> PanelFont::Texture(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    auto bitmap = std::make_shared<Bitmap>(width, height);
    if (pixels)
        std::copy(pixels, pixels + static_cast<std::size_t>(width) * height * 4,
                  bitmap->MutablePixels().begin());
    bitmap->Touch();
    return bitmap;
}

}  // namespace bb
