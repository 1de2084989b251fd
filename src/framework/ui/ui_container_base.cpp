/*
 * Keeps an ordered list of shared child elements and ties their disposal to the container's own.
 * Adding sets the child's parent and ignores null and duplicates. Removing only takes a child off
 * the list, while destroying also disposes it.
 */
#include "framework/ui/ui_container_base.h"

#include <algorithm>

namespace bb {

void UIContainerBase::AddChild(const std::shared_ptr<UIElementBase>& ui) {
    if (!ui)
        return;
    if (std::find(_children.begin(), _children.end(), ui) != _children.end())
        return;
    if (_children.capacity() == 0)
        _children.reserve(10);
    ui->SetParentUI(this);
    _children.push_back(ui);
}

bool UIContainerBase::RemoveChild(const UIElementBase* ui) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [&](const auto& c) { return c.get() == ui; });
    if (it == _children.end())
        return false;
    _children.erase(it);
    return true;
}

bool UIContainerBase::RemoveChild(std::string_view childName) {
    // `child` holds its own reference, so the pointer passed on stays valid while the list entry
    // is erased.
    auto child = GetChildByName(childName);
    return child && RemoveChild(child.get());
}

std::shared_ptr<UIElementBase> UIContainerBase::GetChildByName(std::string_view childName) const {
    for (const auto& c : _children) {
        if (c->Name() == childName)
            return c;
    }
    return nullptr;
}

void UIContainerBase::DestroyChild(std::string_view childName) {
    if (auto child = GetChildByName(childName)) {
        RemoveChild(child.get());
        child->Dispose();
    }
}

void UIContainerBase::DestroyChild(const UIElementBase* ui) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [&](const auto& c) { return c.get() == ui; });
    if (it == _children.end())
        return;
    // This copy keeps the child alive past the erase, and Dispose then runs with the child already
    // off the list.
    auto child = *it;
    _children.erase(it);
    child->Dispose();
}

void UIContainerBase::SetToTop() {
    if (Node* n = GetNode())
        n->SetAsLastSibling();
}

void UIContainerBase::SetToBottom() {
    if (Node* n = GetNode())
        n->SetAsFirstSibling();
}

void UIContainerBase::OnCreateOver() {
    UIElementBase::OnCreateOver();
    Node* n = GetNode();
    CanvasGroup* group = n ? n->GetComponent<CanvasGroup>() : nullptr;
    _canvasGroup = ComponentRef<CanvasGroup>(group);
    if (group)
        group->SetAlpha(1);
}

// Events are released even when there are no children. A second call finds an empty list, so no
// child is disposed twice from here.
void UIContainerBase::Dispose() {
    ReleaseAllEvents();
    if (_children.empty())
        return;
    // Moving the list out first means a child that calls back into the container while disposing
    // cannot disturb this loop.
    auto children = std::move(_children);
    _children.clear();
    for (const auto& c : children)
        c->Dispose();
}

}  // namespace bb
