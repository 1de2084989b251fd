#pragma once
// The framework's thin front of the asset store for the operations that go to the store itself
// (asynchronous instantiation and loads); completions arrive on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"

namespace bb {

class GResMap;
class Node;

class GRes {
  public:
    // Instantiates the asset at address `name` under `parent` (a new root when null).
    static AssetLoadHandle CloneAsync(const std::string& name, Node* parent,
                                      AssetStore::LoadCallback onDone = {});
    // The same; `onComplete` gets the instance (null on failure), then the handle is released.
    static void Clone(const std::string& name,
                      std::function<void(std::shared_ptr<Node>)> onComplete,
                      Node* parent = nullptr);
    // One asset by address; `onComplete` gets it (none on failure) later. Returns none at once.
    static std::optional<Asset> Load(const std::string& name,
                                     std::function<void(std::optional<Asset>)> onComplete);
    static AssetLoadHandle LoadAsync(const std::string& name);
    // Every asset of a key: callback(true, assets) or callback(false, {}), then released.
    static void LoadAssetsAsync(const std::string& key,
                                std::function<void(bool, const std::vector<Asset>&)> callback);
    // Every asset of a key as a resource map: callback(true, map) or callback(false, null).
    static void LoadResMap(const std::string& key,
                           std::function<void(bool, std::shared_ptr<GResMap>)> callback);
    // Packaged assets need no download: size 0, and the download finishes at once.
    static long long GetDownloadSize(const std::string& key) { return 0; }
    static AssetLoadHandle DownloadDependenciesAsync(const std::string& key);
    // Hands an instance made by the store back; false when there is none.
    static bool Unload(const std::shared_ptr<Node>& instance);
};

}  // namespace bb
