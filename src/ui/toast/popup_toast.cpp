/*
 * Plays one toast message: Show sets the text, lifts the body and runs two fades on one
 * CanvasGroup, the later of which closes the popup. OnCreateOver must have looked up the parts
 * first. The tweens reach the scene through references tested at each step, and the popup through
 * a weak pointer, so they do not keep the toast alive.
 */
#include "ui/toast/popup_toast.h"

#include "platform/tween/tween.h"

namespace bb {

void PopupToast::OnCreateOver() {
    ToastPopupBase::OnCreateOver();
    rootNode = FindUI<Node*>("root");
    contentNode = FindUI<Node*>("content");
    label = FindUI<Text*>("label");
    canvasGroup = FindUI<Node*>("canvas_group");
}

void PopupToast::Show(const std::string& content, float startY, std::function<void()>, float) {
    SetActive(true);
    Node* body = canvasGroup;
    CanvasGroup* group = body ? body->GetComponent<CanvasGroup>() : nullptr;
    if (label)
        label->SetText(content);
    if (!body || !group) {
        // A toast without its body still goes away on time.
        std::weak_ptr<UIElementBase> self = weak_from_this();
        Delay(kHoldUntil + kFadeOutSeconds, [self] {
            if (auto t = std::static_pointer_cast<PopupToast>(self.lock()))
                t->Close();
        });
        return;
    }
    // Set before the tweens are made, so the toast starts out invisible and at startY.
    group->SetAlpha(0);
    body->SetLocalPosition({0, startY, 0});

    NodeRef bodyRef(body);
    ComponentRef<CanvasGroup> groupRef(group);
    std::weak_ptr<const void> life = body->Weak();
    auto alphaGet = [groupRef] { return groupRef ? groupRef->Alpha() : 0.0f; };
    auto alphaSet = [groupRef](float a) {
        if (groupRef)
            groupRef->SetAlpha(a);
    };
    // Only y moves while x stays 0: with startY -420 the body ends at -320.
    To<float>([bodyRef] { return bodyRef ? bodyRef->LocalPosition().y : 0.0f; },
              [bodyRef](float y) {
                  if (Node* n = bodyRef.Get())
                      n->SetLocalPosition({0, y, 0});
              },
              startY + kRise, kRiseSeconds)
        .SetTarget(body)
        .SetLifetime(life);
    To<float>(alphaGet, alphaSet, 1.0f, kFadeInSeconds).SetTarget(group).SetLifetime(life);

    std::weak_ptr<UIElementBase> self = weak_from_this();
    // Shares the alpha with the fade-in, so kHoldUntil must not drop below kFadeInSeconds, or both
    // would write it at once.
    To<float>(alphaGet, alphaSet, 0.0f, kFadeOutSeconds)
        .SetDelay(kHoldUntil)
        .SetTarget(group)
        .SetLifetime(life)
        .OnComplete([self] {
            if (auto t = std::static_pointer_cast<PopupToast>(self.lock()))
                t->Close();
        });
}

void InstallPopupToast() {
    UIMan::Instance().RegisterPopupFactory(G::Address::PopupToast,
                                           [] { return std::make_shared<PopupToast>(); });
}

}  // namespace bb
