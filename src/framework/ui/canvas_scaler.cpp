/*
 * Passes canvas settings from a scene component to the shared screen object. Setters keep their
 * values at once, but these reach the screen only after the first OnEnable has attached the node.
 */
#include "framework/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/scene/node.h"

namespace bb {

int ScreenWidth() {
    return Screen::Instance().Width();
}
int ScreenHeight() {
    return Screen::Instance().Height();
}
void SetScreenSize(int widthPx, int heightPx) {
    Screen::Instance().SetSize(widthPx, heightPx);
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    _reference = {std::max(resolution.x, 1.0f), std::max(resolution.y, 1.0f)};
    Push();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    // Clamping would let NaN through, so non-finite input becomes 0, while 1.5 becomes 1.
    _match = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
    Push();
}

float CanvasScaler::ScaleFactor() const {
    return Screen::Instance().Fit().scale;
}

void CanvasScaler::Push() const {
    if (!_attached)
        return;  // a template's scaler, or one not yet in the scene
    Screen::Instance().SetReferenceResolution(_reference);
    Screen::Instance().SetMatchWidthOrHeight(_match);
}

void CanvasScaler::OnEnable() {
    // Attaching happens once; later enables only push the settings again.
    if (!_attached) {
        _attached = true;
        Screen::Instance().AttachCanvasRoot(GetNode());
    }
    Push();
}

}  // namespace bb
