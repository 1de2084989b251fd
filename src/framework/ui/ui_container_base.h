#pragma once
// An element with child elements and the part's group alpha. Children are adopted with
// AddChild (or by address with AddSubUI) and disposed with the container; elements made with
// the node, part-object or component forms of AddSubUI are not children.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/component_ref.h"
#include "framework/ui/ui_element_base.h"
#include "platform/scene/canvas_group.h"

namespace bb {

class UIContainerBase : public UIElementBase {
  public:
    const std::vector<std::shared_ptr<UIElementBase>>& Children() const { return _children; }
    // Nothing when `ui` is already a child; otherwise adopts it (sets its parent) at the end.
    void AddChild(const std::shared_ptr<UIElementBase>& ui);
    bool RemoveChild(const UIElementBase* ui);
    // The first child of that name.
    bool RemoveChild(std::string_view childName);
    std::shared_ptr<UIElementBase> GetChildByName(std::string_view childName) const;
    // Removes the child and disposes it; its part stays.
    void DestroyChild(std::string_view childName);
    void DestroyChild(const UIElementBase* ui);
    // Draw above / below the siblings.
    void SetToTop();
    void SetToBottom();

    // A new T bound to `node`; null for a missing node. Not added to Children.
    template <class T>
    std::shared_ptr<T> AddSubUI(Node* node) {
        if (!node)
            return nullptr;
        auto element = std::make_shared<T>();
        element->BindView(node);
        return element;
    }
    template <class T>
    std::shared_ptr<T> AddSubUI(Component* component) {
        return component ? AddSubUI<T>(component->GetNode()) : nullptr;
    }
    // Asynchronous: instantiates `address` under `parent` (this part when null), binds a T,
    // adds it as a child and hands it to `onComplete`. A failed load adds nothing and does
    // not call `onComplete`.
    template <class T>
    void AddSubUI(const std::string& address, std::function<void(std::shared_ptr<T>)> onComplete,
                  Node* parent = nullptr);

    CanvasGroup* GroupAlpha() const { return _canvasGroup.Get(); }

    // Stores the part's group alpha (set to 1).
    void OnCreateOver() override;
    // Releases the bus handlers, then disposes the children in order and forgets them.
    void Dispose() override;

  private:
    std::vector<std::shared_ptr<UIElementBase>> _children;
    ComponentRef<CanvasGroup> _canvasGroup;
};

}  // namespace bb

#include "framework/ui/ui_element_factory.h"

namespace bb {

template <class T>
void UIContainerBase::AddSubUI(const std::string& address,
                               std::function<void(std::shared_ptr<T>)> onComplete, Node* parent) {
    std::weak_ptr<UIElementBase> self = weak_from_this();
    UIElementFactory::Load<T>(
        address,
        [self, onComplete](std::shared_ptr<T> element) {
            auto container = std::static_pointer_cast<UIContainerBase>(self.lock());
            if (!element || !container)
                return;
            container->AddChild(element);
            if (onComplete)
                onComplete(element);
        },
        parent ? parent : GetNode());
}

}  // namespace bb
