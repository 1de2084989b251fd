#pragma once
// A pool factory for components on view parts. Pooled objects are ComponentRef<T> handles, so
// a pooled component whose node was destroyed elsewhere simply stops validating.
#include <memory>

#include "framework/core/component_ref.h"
#include "framework/core/object_pool.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace bb {

template <class T>
class ComponentFactoryBase : public IObjectFactory<ComponentRef<T>> {
  public:
    using Ref = ComponentRef<T>;
    using Pool = IObjectPool<Ref>;

    // Marks a pooled component's node: Free() hands the target back to its pool.
    class PooledComponent : public Component, public IPooledObject {
      public:
        Pool* pool = nullptr;  // must outlive the component
        Ref target;

        void Free() override {
            if (pool) {
                pool->Free(target);
            }
        }
        const char* TypeName() const override { return "PooledComponent"; }
        // A copy belongs to no pool.
        std::shared_ptr<Component> Clone() const override {
            return std::make_shared<PooledComponent>();
        }
    };

    // A new component from Create(), marked with a PooledComponent for `pool`.
    Ref Create(Pool* pool) override {
        T* component = Create();
        if (!component || !component->GetNode()) {
            return {};
        }
        auto* marker = component->GetNode()->template AddComponent<PooledComponent>();
        marker->pool = pool;
        marker->target = Ref(component);
        return Ref(component);
    }
    void Destroy(Ref obj) override {
        if (T* component = obj.Get()) {
            bb::Destroy(component->GetNode());
        }
    }
    void Reset(Ref target) override {}
    bool Validate(Ref obj) override { return obj.Get() != nullptr; }

  protected:
    // Makes a component on a new node; null when it cannot.
    virtual T* Create() = 0;
};

}  // namespace bb
