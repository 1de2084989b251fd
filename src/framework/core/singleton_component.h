#pragma once
// GSingletonComponent<T>: a behaviour with one process-wide instance on a scene node. Only
// Instance(), CreateFromTemplate and Attach set the instance; a T placed by hand (or loaded with
// a view) is not it. The instance lapses when its node or component is destroyed, and the next
// Instance() makes a new one.
//
//   class GameEntry : public GSingletonComponent<GameEntry> { ... };
//
// T must be copy-constructible to be instanced from a template.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/component_ref.h"
#include "framework/core/type_name.h"
#include "platform/log/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"

namespace bb {

// Loads a built-in resource (such as "UIRoot") as a detached template; installed by the
// resource layer at start-up. Null when unknown, with one log line.
using BuiltinTemplateLoader = std::function<std::shared_ptr<Node>(std::string_view path)>;
void SetBuiltinTemplateLoader(BuiltinTemplateLoader loader);
std::shared_ptr<Node> LoadBuiltinTemplate(std::string_view path);

template <class T>
class GSingletonComponent : public Behaviour {
  public:
    // The stored instance, or a new one on a new scene root named after T.
    static T* Instance() {
        if (T* existing = _instance.Get()) {
            return existing;
        }
        auto node = Node::Create(BareTypeName<T>());
        T* created = node->template AddComponent<T>();
        _instance = ComponentRef<T>(created);
        return created;
    }
    // Null while there is no live instance; never creates one.
    static T* Existing() { return _instance.Get(); }

    static T* CreateFromTemplate(std::string_view path) {
        auto templ = LoadBuiltinTemplate(path);
        return CreateFromTemplate(templ.get());
    }
    // Instances the template as a scene root and stores its T; null for a null template or a
    // template without T on its root.
    static T* CreateFromTemplate(const Node* templ) {
        if (!templ) {
            return nullptr;
        }
        auto copy = Instantiate(*templ, nullptr);
        T* found = copy ? copy->template GetComponent<T>() : nullptr;
        if (!found) {
            log::Error("GSingletonComponent: template \"{}\" has no {}", templ->Name(),
                       BareTypeName<T>());
            return nullptr;
        }
        _instance = ComponentRef<T>(found);
        return found;
    }
    // Adds a T to `host` and stores it; null host: error line, null.
    static T* Attach(Node* host) {
        if (!host || host->IsDestroyed()) {
            log::Error("GSingletonComponent: no host to attach {} to", BareTypeName<T>());
            return nullptr;
        }
        T* added = host->template AddComponent<T>();
        _instance = ComponentRef<T>(added);
        return added;
    }

    const char* TypeName() const override { return BareTypeName<T>().c_str(); }
    std::shared_ptr<Component> Clone() const override {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_shared<T>(static_cast<const T&>(*this));
        } else {
            return nullptr;
        }
    }

  protected:
    GSingletonComponent() = default;
    GSingletonComponent(const GSingletonComponent& other) = default;

    // Overrides must call GSingletonComponent<T>::OnCreate().
    void OnCreate() override { Init(); }
    // Names the node after T.
    virtual void Init() {
        if (Node* node = GetNode()) {
            node->SetName(BareTypeName<T>());
        }
    }

  private:
    static inline ComponentRef<T> _instance;
};

}  // namespace bb
