/*
 * Puts callback-style calls in front of the asset store. Each request starts a load there, and the
 * completion callback turns the load handle into a node, an asset or a list. Who releases the
 * handle differs by method: Clone and LoadAssetsAsync do it themselves, while LoadAsync and
 * CloneAsync return it to the caller.
 */
#include "framework/ui/gres.h"

#include "framework/ui/gres_map.h"
#include "platform/scene/node.h"

namespace bb {

AssetLoadHandle GRes::CloneAsync(const std::string& name, Node* parent,
                                 AssetStore::LoadCallback onDone) {
    // The shared pointer holds on to the parent while the request is being passed on. The parent
    // must already be owned by a shared_ptr, or shared_from_this throws.
    std::shared_ptr<Node> parentNode = parent ? parent->shared_from_this() : nullptr;
    return AssetStore::Instance().InstantiateAsync(name, std::move(parentNode), std::move(onDone));
}

void GRes::Clone(const std::string& name, std::function<void(std::shared_ptr<Node>)> onComplete,
                 Node* parent) {
    CloneAsync(name, parent, [onComplete](const AssetLoadHandle& load) {
        // The node is taken out before the handle is released, and it is null after a failed load.
        std::shared_ptr<Node> node = load->Succeeded() ? load->node : nullptr;
        AssetStore::Instance().Release(load);
        if (onComplete)
            onComplete(node);
    });
}

std::optional<Asset> GRes::Load(const std::string& name,
                                std::function<void(std::optional<Asset>)> onComplete) {
    AssetStore::Instance().LoadAssetAsync(name, [onComplete](const AssetLoadHandle& load) {
        std::optional<Asset> asset;
        if (load->Succeeded() && !load->assets.empty())
            asset = load->assets.front();
        if (onComplete)
            onComplete(asset);
    });
    // The return value is empty in every case; the asset arrives only through onComplete.
    return std::nullopt;
}

AssetLoadHandle GRes::LoadAsync(const std::string& name) {
    return AssetStore::Instance().LoadAssetAsync(name);
}

void GRes::LoadAssetsAsync(const std::string& key,
                           std::function<void(bool, const std::vector<Asset>&)> callback) {
    AssetStore::Instance().LoadKeyAsync(key, [callback](const AssetLoadHandle& load) {
        // The callback gets a temporary copy of the list, so it must copy whatever it wants to
        // keep.
        if (callback)
            callback(load->Succeeded(), load->Succeeded() ? load->assets : std::vector<Asset>{});
        AssetStore::Instance().Release(load);
    });
}

void GRes::LoadResMap(const std::string& key,
                      std::function<void(bool, std::shared_ptr<GResMap>)> callback) {
    AssetStore::Instance().LoadKeyAsync(key, [key, callback](const AssetLoadHandle& load) {
        if (!callback)
            return;
        if (load->Succeeded()) {
            // The map receives the load handle itself, so it is not released here.
            callback(true, std::make_shared<GResMap>(key, load));
        } else {
            callback(false, nullptr);
        }
    });
}

AssetLoadHandle GRes::DownloadDependenciesAsync(const std::string& key) {
    // Nothing is fetched: the caller gets a handle that has already succeeded.
    auto handle = std::make_shared<AssetLoad>();
    handle->what = key;
    handle->status = AssetLoad::Status::Succeeded;
    handle->released = true;  // releases itself when done
    return handle;
}

bool GRes::Unload(const std::shared_ptr<Node>& instance) {
    return AssetStore::Instance().ReleaseInstance(instance);
}

}  // namespace bb
