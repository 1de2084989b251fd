#pragma once
// What is drawn over the scene whenever a frame is drawn from a list by the software renderer
// (headless screenshots, the automation's screenshot, frame profiling): the debug panel while
// it shows. The window draws its overlay itself (GameWindow::SetOverlay). One per process;
// main thread only.
#include <functional>

#include "platform/render/draw_list.h"

namespace bb {

// `append` adds its triangles (screen pixels) after the scene's; an empty function removes it.
void SetScreenOverlay(std::function<void(DrawList&)> append);
// Adds the overlay, if there is one, to `list`.
void AppendScreenOverlay(DrawList& list);

}  // namespace bb
