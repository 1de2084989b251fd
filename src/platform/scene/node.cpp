/*
 * Keeps the scene tree and its cached activity flags in step while nodes are created, moved,
 * cloned, switched and destroyed. SetParent and SetActive end in RefreshSubtree, which recomputes
 * flags from the top down and then lets components react. Ownership runs downward through shared
 * pointers in `_children` or the scene's roots, while `_parent` is a plain back pointer, so a move
 * has to edit both sides. Hooks may change the tree in mid-operation, so code that runs them over
 * a subtree works on snapshots under a ReleaseGuard. CloneTree builds detached copies without
 * running hooks, and Instantiate then brings them in through SetParent.
 */
#include "platform/scene/node.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/version.h"

namespace bb {

std::shared_ptr<Node> Node::Create(std::string name, Node* parent) {
    auto node = std::make_shared<Node>(PassKey{}, std::move(name));
    // A null parent still registers the node as a root here. A destroyed parent is refused inside
    // SetParent, and the node is then returned detached.
    node->SetParent(parent);
    return node;
}

std::shared_ptr<Node> Node::CreateDetached(std::string name) {
    return std::make_shared<Node>(PassKey{}, std::move(name));
}

Node::Node(PassKey, std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Anything still holding a child or a component must not see a dangling owner.
    for (auto& child : _children) {
        child->_parent = nullptr;
    }
    if (!_children.empty())
        MarkSceneDirty();  // the children kept elsewhere are placed on their own now
    for (auto& component : _components) {
        component->_node = nullptr;
        component->_destroyed = true;
    }
}

void Node::SetName(std::string name) {
    if (name != _name) {
        _name = std::move(name);
        MarkSceneDirty();
    }
}

// ---- hierarchy

std::vector<std::shared_ptr<Node>>* Node::SiblingList() const {
    if (_parent) {
        return &_parent->_children;
    }
    if (_sceneRoot) {
        return &Scene::Instance()._roots;
    }
    return nullptr;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    // The walk starts at the parent, so a node is not its own descendant; SetParent tests `parent
    // == this` separately for that reason.
    for (const Node* n = _parent; n; n = n->_parent) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    if (_destroyed) {
        log::Error("SetParent: node '{}' is destroyed", _name);
        return;
    }
    if (parent && parent->_destroyed) {
        log::Error("SetParent: parent '{}' of '{}' is destroyed", parent->_name, _name);
        return;
    }
    if (parent && (parent == this || parent->IsDescendantOf(this))) {
        log::Error("SetParent: '{}' cannot go under its own subtree", _name);
        return;
    }
    // Null equals null for a detached node too, so `_sceneRoot` decides: a listed root has nothing
    // to do, while a detached node goes on and joins the roots.
    if (parent == _parent && (parent || _sceneRoot)) {
        return;
    }
    Scene::ReleaseGuard guard;
    // The sibling list may hold the last owning reference; without this one, the erase below could
    // delete the node in the middle of its own move.
    std::shared_ptr<Node> self = shared_from_this();
    // World values are read through the `_parent` chain, so they have to be taken before the link
    // changes.
    const Vec3 worldPosition = keepWorld ? WorldPosition() : Vec3{};
    const Vec3 worldScale = keepWorld ? LossyScale() : Vec3{};
    const float worldAngle = keepWorld ? WorldRotationZ() : 0.0f;

    // SiblingList picks its list from `_parent` and `_sceneRoot`, so the old entry must go before
    // either field is updated.
    if (auto* list = SiblingList()) {
        list->erase(std::remove(list->begin(), list->end(), self), list->end());
    }
    _parent = parent;
    _sceneRoot = parent == nullptr;
    if (parent) {
        parent->_children.push_back(self);
    } else {
        Scene::Instance()._roots.push_back(self);
    }
    if (keepWorld) {
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // A world scale of 3 under a parent scale of 2 becomes a local 1.5. Under a parent scale
        // of 0 no local value can restore it, so 3 is stored unchanged.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
        // Undoes the sum made by WorldRotationZ: a world angle of 90 under a parent at 30 is
        // stored as 60. The x and y angles stay as they were.
        _localRotation.z = worldAngle - (parent ? parent->WorldRotationZ() : 0.0f);
        SetWorldPosition(worldPosition);
    }
    // Needed even if SetWorldPosition found nothing to change: the scale and angle were written
    // directly, and a matrix cached under the old parent must not be reused.
    MarkSceneDirty();
    RefreshSubtree();
}

Node* Node::Child(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    // For "a/b" the first pass takes "a" and leaves "b", the second takes "b" and leaves nothing.
    // Empty segments are skipped, so "/a//b" gives the same node. There is no backtracking: of two
    // children named "a", only the first is searched.
    while (current && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (!segment.empty()) {
            current = current->FindChild(segment);
        }
    }
    return const_cast<Node*>(current);
}

std::string Node::Path() const {
    std::string path = _name;
    for (const Node* n = _parent; n; n = n->_parent) {
        path = n->_name + "/" + path;
    }
    return path;
}

int Node::SiblingIndex() const {
    const auto* list = SiblingList();
    if (!list) {
        return -1;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto* list = SiblingList();
    const int current = SiblingIndex();
    if (!list || current < 0) {
        return;
    }
    const int last = static_cast<int>(list->size()) - 1;
    // The list holds at least this node by now, so `last` is not negative and the clamp range is
    // valid.
    index = std::clamp(index, 0, last);
    if (index == current) {
        return;
    }
    // The index is the final position, counted after removal: moving a to 2 in [a, b, c, d] leaves
    // [b, c, d], then gives [b, c, a, d]. The copied pointer keeps the node alive between the two
    // steps.
    auto self = (*list)[current];
    list->erase(list->begin() + current);
    list->insert(list->begin() + index, std::move(self));
    MarkSceneDirty();
}

void Node::SetAsLastSibling() {
    if (const auto* list = SiblingList()) {
        SetSiblingIndex(static_cast<int>(list->size()) - 1);
    }
}

// ---- activity

void Node::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    MarkSceneDirty();
    RefreshSubtree();
}

void Node::RecomputeFlags() {
    // Both flags read the parent's cached values, so a node must be computed before its children.
    // A destroyed node gets false for both, and that spreads to everything below it.
    _inScene = !_destroyed && (_parent ? _parent->_inScene : _sceneRoot);
    _activeInHierarchy = _inScene && _activeSelf && (!_parent || _parent->_activeInHierarchy);
    for (auto& child : _children) {
        child->RecomputeFlags();
    }
}

void Node::CollectSubtree(std::vector<std::shared_ptr<Node>>& out) {
    out.push_back(shared_from_this());
    for (auto& child : _children) {
        child->CollectSubtree(out);
    }
}

void Node::RefreshSubtree() {
    // Flags first, for the whole subtree, so that every hook below sees a consistent tree;
    // then the hooks, on a snapshot, since they may change the tree.
    RecomputeFlags();
    Scene::ReleaseGuard guard;
    std::vector<std::shared_ptr<Node>> nodes;
    CollectSubtree(nodes);
    std::vector<std::shared_ptr<Component>> components;
    for (auto& node : nodes) {
        // Copied only when the loop reaches this node, so components added to it by earlier hooks
        // are included, and hooks may alter `_components` during the loop.
        components.assign(node->_components.begin(), node->_components.end());
        for (auto& component : components) {
            // An earlier hook may have destroyed this component after the copy was taken.
            if (!component->_destroyed && component->_node == node.get()) {
                component->SyncLifecycle();
            }
        }
    }
}

// ---- components

void Node::AttachComponent(std::shared_ptr<Component> component) {
    Scene::ReleaseGuard guard;
    Component* raw = component.get();
    raw->_node = this;
    _components.push_back(std::move(component));
    MarkSceneDirty();
    // `component` has been moved from, and a hook run by SyncLifecycle may drop the list's
    // reference, so the object is held here until the call returns.
    auto keep = raw->shared_from_this();
    raw->SyncLifecycle();
}

Component* Node::AddComponent(std::shared_ptr<Component> component) {
    if (!component) {
        return nullptr;
    }
    if (component->_node) {
        log::Error("AddComponent: a {} already belongs to '{}'", component->TypeName(),
                   component->_node->_name);
        return nullptr;
    }
    Component* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

Component* Node::AddComponent(std::string_view typeName) {
    auto component = ComponentRegistry::Instance().Create(typeName);
    if (!component) {
        log::Error("AddComponent: unknown component type '{}' on '{}'", typeName, _name);
        return nullptr;
    }
    return AddComponent(std::move(component));
}

// ---- instancing and destruction

std::shared_ptr<Node> CloneTree(const Node& original, CloneMap& map) {
    auto copy = Node::CreateDetached(original._name);
    // Both maps are filled during the copy, so they cover the whole tree only once the outermost
    // call returns.
    map.nodes[&original] = copy.get();
    // `_sceneRoot` and the cached flags are not copied: the copy stays outside the scene even when
    // the original is a root.
    copy->_activeSelf = original._activeSelf;
    copy->_anchoredPosition = original._anchoredPosition;
    copy->_positionZ = original._positionZ;
    copy->_localScale = original._localScale;
    copy->_localRotation = original._localRotation;
    copy->_sizeDelta = original._sizeDelta;
    copy->_anchorMin = original._anchorMin;
    copy->_anchorMax = original._anchorMax;
    copy->_pivot = original._pivot;
    for (const auto& component : original._components) {
        if (component->_destroyed) {
            continue;
        }
        auto clone = component->Clone();
        if (!clone) {
            continue;
        }
        // Linked directly instead of through AttachComponent, which would call SyncLifecycle on a
        // half-built tree.
        clone->_node = copy.get();
        map.components[component.get()] = clone.get();
        copy->_components.push_back(std::move(clone));
    }
    for (const auto& child : original._children) {
        if (child->_destroyed) {
            continue;
        }
        auto childCopy = CloneTree(*child, map);
        childCopy->_parent = copy.get();
        MarkSceneDirty();  // a matrix read while the copy had no parent is out of date
        copy->_children.push_back(std::move(childCopy));
    }
    return copy;
}

std::shared_ptr<Node> Instantiate(const Node& original, Node* parent) {
    CloneMap map;
    auto copy = CloneTree(original, map);
    // Runs after the whole tree is cloned, so the map also holds nodes and components copied late,
    // and before SetParent, so hooks see remapped components.
    for (auto& [from, to] : map.components) {
        to->RemapAfterClone(map);
    }
    if (parent && parent->IsDestroyed()) {
        log::Error("Instantiate: parent '{}' of '{}' is destroyed", parent->Name(), copy->Name());
        return copy;
    }
    copy->SetParent(parent);
    return copy;
}

void Destroy(Node* node) {
    if (!node || node->_destroyed) {
        return;
    }
    Scene::ReleaseGuard guard;
    std::shared_ptr<Node> self = node->shared_from_this();
    std::vector<std::shared_ptr<Node>> nodes;
    node->CollectSubtree(nodes);
    // The whole subtree is marked before the first Teardown, so a hook that calls Destroy on a
    // node in it returns at once.
    for (auto& n : nodes) {
        n->_destroyed = true;
    }
    node->RecomputeFlags();
    std::vector<std::shared_ptr<Component>> components;
    for (auto& n : nodes) {
        components.assign(n->_components.begin(), n->_components.end());
        for (auto& component : components) {
            if (!component->_destroyed) {
                component->_destroyed = true;
                component->Teardown();
            }
        }
    }
    // Unlinked after the teardowns and before the fields below are cleared, since SiblingList
    // needs them to find the list. Only the top node is cut off; its descendants stay attached to
    // it.
    if (auto* list = node->SiblingList()) {
        list->erase(std::remove(list->begin(), list->end(), self), list->end());
    }
    node->_parent = nullptr;
    node->_sceneRoot = false;
    MarkSceneDirty();
    Scene::Instance().Bury(std::move(self));
}

}  // namespace bb
