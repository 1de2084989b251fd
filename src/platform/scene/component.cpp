/*
 * Resolves references for cloned trees and runs the enable and destroy steps of a component. Both
 * steps hold a guard and a shared_ptr, because the hooks they call may drop the last other
 * reference.
 */
#include "platform/scene/component.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/version.h"

namespace bb {

Node* CloneMap::Map(const Node* original) const {
    auto it = nodes.find(original);
    return it != nodes.end() ? it->second : const_cast<Node*>(original);
}

Component* CloneMap::Map(const Component* original) const {
    auto it = components.find(original);
    return it != components.end() ? it->second : const_cast<Component*>(original);
}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    MarkChanged();
    // A destroyed component still stores the flag but gets no more lifecycle calls from here.
    if (!_destroyed) {
        Scene::ReleaseGuard guard;
        auto keep = shared_from_this();
        SyncLifecycle();
    }
}

void Component::MarkChanged() const {
    MarkSceneDirty();
}

void Destroy(Component* component) {
    if (!component || component->_destroyed) {
        return;
    }
    Scene::ReleaseGuard guard;
    std::shared_ptr<Component> keep = component->shared_from_this();
    // Set before Teardown, so a nested Destroy returns at once; the node link stays until
    // afterwards, so Teardown can still use it.
    component->_destroyed = true;
    component->Teardown();
    if (Node* node = component->_node) {
        auto& list = node->_components;
        list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    }
    component->_node = nullptr;
    MarkSceneDirty();
    Scene::Instance().Bury(std::move(keep));
}

}  // namespace bb
