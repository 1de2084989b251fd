#include "framework/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace bb {

namespace {
int g_screenWidth = 1080;
int g_screenHeight = 1920;
}  // namespace

void SetScreenSize(int widthPx, int heightPx) {
    g_screenWidth = std::max(widthPx, 1);
    g_screenHeight = std::max(heightPx, 1);
}
int ScreenWidth() {
    return g_screenWidth;
}
int ScreenHeight() {
    return g_screenHeight;
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    _reference = {std::max(resolution.x, 1.0f), std::max(resolution.y, 1.0f)};
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
    Apply();
}

float CanvasScaler::ScaleFactor() const {
    const float logW = std::log2(static_cast<float>(g_screenWidth) / _reference.x);
    const float logH = std::log2(static_cast<float>(g_screenHeight) / _reference.y);
    return std::exp2(logW + (logH - logW) * _match);
}

void CanvasScaler::Apply() {
    Node* node = GetNode();
    if (!node)
        return;
    const float s = ScaleFactor();
    const Vec2 size{g_screenWidth / s, g_screenHeight / s};
    if (node->SizeDelta() != size)
        node->SetSizeDelta(size);
    const Vec3 scale{s, s, 1};
    if (node->LocalScale() != scale)
        node->SetLocalScale(scale);
    const Vec3 centre{g_screenWidth / 2.0f, g_screenHeight / 2.0f, 0};
    if (node->LocalPosition() != centre)
        node->SetLocalPosition(centre);
}

}  // namespace bb
