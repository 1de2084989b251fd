#pragma once
// The debug panel's font: the game's CJK face, baked by Dear ImGui for only the glyphs the
// panel's texts need plus printable ASCII, so the atlas stays small. The face file is read once
// and kept for rebuilds at other sizes.
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

namespace bb {

class Bitmap;

class PanelFont {
  public:
    // Rebuilds `atlas` at `pixelSize` for the glyphs of `texts`. Without a readable face it
    // falls back to ImGui's built-in Latin font (one log line) and answers false.
    bool Build(ImFontAtlas& atlas, float pixelSize, const std::vector<std::string>& texts);
    // The built atlas as an RGBA bitmap (for the software renderer).
    static std::shared_ptr<Bitmap> Texture(ImFontAtlas& atlas);

  private:
    bool LoadFace();

    bool _tried = false;
    std::vector<unsigned char> _data;  // the face file; ImGui reads it, never frees it
    int _index = 0;
    ImVector<ImWchar> _ranges;  // must outlive the atlas build
};

}  // namespace bb
