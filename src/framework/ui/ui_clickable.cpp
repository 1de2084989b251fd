/*
 * Makes sure a part has a drawable that takes touches, then passes pointer events to the hooks
 * that are set.
 */
#include "framework/ui/ui_clickable.h"

#include "framework/core/glog.h"
#include "platform/scene/node.h"

namespace bb {

void UIClickable::OnCreate() {
    Node* node = GetNode();
    // The node's own drawable is preferred, then one among its children; an Image is added only
    // when both searches fail.
    Graphic* graphic = node->GetComponent<Graphic>();
    if (!graphic)
        graphic = node->GetComponentInChildren<Graphic>(true);
    if (!graphic) {
        auto* image = node->AddComponent<Image>();
        // Alpha 0 keeps the added image invisible while it still serves as the touch target.
        if (image)
            image->SetColor({0, 0, 0, 0});
        graphic = image;
    }
    if (!graphic) {
        GLog::E("UIClickable 找不到宿主对象, 确保已经其添加到<Graphic>或者<Image>对象上!");
        return;
    }
    graphic->SetRaycastTarget(true);
    _graphic = ComponentRef<Graphic>(graphic);
}

void UIClickable::OnPointerDown(const PointerEvent&) {
    if (OnTouchDown)
        OnTouchDown();
}
void UIClickable::OnPointerUp(const PointerEvent&) {
    if (OnTouchUp)
        OnTouchUp();
}
void UIClickable::OnPointerClick(const PointerEvent&) {
    if (OnClicked)
        OnClicked();
}

}  // namespace bb
