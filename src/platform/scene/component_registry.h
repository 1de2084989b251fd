#pragma once
// Components by type name, for building nodes from data. The engine's own components are
// registered on first use; higher layers register theirs ("UIBinder", ...) at start-up.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.h"

namespace bb {

class ComponentRegistry {
  public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    static ComponentRegistry& Instance();

    // Replaces an earlier factory of the same name.
    void Register(std::string name, Factory factory);
    template <class T>
    void Register(std::string name) {
        Register(std::move(name), [] { return std::make_shared<T>(); });
    }
    bool Has(std::string_view name) const;
    // Null when the name is unknown.
    std::shared_ptr<Component> Create(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    ComponentRegistry();
    std::unordered_map<std::string, Factory> _factories;
};

}  // namespace bb
