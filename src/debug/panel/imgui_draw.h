#pragma once
// Dear ImGui's draw data as the game's draw list, so that the software renderer draws the
// debug panel too (headless screenshots). The window draws it with ImGui's own SDL_Renderer
// backend instead.
#include <memory>

#include "platform/render/draw_list.h"

struct ImDrawData;

namespace bb {

// Appends one clipped batch per ImGui draw command, textured with `font` (the panel draws no
// other texture). Callbacks are skipped; commands clipped away entirely add nothing.
void AppendImGuiDrawData(const ImDrawData& data, const std::shared_ptr<const Bitmap>& font,
                         DrawList& out);

}  // namespace bb
