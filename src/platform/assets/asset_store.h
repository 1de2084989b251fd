#pragma once
// The asset store: packaged assets grouped under keys, one folder per key below the asset root
// (platform/install/asset_root.h says where that is):
//   <root>/<key>/**/<name>.json        view-part template (a node tree, see view_template.h)
//   <root>/<key>/**/<name>.atlas.json  sprite atlas (+ its PNG beside it)
//   <root>/<key>/**/<name>.ogg         audio clip (Ogg Vorbis; .wav: 8/16-bit PCM)
//   <root>/<key>/**/<name>.txt         text
// Built-in resources live outside the keys and are read by path (BuiltinTemplate/BuiltinText).
//
// Loads complete on the main thread: the work runs on a worker thread (threaded mode) or at
// once (the default, which keeps headless runs frame-exact), and the completion is delivered
// in the Update phase of a later frame, never inside the call that asked for it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"

namespace bb {

class Node;
struct Sprite;

// The state of one asynchronous operation. Handles are shared: the store keeps one until it has
// delivered the completion, callers may keep theirs as long as they like.
struct AssetLoad {
    enum class Status { Running, Succeeded, Failed };
    Status status = Status::Running;
    std::string what;            // the key or address asked for
    std::vector<Asset> assets;   // key loads: every asset of the key, in delivery order
    std::shared_ptr<Node> node;  // instantiations: the instance
    bool released = false;

    bool IsDone() const { return status != Status::Running; }
    bool Succeeded() const { return status == Status::Succeeded; }
};
using AssetLoadHandle = std::shared_ptr<AssetLoad>;

class AssetStore {
  public:
    static AssetStore& Instance();

    // The game's asset folder (see platform/install/asset_root.h).
    static std::filesystem::path DefaultRoot();
    const std::filesystem::path& Root() const { return _root; }
    // Forgets the sprite table and cached built-ins (tests point the store at fixtures).
    void SetRoot(std::filesystem::path root);

    // Threaded mode does the file work on a worker thread; completions still arrive on the
    // main thread. Off by default.
    void SetThreaded(bool threaded) { _threaded = threaded; }

    using LoadCallback = std::function<void(const AssetLoadHandle&)>;

    // Loads every asset of `key`. A key without a folder, or with no loadable asset, fails.
    // An asset that cannot be read is left out with one log line; the rest still loads.
    AssetLoadHandle LoadKeyAsync(const std::string& key, LoadCallback onDone = {});
    // Loads one asset by address ("key/.../name"): searches the key's folder for the name.
    AssetLoadHandle LoadAssetAsync(const std::string& address, LoadCallback onDone = {});
    // Instantiates the template at `address` under `parent` (a new root when null).
    AssetLoadHandle InstantiateAsync(const std::string& address, std::shared_ptr<Node> parent,
                                     LoadCallback onDone = {});
    // Drops what the handle holds; true when it was a live handle of this store.
    bool Release(const AssetLoadHandle& handle);
    // Destroys an instance the store made; false for a null node.
    bool ReleaseInstance(const std::shared_ptr<Node>& node);

    // Built-in resources, read synchronously by path: "UIRoot" is the UI root template, the
    // level tables "Config/Loop/Sheet1".."Sheet3" are texts. None (and one log line) when
    // missing.
    std::shared_ptr<const ViewTemplate> BuiltinTemplate(std::string_view path);
    // Drops the cached template (and what its prototype holds); the next BuiltinTemplate of
    // the path builds it again.
    void ForgetBuiltinTemplate(std::string_view path);
    std::shared_ptr<const TextAsset> BuiltinText(std::string_view path);
    // The file a built-in path resolves to (for the level-table reader and tools).
    std::filesystem::path BuiltinFile(std::string_view path) const;

    // Reads the built-in atlases (the loading screen's) unless they are read already; the
    // first FindSprite does it otherwise. May run on another thread while nothing else uses
    // the store (beside the window's opening), so the first frame need not wait for it.
    void LoadBuiltinAtlases();
    // Sprites of every atlas loaded so far (built-in ones included), by "atlas/sprite".
    std::shared_ptr<const Sprite> FindSprite(std::string_view atlasAndName) const;
    // Makes an atlas's sprites findable; done for every atlas a key load delivers.
    void RegisterAtlas(const std::shared_ptr<const SpriteAtlas>& atlas);
    // Lets go of the built-in atlas `sprite` was cut from (its picture is freed once nothing
    // else holds it); a later FindSprite of one of its sprites reads it again. Answers the
    // atlas name, empty when the sprite is not from a built-in atlas.
    std::string ForgetBuiltinAtlasOf(const Sprite& sprite);

    // Runs completions that are due; the frame loop calls it in the Update phase.
    void DeliverCompletions();
    // Loads still running or awaiting delivery.
    std::size_t PendingCount() const;

    struct Impl;  // internal

  private:
    AssetStore();
    Impl* _impl;  // lives as long as the process
    std::filesystem::path _root;
    bool _threaded = false;
};

// Reads and decodes one file as an asset; none (with one log line) when it cannot. Used by the
// key loads and by tools that validate the packaged assets.
std::optional<Asset> LoadAssetFile(const std::filesystem::path& file);
// The asset name of a file: its name without ".atlas.json", ".json", ".ogg", ".wav"
// or ".txt";
// empty for files the store does not load.
std::string AssetNameOf(const std::filesystem::path& file);

}  // namespace bb
