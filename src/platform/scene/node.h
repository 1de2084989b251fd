#pragma once
// The scene node: a named rectangle in a tree, with Unity RectTransform semantics in design
// units, y up, angles in degrees.
//
// Ownership: a parent owns its children and the Scene owns the roots (shared_ptr); hold a
// std::weak_ptr<Node> (or NodeRef) to refer to a node without keeping it alive. A detached
// tree (CreateDetached, templates) is owned by whoever holds it and is never active in the
// hierarchy: its behaviours get no life hooks until it enters the scene.
//
// Transform: the node's pivot sits at anchoredPosition from the anchor reference point, which
// is the point between the anchors (interpolated by the pivot) in the parent's rectangle.
// localPosition is the pivot in the parent's local space (origin at the parent's pivot); the
// two are two views of one stored value. A node's rectangle is sizeDelta plus the parent's
// size times (anchorMax - anchorMin); a root's rectangle is its sizeDelta.
// World transform: parent world * translate(localPosition) * rotate(Y * X * Z euler) * scale,
// projected onto the xy plane for 2D use.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/affine.h"
#include "platform/scene/component.h"

namespace bb {

class Node final : public std::enable_shared_from_this<Node> {
    struct PassKey {};

  public:
    // A node in the scene: the last child of `parent`, or the last scene root when null.
    static std::shared_ptr<Node> Create(std::string name, Node* parent = nullptr);
    // A node outside the scene (template building); the caller owns it.
    static std::shared_ptr<Node> CreateDetached(std::string name);

    Node(PassKey, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- identity
    const std::string& Name() const { return _name; }
    void SetName(std::string name);
    // Destroyed: detached, inert, released at the end of the current phase (see Destroy).
    bool IsDestroyed() const { return _destroyed; }
    // Part of the scene tree (a root or below one), not a template.
    bool InScene() const { return _inScene; }
    std::weak_ptr<Node> Weak() { return weak_from_this(); }

    // ---- hierarchy
    Node* Parent() const { return _parent; }
    // Moves this node under `parent` as its last child; null makes it the last scene root.
    // keepWorld keeps the world position, the z angle and the overall scale. Refused (error
    // line) for a destroyed node or parent, or a parent inside this node's own subtree.
    void SetParent(Node* parent, bool keepWorld = false);
    const std::vector<std::shared_ptr<Node>>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    // Null when out of range.
    Node* Child(std::size_t index) const;
    // The first direct child of that name, or null.
    Node* FindChild(std::string_view name) const;
    // The descendant at a relative path ("a/b/c": names separated by "/", walking down);
    // an empty path is this node. Inactive nodes are found too. Null when missing.
    Node* Find(std::string_view path) const;
    // The path from the topmost ancestor ("UIRoot/popup/popup_money"), for logs and tests.
    std::string Path() const;
    bool IsDescendantOf(const Node* ancestor) const;

    // Index among the siblings (the parent's children or the scene roots); later draws above.
    // -1 for a detached root.
    int SiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // ---- activity
    bool ActiveSelf() const { return _activeSelf; }
    // Active flag of this node and of every ancestor, in the scene, not destroyed.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Behaviours below that become active get OnCreate (first time) and OnEnable; those that
    // become inactive get OnDisable and their routines stopped. Hooks run parent first.
    void SetActive(bool active);

    // ---- transform (local)
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 position);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale);
    // Euler angles in degrees; only z turns the node in the 2D view.
    Vec3 LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Vec3 euler);
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 position);
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 size);
    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 anchor);
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 anchor);
    // Both anchors at one point.
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);

    // The rectangle's actual size (sizeDelta plus the stretched part).
    Vec2 Size() const;
    // Sets the actual size, keeping the anchors.
    void SetSize(Vec2 size);
    // The rectangle in local space: origin at the pivot.
    Rect LocalRect() const;

    // ---- transform (world)
    Affine2 WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    // The product of the local scales up the tree.
    Vec3 LossyScale() const;
    // Sum of the z angles up the tree, degrees.
    float WorldRotationZ() const;
    // The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vec2 corners[4]) const;
    // True when the world point lies inside the rectangle (edges included).
    bool ContainsWorldPoint(Vec2 point) const;
    // World point to local space; false when the transform is degenerate.
    bool WorldToLocal(Vec2 world, Vec2& local) const;

    // ---- components
    // Adds a default-constructed T. OnCreate/OnEnable run now when the node is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Adds an already built component (the template loader's path); null is ignored.
    Component* AddComponent(std::shared_ptr<Component> component);
    // By registry name ("Image", "Text", ...); null and an error line when unknown.
    Component* AddComponent(std::string_view typeName);

    // The first component of type T (or derived) on this node, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                found.push_back(t);
            }
        }
        return found;
    }
    // This node first, then the descendants depth first; inactive nodes are skipped unless
    // includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _inScene) {
            return nullptr;
        }
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : _children) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // This node first, then the ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent) {
            if (auto* t = n->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

  private:
    friend class Scene;
    friend void Destroy(Node* node);
    friend void Destroy(Component* component);
    friend std::shared_ptr<Node> Instantiate(const Node& original, Node* parent);
    friend std::shared_ptr<Node> CloneTree(const Node& original, CloneMap& map);
    friend class NodeTransformMath;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy && _inScene) {
            return;
        }
        for (auto* t : GetComponents<T>()) {
            found.push_back(t);
        }
        for (const auto& child : _children) {
            child->CollectInChildren<T>(found, includeInactive);
        }
    }

    void AttachComponent(std::shared_ptr<Component> component);
    void Reparent(Node* parent);
    std::vector<std::shared_ptr<Node>>* SiblingList() const;
    // Recomputes the cached activity and scene membership below, then lets every component
    // below catch up with its life hooks.
    void RefreshSubtree();
    void RecomputeFlags();
    void CollectSubtree(std::vector<std::shared_ptr<Node>>& out);
    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;

    std::string _name;
    Node* _parent = nullptr;  // cleared by the parent's destructor
    std::vector<std::shared_ptr<Node>> _children;
    std::vector<std::shared_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _inScene = false;
    bool _sceneRoot = false;  // listed in the Scene's roots
    bool _destroyed = false;

    Vec2 _anchoredPosition;
    float _positionZ = 0;
    Vec3 _localScale{1, 1, 1};
    Vec3 _localRotation;
    Vec2 _sizeDelta{100, 100};
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    // The world matrix as last computed (linear part row by row, then translation), good while
    // the scene's version is the one it was computed at: every change that could move a node
    // changes the version, and a frame's drawing reads each matrix many times over.
    mutable std::array<float, 12> _world{};
    mutable std::uint64_t _worldVersion = 0;
};

