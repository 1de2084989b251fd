#pragma once
// A weak handle to a component that lapses (Get() null) once the component or its node is
// destroyed, even before the memory is released.
#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace bb {

template <class T>
class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(T* component) : _component(WeakOf(component)) {}

    T* Get() const {
        auto c = _component.lock();
        if (!c || c->IsDestroyed()) {
            return nullptr;
        }
        Node* node = c->GetNode();
        return node && !node->IsDestroyed() ? c.get() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    friend bool operator==(const ComponentRef& a, const ComponentRef& b) {
        return !a._component.owner_before(b._component) && !b._component.owner_before(a._component);
    }

  private:
    std::weak_ptr<T> _component;
};

}  // namespace bb
