#pragma once
// The preloaded assets of one key, searched by name.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_store.h"

namespace bb {

// Asking for a name whose first asset is of another kind: a caller error.
class ResTypeMismatch : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class GResMap {
  public:
    // Takes the finished load's assets (none when it produced none).
    GResMap(std::string key, AssetLoadHandle handle);

    const std::string& Name() const { return name; }
    const std::vector<Asset>& Objects() const { return objects; }

    // The first asset called `assetName`, as T (ViewTemplate, SpriteAtlas, AudioClip,
    // TextAsset); null when there is none; ResTypeMismatch when that first asset is another
    // kind (later assets of the name are not considered).
    template <class T>
    std::shared_ptr<const T> Find(std::string_view assetName) const {
        for (const Asset& asset : objects) {
            if (asset.Name() != assetName)
                continue;
            if (auto typed = asset.As<T>())
                return typed;
            throw ResTypeMismatch("GResMap '" + name + "': asset '" + std::string(assetName) +
                                  "' is a " + AssetKindName(asset.Kind()));
        }
        return nullptr;
    }
    // Releases the key load in the store while the handle is valid.
    void Dispose();

    std::string name;
    AssetLoadHandle handle;
    std::vector<Asset> objects;
};

}  // namespace bb