// A weak node handle whose Get() is null once the node is destroyed (even before its memory
// is released) or gone.
class NodeRef {
  public:
    NodeRef() = default;
    NodeRef(Node* node) : _node(node ? node->Weak() : std::weak_ptr<Node>()) {}
    NodeRef(const std::shared_ptr<Node>& node) : _node(node) {}

    Node* Get() const {
        auto n = _node.lock();
        return n && !n->IsDestroyed() ? n.get() : nullptr;
    }
    std::shared_ptr<Node> Lock() const {
        auto n = _node.lock();
        return n && !n->IsDestroyed() ? n : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    Node* operator->() const { return Get(); }

  private:
    std::weak_ptr<Node> _node;
};

// Deep copy of `original` (nodes, flags, transforms, component data; names unchanged) placed
// as the last child of `parent`, or as the last scene root when null. Hooks of the copy run
// once the whole copy is in place. The original is not touched. A destroyed parent: error
// line, and the copy stays detached.
std::shared_ptr<Node> Instantiate(const Node& original, Node* parent = nullptr);

// Destroys the node and its subtree. At once: OnDisable, then OnDestroy, of every behaviour
// below (parent first), their routines stopped, the node removed from its parent (Find and
// Children no longer see it) and marked destroyed (NodeRef lapses). Its memory is released at
// the end of the current frame phase; outside a frame, when the outermost engine call (or
// Scene::ReleaseGuard) returns, which for a plain call is before Destroy returns. std::weak_ptr
// handles lapse then. Null or already destroyed: nothing.
void Destroy(Node* node);

}  // namespace bb
