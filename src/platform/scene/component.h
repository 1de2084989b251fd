#pragma once
// Components: data and behaviour attached to a Node. A component belongs to exactly one node
// for its whole life; the node owns it (shared_ptr), so std::weak_ptr handles to it lapse
// when the node or the component is gone (see WeakOf).
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace bb {

class Node;
class Component;

// Maps template nodes and components to their copies while a tree is instantiated.
// References to objects outside the copied tree map to themselves.
struct CloneMap {
    std::unordered_map<const Node*, Node*> nodes;
    std::unordered_map<const Component*, Component*> components;

    Node* Map(const Node* original) const;
    Component* Map(const Component* original) const;
    template <class T>
    T* MapAs(const T* original) const {
        return static_cast<T*>(Map(static_cast<const Component*>(original)));
    }
};

class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    // The owning node; null only for a component that was removed from its node.
    Node* GetNode() const { return _node; }
    // A disabled component is neither drawn, hit nor updated.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Destroyed with its node or removed on its own; an inert shell until released.
    bool IsDestroyed() const { return _destroyed; }

    // The name the component registry and the view templates know it by ("Image", ...).
    virtual const char* TypeName() const = 0;
    // A copy of the component's data for instancing: no node, no runtime state (listeners,
    // running routines, playback position).
    virtual std::shared_ptr<Component> Clone() const = 0;
    // Called on each copy once the whole tree is copied, so references into the template can
    // be pointed at the matching copies.
    virtual void RemapAfterClone(const CloneMap& map) {}

  protected:
    Component() = default;
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(), _enabled(other._enabled) {}

    // Bumps the scene version; call from every setter that changes what is drawn or hit.
    void MarkChanged() const;

    // Engine notifications. SyncLifecycle: the node's activity, the scene membership or the
    // enabled flag may have changed. Teardown: the component is being destroyed.
    virtual void SyncLifecycle() {}
    virtual void Teardown() {}

  private:
    friend class Node;
    friend class Scene;
    friend void Destroy(Component* component);
    friend void Destroy(Node* node);
    friend std::shared_ptr<Node> CloneTree(const Node& original, CloneMap& map);

    Node* _node = nullptr;
    bool _enabled = true;
    bool _destroyed = false;
};

// A weak handle to a component (or any enable_shared_from_this object that is owned by a
// shared_ptr): empty when `object` is null.
template <class T>
std::weak_ptr<T> WeakOf(T* object) {
    if (!object) {
        return {};
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        return std::static_pointer_cast<T>(static_cast<Component*>(object)->shared_from_this());
    } else {
        return object->weak_from_this();
    }
}

// Removes a component from its node: OnDisable/OnDestroy run now; the memory is released
// with destroyed nodes (see Destroy(Node*)). Null or already destroyed: nothing.
void Destroy(Component* component);

}  // namespace bb
