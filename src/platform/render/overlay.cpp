/*
 * Keeps one process-wide callback in a function-local static and runs it on a list when it is set.
 */
#include "platform/render/overlay.h"

namespace bb {
namespace {

std::function<void(DrawList&)>& Overlay() {
    static std::function<void(DrawList&)> append;
    return append;
}

}  // namespace

void SetScreenOverlay(std::function<void(DrawList&)> append) {
    Overlay() = std::move(append);
}

void AppendScreenOverlay(DrawList& list) {
    if (Overlay())
        Overlay()(list);
}

}  // namespace bb
