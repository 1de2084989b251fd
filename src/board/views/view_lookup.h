#pragma once
// Finding a board view's sub-parts: by the part's named reference first, then by a child of
// that name. A reference of the wrong kind is an authoring slip in the view part: one log line,
// and the child of that name is used instead.
#include <exception>
#include <string_view>

#include "framework/ui/ui_binder.h"
#include "platform/log/log.h"
#include "platform/scene/node.h"

namespace bb::views {

template <class T>
T* LookupComponent(Node* root, std::string_view name) {
    if (root == nullptr)
        return nullptr;
    if (auto* binder = root->GetComponent<UIBinder>()) {
        try {
            if (T* found = binder->variables.Get<T*>(name))
                return found;
        } catch (const std::exception& e) {
            log::Error("<color=red>{}: reference '{}' is not usable: {}</color>", root->Name(),
                       name, e.what());
        }
    }
    Node* child = root->Find(name);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

inline Node* LookupNode(Node* root, std::string_view name) {
    if (root == nullptr)
        return nullptr;
    if (auto* binder = root->GetComponent<UIBinder>()) {
        try {
            if (Node* found = binder->variables.Get<Node*>(name))
                return found;
        } catch (const std::exception& e) {
            log::Error("<color=red>{}: reference '{}' is not usable: {}</color>", root->Name(),
                       name, e.what());
        }
    }
    return root->Find(name);
}

}  // namespace bb::views
