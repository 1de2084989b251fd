/*
 * Fills one asset map per preload key, then serves synchronous lookups from those maps.
 * StartPreLoad runs a routine on the singleton's own host that adds the maps over several frames,
 * so a lookup or clone gives null for a key that is still loading or has failed. Addresses are
 * split into key and name before the search, while built-in templates and texts bypass the maps
 * and come straight from the asset store.
 */
#include "framework/ui/res_man.h"

#include <stdexcept>

#include "framework/core/singleton_component.h"
#include "framework/ui/ui_binder.h"
#include "platform/assets/asset_arrival.h"
#include "platform/assets/asset_store.h"

namespace bb {

namespace {

// The loading bar's part for the download, when the page has to wait for one.
constexpr float kDownloadShare = 0.9f;

Routine PreloadRoutine(std::function<void()> callback, std::function<void(float)> onLoading) {
    ResMan& res = ResMan::Instance();
    res.maps.clear();  // earlier maps are dropped, not released
    // In the page the maps' files may still be downloading: the bar follows the download
    // first (most of the wait on a slow network), then the keys.
    const float downloadShare = AssetsArrived() ? 0.0f : kDownloadShare;
    // Below any real share, so the first pass reports even 0; later frames report only a changed
    // share.
    float shown = -1.0f;
    while (!AssetsArrived()) {
        const float share = downloadShare * AssetsArrivedShare();
        if (onLoading && share != shown)
            onLoading(share);
        shown = share;
        co_await WaitNextFrame();
    }
    const float total = static_cast<float>(ResMan::preloadKeys.size());
    int done = 0;
    for (const std::string& key : ResMan::preloadKeys) {
        // Shared with the completion callback, which may run frames later; the handle stays empty
        // until then, and that is what the loop below waits on.
        auto finished = std::make_shared<AssetLoadHandle>();
        AssetStore::Instance().LoadKeyAsync(
            key, [finished](const AssetLoadHandle& load) { *finished = load; });
        while (!*finished) {
            co_await WaitNextFrame();
        }
        // A failed key gets no map but still counts as done, so the bar reaches 1 and the callback
        // runs regardless; MapExists tells which keys loaded.
        if ((*finished)->Succeeded()) {
            ResMan::Instance().maps[key] = std::make_shared<GResMap>(key, *finished);
        }
        ++done;
        // With three keys, the first reports 1/3 when there was no download wait, or 0.9 + 0.1 /
        // 3, about 0.933, after one.
        if (onLoading)
            onLoading(downloadShare + (1.0f - downloadShare) * static_cast<float>(done) / total);
    }
    if (onLoading)
        onLoading(1.0f);
    if (callback)
        callback();
}

}  // namespace

ResMan::ResMan() {
    RegisterUiComponents();
    SetBuiltinTemplateLoader([](std::string_view path) -> std::shared_ptr<Node> {
        auto view = AssetStore::Instance().BuiltinTemplate(path);
        return view ? view->Prototype() : nullptr;
    });
}

void ResMan::StartPreLoad(std::function<void()> callback, std::function<void(float)> onLoading) {
    Instance()._routines.Start(PreloadRoutine(std::move(callback), std::move(onLoading)));
}

bool ResMan::MapExists(std::string_view key) {
    return Instance().FindMap(key) != nullptr;
}

// The pointer is borrowed from `maps`, so don't keep it across a new preload, which clears them.
const GResMap* ResMan::FindMap(std::string_view key) const {
    auto it = maps.find(key);
    return it != maps.end() ? it->second.get() : nullptr;
}

KeyAndName ResMan::AddressToKeyAndName(std::string_view address) {
    const auto first = address.find('/');
    if (first == std::string_view::npos) {
        throw std::invalid_argument("resource address without '/': " + std::string(address));
    }
    const auto last = address.rfind('/');
    // Middle segments are dropped: "ui/popup/shop" gives "ui" and "shop", the same pair as
    // "ui/shop".
    return {std::string(address.substr(0, first)), std::string(address.substr(last + 1))};
}

std::shared_ptr<Node> ResMan::Clone(std::string_view key, std::string_view name, Node* parent) {
    auto view = LoadExits<ViewTemplate>(key, name);
    if (!view)
        return nullptr;
    auto instance = view->Instantiate(parent);
    if (instance)
        instance->SetName(std::string(name));
    return instance;
}

std::shared_ptr<Node> ResMan::Clone(std::string_view address, Node* parent) {
    const KeyAndName kn = AddressToKeyAndName(address);
    return Clone(kn.key, kn.name, parent);
}

void ResMan::LogCreateUIFail(std::string_view address) {
    log::Info("<color=orange>--- Create UI Fail： {}</color>", address);
}

void ResMan::Destroy(const std::shared_ptr<Node>& instance) {
    AssetStore::Instance().ReleaseInstance(instance);
}

template <>
std::shared_ptr<const ViewTemplate> ResMan::BuiltinLoad<ViewTemplate>(std::string_view path) {
    return AssetStore::Instance().BuiltinTemplate(path);
}

template <>
std::shared_ptr<const TextAsset> ResMan::BuiltinLoad<TextAsset>(std::string_view path) {
    return AssetStore::Instance().BuiltinText(path);
}

}  // namespace bb
