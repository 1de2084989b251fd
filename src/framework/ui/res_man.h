#pragma once
// ResMan: the preloaded resource maps ("game", "ui", "sounds"), searched synchronously by
// address ("key/.../name": the key before the first "/", the name after the last).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/singleton.h"
#include "framework/ui/gres_map.h"
#include "platform/assets/sprite_atlas.h"
#include "platform/assets/view_template.h"
#include "platform/log/log.h"
#include "platform/loop/routine.h"
#include "platform/scene/node.h"

namespace bb {

struct KeyAndName {
    std::string key;
    std::string name;
};

class ResMan : public GSingleton<ResMan> {
  public:
    static inline const std::vector<std::string> preloadKeys = {"game", "ui", "sounds"};

    // Loads the preload keys one after another into fresh maps; after each key (loaded or
    // not) calls onLoading(done / total), then onLoading(1) once more and `callback`.
    static void StartPreLoad(std::function<void()> callback,
                             std::function<void(float)> onLoading = {});
    static bool MapExists(std::string_view key);
    // The asset `name` of the key's map as T; null when there is no map or no such asset
    // (ResTypeMismatch when the name's first asset is another kind).
    template <class T>
    static std::shared_ptr<const T> LoadExits(std::string_view key, std::string_view name) {
        const GResMap* map = Instance().FindMap(key);
        return map ? map->Find<T>(name) : nullptr;
    }
    template <class T>
    static std::shared_ptr<const T> AddressLoad(std::string_view address) {
        const KeyAndName kn = AddressToKeyAndName(address);
        return LoadExits<T>(kn.key, kn.name);
    }
    // Key: up to the first "/"; name: after the last "/". An address without "/" is a caller
    // error (std::invalid_argument).
    static KeyAndName AddressToKeyAndName(std::string_view address);

    // An instance of the template `name` under `parent` (a scene root when null), named
    // exactly `name`; null when the map or the template is missing.
    static std::shared_ptr<Node> Clone(std::string_view key, std::string_view name,
                                       Node* parent = nullptr);
    static std::shared_ptr<Node> Clone(std::string_view address, Node* parent = nullptr);
    // Clone, then a new T bound to the instance. On failure logs
    // "<color=orange>--- Create UI Fail： ADDRESS</color>" and returns null.
    template <class T>
    static std::shared_ptr<T> CreateUI(std::string_view address, Node* parent = nullptr) {
        auto node = Clone(address, parent);
        if (!node) {
            LogCreateUIFail(address);
            return nullptr;
        }
        auto element = std::make_shared<T>();
        element->BindView(node.get());
        return element;
    }
    static void LogCreateUIFail(std::string_view address);

    static std::shared_ptr<const SpriteAtlas> LoadSpriteAtlas(std::string_view address) {
        return AddressLoad<SpriteAtlas>(address);
    }
    static std::shared_ptr<const ViewTemplate> LoadTemplate(std::string_view address) {
        return AddressLoad<ViewTemplate>(address);
    }
    // Hands an instance back to the store (destroys it).
    static void Destroy(const std::shared_ptr<Node>& instance);
    // Built-in resources by path: ViewTemplate ("UIRoot") or TextAsset (the level tables).
    template <class T>
    static std::shared_ptr<const T> BuiltinLoad(std::string_view path);

    const std::map<std::string, std::shared_ptr<GResMap>, std::less<>>& Maps() const {
        return maps;
    }
    const GResMap* FindMap(std::string_view key) const;

    std::map<std::string, std::shared_ptr<GResMap>, std::less<>> maps;

  private:
    friend class GSingleton<ResMan>;
    ResMan();
    RoutineHost _routines;
};

template <>
std::shared_ptr<const ViewTemplate> ResMan::BuiltinLoad<ViewTemplate>(std::string_view path);
template <>
std::shared_ptr<const TextAsset> ResMan::BuiltinLoad<TextAsset>(std::string_view path);

}  // namespace bb
