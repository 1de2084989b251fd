/*
 * Resizes a node to cover its parent, on enable and again on each late update, so it follows
 * parent size changes.
 */
#include "framework/ui/cover_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace bb {

void CoverFit::SetAspectRatio(float aspect) {
    if (std::isfinite(aspect) && aspect > 0)
        _aspect = aspect;
    Apply();
}

void CoverFit::Apply() {
    Node* node = GetNode();
    Node* parent = node ? node->Parent() : nullptr;
    if (!parent)
        return;
    const Vec2 area = parent->Size();
    if (area.x <= 0 || area.y <= 0)
        return;
    // For aspect 0.5625 and a 1080 x 2400 parent, the width is max(1080, 1350) = 1350 and the
    // height 2400.
    const float width = std::max(area.x, area.y * _aspect);
    const Vec2 size{width, width / _aspect};
    if (node->AnchorMin() != Vec2{0.5f, 0.5f} || node->AnchorMax() != Vec2{0.5f, 0.5f}) {
        node->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    }
    if (node->SizeDelta() != size)
        node->SetSizeDelta(size);
}

}  // namespace bb
