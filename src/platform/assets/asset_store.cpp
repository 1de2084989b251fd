/*
 * Turns files below the asset root into shared assets, sprites and view instances, and keeps the
 * tables that find them again. An asynchronous load is one job in three steps: `work` reads and
 * decodes files, `finish` updates the store's tables, then the caller's callback runs. Submit runs
 * `work` at once or queues it for a single worker thread; either way the job lands in `done`, and
 * DeliverCompletions runs the other two steps later. The sprite and template tables have no lock
 * of their own, so `work` must stay away from them. Built-in resources skip the jobs and are read
 * synchronously.
 */
#include "platform/assets/asset_store.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/assets/sprite_atlas.h"
#include "platform/assets/view_template.h"
#include "platform/audio/ogg_vorbis.h"
#include "platform/install/asset_root.h"
#include "platform/log/log.h"
#include "platform/loop/frame_loop.h"
#include "platform/scene/node.h"
#include "platform/storage/files.h"

namespace bb {

namespace fs = std::filesystem;

namespace {

// The length test comes first because the subtraction is unsigned: a 3-character name against
// ".json" would wrap around to a huge offset.
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Files of a folder and its subfolders in a stable (sorted) order; empty when it is missing.
std::vector<fs::path> FilesBelow(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return files;
    // The error-code overloads end the walk on a failed step instead of throwing, and the files
    // found up to then are kept.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    // Directory iteration has no specified order. Sorting fixes both the order of a key's assets
    // and which file FindAssetFile meets first.
    std::sort(files.begin(), files.end());
    return files;
}

// Atlases first, so that templates delivered with them can use their sprites at once.
int DeliveryRank(const fs::path& file) {
    const std::string name = file.filename().string();
    // Must be tested before ".json", since "ui.atlas.json" ends with both and would otherwise get
    // rank 1.
    if (EndsWith(name, ".atlas.json"))
        return 0;
    if (EndsWith(name, ".json"))
        return 1;
    return 2;
}

// Keys and built-in paths name places inside the asset root only.
bool StaysInsideRoot(std::string_view path) {
    // A leading '/' matters because joining an absolute path with operator/ discards the root. The
    // ".." test is a plain substring search, so a name such as "a..b" is refused too.
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos &&
           path.find('\\') == std::string_view::npos;
}

// Gives the first and last parts and drops the folders between: "Main/Views/Panel" becomes
// {"Main", "Panel"}. An address without a slash serves as both key and name, so "Panel" becomes
// {"Panel", "Panel"}.
std::pair<std::string, std::string> SplitAddress(std::string_view address) {
    const auto first = address.find('/');
    const auto last = address.rfind('/');
    if (first == std::string_view::npos)
        return {std::string(address), std::string(address)};
    return {std::string(address.substr(0, first)), std::string(address.substr(last + 1))};
}

}  // namespace

// Asset::Kind casts the payload's variant index to this enum, so the order of the enum and of the
// variant's alternatives must change together.
const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template:
            return "template";
        case AssetKind::SpriteAtlas:
            return "sprite atlas";
        case AssetKind::AudioClip:
            return "audio clip";
        case AssetKind::Text:
            return "text";
    }
    return "unknown";
}

std::string AssetNameOf(const fs::path& file) {
    const std::string name = file.filename().string();
    // The first match wins, so the longer ".atlas.json" stands before ".json": "ui.atlas.json"
    // yields "ui", not "ui.atlas".
    for (std::string_view suffix : {".atlas.json", ".json", ".ogg", ".wav", ".txt"}) {
        if (EndsWith(name, suffix))
            return name.substr(0, name.size() - suffix.size());
    }
    return {};
}

namespace {

// Picks the decoder by file suffix and may throw on malformed content; call it through
// LoadAssetFile, which turns a standard exception into a log line and an empty result.
std::optional<Asset> LoadAssetFileUnguarded(const fs::path& file) {
    const std::string fileName = file.filename().string();
    const std::string name = AssetNameOf(file);
    if (name.empty())
        return std::nullopt;
    if (EndsWith(fileName, ".atlas.json")) {
        if (auto atlas = LoadSpriteAtlas(file))
            return Asset(name, atlas);
        return std::nullopt;
    }
    if (EndsWith(fileName, ".wav")) {
        if (AudioClipPtr clip = LoadWav(file))
            return Asset(name, clip);
        return std::nullopt;
    }
    // Atlas and WAV loaders open the path themselves; the remaining kinds share this one read. A
    // failed read of an .ogg skips the decoder and reaches the common warning below.
    const auto text = storage::ReadFile(file);
    if (text && EndsWith(fileName, ".ogg")) {
        // Borrows the string's buffer without copying, so `text` has to outlive the decode call.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text->data());
        if (AudioClipPtr clip = DecodeOggVorbis({bytes, text->size()}, name))
            return Asset(name, clip);
        return std::nullopt;
    }
    if (!text) {
        log::Warning("<color=orange>--- Asset {}: cannot read {}</color>", name, file.string());
        return std::nullopt;
    }
    if (EndsWith(fileName, ".txt")) {
        return Asset(name, std::make_shared<const TextAsset>(TextAsset{name, *text}));
    }
    // Just plain ".json" is left here: AssetNameOf refused unknown suffixes and the branches above
    // took the others.
    if (auto view = ViewTemplate::Parse(name, *text)) {
        return Asset(name, std::shared_ptr<const ViewTemplate>(std::move(view)));
    }
    return std::nullopt;
}

}  // namespace

std::optional<Asset> LoadAssetFile(const fs::path& file) {
    // Malformed content of any kind ends here as one line, never as an escaped exception (this
    // may run on the loader thread).
    try {
        return LoadAssetFileUnguarded(file);
    } catch (const std::exception& e) {
        log::Warning("<color=orange>--- Asset {}: unreadable ({})</color>", file.string(),
                     e.what());
        return std::nullopt;
    }
}

// `mutex` guards `queued`, `done`, `running` and `workerStarted`, through which a job passes
// between threads. The maps below them are not covered by it.
struct AssetStore::Impl {
    struct Job {
        AssetLoadHandle handle;  // main thread only: filled at delivery
        LoadCallback onDone;
        std::function<void(AssetLoad&)> work;    // any thread: files only
        std::function<void(AssetLoad&)> finish;  // main thread, before onDone
        // Kept apart from `handle` so that the worker writes nothing a caller can see; the handle
        // stays Running until delivery moves this into it.
        std::shared_ptr<AssetLoad> result = std::make_shared<AssetLoad>();  // the work's output
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queued;   // waiting for the worker
    std::vector<Job> done;    // waiting for delivery
    std::size_t running = 0;  // taken by the worker, not yet done
    bool workerStarted = false;

    // Keyed "atlas/sprite". The transparent comparator lets a string_view be looked up without
    // building a string.
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
    // Holds two kinds of key: "key/name" from InstantiateAsync and "builtin:" plus the path from
    // BuiltinTemplate.
    std::map<std::string, std::shared_ptr<const ViewTemplate>, std::less<>> templates;
    std::atomic<bool> builtinAtlasesLoaded{false};
    std::mutex builtinMutex;  // a load of the built-in atlases may run on another thread
    std::map<std::string, fs::path, std::less<>> builtinAtlasFiles;  // by atlas name
    std::map<std::string, fs::path, std::less<>> forgottenBuiltins;  // read again on demand

    // For work done on the calling thread; such a job was never counted in `running`, so nothing
    // is subtracted here.
    void Finish(Job job) {
        std::lock_guard lock(mutex);
        done.push_back(std::move(job));
    }

    // Runs for the life of the process. The lock is held while taking and handing over a job but
    // not during the file work, so the main thread can submit and deliver meanwhile. One worker
    // means jobs finish in the order they were queued.
    void WorkerLoop() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !queued.empty(); });
                job = std::move(queued.front());
                queued.pop_front();
                // Counted under the same lock as the pop, so PendingCount cannot see the job
                // missing from both places.
                ++running;
            }
            job.work(*job.result);
            std::lock_guard lock(mutex);
            --running;
            done.push_back(std::move(job));
        }
    }
};

AssetStore& AssetStore::Instance() {
    // Allocated and not destroyed, so the detached worker can still use the store while the
    // process shuts down.
    static AssetStore* store = new AssetStore();
    return *store;
}

AssetStore::AssetStore() : _impl(new Impl()), _root(DefaultRoot()) {
    // Before the behaviours' updates, so a view delivered this frame is usable in them.
    FrameLoop::Instance().AddPhaseHook(
        Phase::Update, [this] { DeliverCompletions(); }, -100);
}

fs::path AssetStore::DefaultRoot() {
    return install::AssetRoot();
}

// Clearing the loaded flag makes the next FindSprite read the built-in atlases from the new root.
// Jobs already submitted still read the old one, having captured their folder by value.
void AssetStore::SetRoot(fs::path root) {
    _root = std::move(root);
    _impl->sprites.clear();
    _impl->templates.clear();
    _impl->builtinAtlasesLoaded = false;
    _impl->builtinAtlasFiles.clear();
    _impl->forgottenBuiltins.clear();
}

namespace {

// Both modes end in `done`, so a caller sees the same later delivery whether or not a thread was
// used.
void Submit(AssetStore::Impl& impl, bool threaded, AssetStore::Impl::Job job) {
    if (!threaded) {
        job.work(*job.result);
        impl.Finish(std::move(job));
        return;
    }
    std::lock_guard lock(impl.mutex);
    if (!impl.workerStarted) {
        impl.workerStarted = true;
        // Started on the first threaded submit. Capturing by reference and detaching rely on
        // `impl` living as long as the process.
        std::thread([&impl] { impl.WorkerLoop(); }).detach();
    }
    impl.queued.push_back(std::move(job));
    impl.wake.notify_one();
}

}  // namespace

AssetLoadHandle AssetStore::LoadKeyAsync(const std::string& key, LoadCallback onDone) {
    auto handle = std::make_shared<AssetLoad>();
    handle->what = key;
    // A refused key becomes an empty folder path, so it fails through the normal delivery and the
    // callback still runs.
    const fs::path dir = StaysInsideRoot(key) ? _root / key : fs::path();
    Impl::Job job{handle, std::move(onDone), nullptr, nullptr};
    job.work = [dir, key](AssetLoad& load) {
        std::vector<fs::path> files = dir.empty() ? std::vector<fs::path>() : FilesBelow(dir);
        // Stability keeps the path order within a rank: a.json, b.atlas.json, c.ogg becomes
        // b.atlas.json, a.json, c.ogg.
        std::stable_sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            return DeliveryRank(a) < DeliveryRank(b);
        });
        for (const fs::path& file : files) {
            if (AssetNameOf(file).empty())
                continue;  // the PNG beside an atlas, notes, ...
            if (auto asset = LoadAssetFile(file))
                load.assets.push_back(std::move(*asset));
        }
        if (load.assets.empty()) {
            log::Warning("<color=orange>--- Asset key '{}' has nothing to load ({})</color>", key,
                         dir.string());
        }
        // One loaded asset is enough to succeed, so success does not mean that every file of the
        // key was readable.
        load.status =
            load.assets.empty() ? AssetLoad::Status::Failed : AssetLoad::Status::Succeeded;
    };
    // Registration waits for delivery because the sprite table is unlocked, and it comes before
    // the callback so that the callback can already find the new sprites.
    job.finish = [this](AssetLoad& load) {
        for (const Asset& asset : load.assets) {
            if (auto atlas = asset.As<SpriteAtlas>())
                RegisterAtlas(atlas);
        }
    };
    Submit(*_impl, _threaded, std::move(job));
    return handle;
}

namespace {

// The file of `name` below <root>/<key>, or empty.
fs::path FindAssetFile(const fs::path& root, const std::string& key, const std::string& name) {
    if (!StaysInsideRoot(key))
        return {};
    // The first match in path order wins. Subfolder and suffix are not compared, so the address
    // "Main/a/Icon" can also be answered by "Main/b/Icon.ogg".
    for (const fs::path& file : FilesBelow(root / key)) {
        if (AssetNameOf(file) == name)
            return file;
    }
    return {};
}

}  // namespace

AssetLoadHandle AssetStore::LoadAssetAsync(const std::string& address, LoadCallback onDone) {
    auto handle = std::make_shared<AssetLoad>();
    handle->what = address;
    // Named copies, not structured bindings: clang 14 cannot capture those in a lambda.
    auto split = SplitAddress(address);
    const std::string key = std::move(split.first), name = std::move(split.second);
    Impl::Job job{handle, std::move(onDone), nullptr, nullptr};
    job.work = [root = _root, key = key, name = name](AssetLoad& load) {
        const fs::path file = FindAssetFile(root, key, name);
        std::optional<Asset> asset = file.empty() ? std::nullopt : LoadAssetFile(file);
        if (asset)
            load.assets.push_back(std::move(*asset));
        load.status = asset ? AssetLoad::Status::Succeeded : AssetLoad::Status::Failed;
    };
    job.finish = [this](AssetLoad& load) {
        if (!load.Succeeded()) {
            log::Warning("<color=orange>--- Asset '{}' not found</color>", load.what);
            return;
        }
        // Success means `work` stored exactly one asset, so front() is valid here.
        if (auto atlas = load.assets.front().As<SpriteAtlas>())
            RegisterAtlas(atlas);
    };
    Submit(*_impl, _threaded, std::move(job));
    return handle;
}

AssetLoadHandle AssetStore::InstantiateAsync(const std::string& address,
                                             std::shared_ptr<Node> parent, LoadCallback onDone) {
    auto handle = std::make_shared<AssetLoad>();
    handle->what = address;
    auto split = SplitAddress(address);
    const std::string key = std::move(split.first), name = std::move(split.second);
    const std::string cacheKey = key + "/" + name;
    // A weak reference, so a pending load does not keep the parent alive.
    std::weak_ptr<Node> weakParent = parent;
    // Tells "no parent wanted" from "parent gone by delivery": both give a null lock() result, but
    // the first makes a new root and the second fails the load.
    const bool hadParent = parent != nullptr;
    Impl::Job job{handle, std::move(onDone), nullptr, nullptr};
    // Parse on the worker (unless cached), build and place the instance on the main thread.
    auto cached = _impl->templates.find(cacheKey);
    std::shared_ptr<const ViewTemplate> known =
        cached != _impl->templates.end() ? cached->second : nullptr;
    // A slot shared by both lambdas: `work` fills it if the cache had nothing, `finish` reads it.
    // The template cache itself is looked up here and written in `finish`, not in `work`.
    auto parsed = std::make_shared<std::shared_ptr<const ViewTemplate>>(known);
    job.work = [root = _root, key = key, name = name, parsed](AssetLoad& load) {
        if (!*parsed) {
            const fs::path file = FindAssetFile(root, key, name);
            if (!file.empty()) {
                if (auto asset = LoadAssetFile(file))
                    *parsed = asset->As<ViewTemplate>();
            }
        }
        load.status = *parsed ? AssetLoad::Status::Succeeded : AssetLoad::Status::Failed;
    };
    job.finish = [this, parsed, cacheKey, weakParent, hadParent](AssetLoad& load) {
        if (!load.Succeeded()) {
            log::Warning("<color=orange>--- Asset '{}' has no template to instantiate</color>",
                         load.what);
            return;
        }
        // Stored before the parent check, so the parse is kept for the next request even when this
        // instance can no longer be placed.
        _impl->templates[cacheKey] = *parsed;
        auto parentNode = weakParent.lock();
        if (hadParent && (!parentNode || parentNode->IsDestroyed())) {
            load.status = AssetLoad::Status::Failed;
            return;
        }
        load.node = (*parsed)->Instantiate(parentNode.get());
    };
    Submit(*_impl, _threaded, std::move(job));
    return handle;
}

// Drops this handle's references; assets held elsewhere live on. Unlike ReleaseInstance, it does
// not call Destroy on the node. A null or already released handle answers false.
bool AssetStore::Release(const AssetLoadHandle& handle) {
    if (!handle || handle->released)
        return false;
    handle->released = true;
    handle->assets.clear();
    handle->node.reset();
    return true;
}

bool AssetStore::ReleaseInstance(const std::shared_ptr<Node>& node) {
    if (!node)
        return false;
    Destroy(node.get());
    return true;
}

// "Config/Loop/Sheet1" maps to <root>/levels/Sheet1.json and "UIRoot" to
// <root>/builtin/UIRoot.json. A refused path gives an empty result.
fs::path AssetStore::BuiltinFile(std::string_view path) const {
    if (!StaysInsideRoot(path))
        return {};
    constexpr std::string_view kLevelTables = "Config/Loop/";
    if (path.substr(0, kLevelTables.size()) == kLevelTables) {
        return _root / "levels" / (std::string(path.substr(kLevelTables.size())) + ".json");
    }
    return _root / "builtin" / (std::string(path) + ".json");
}

std::shared_ptr<const ViewTemplate> AssetStore::BuiltinTemplate(std::string_view path) {
    const std::string cacheKey = "builtin:" + std::string(path);
    if (auto it = _impl->templates.find(cacheKey); it != _impl->templates.end())
        return it->second;
    FindSprite("");  // makes the built-in atlases known before the template is built
    const auto text = storage::ReadFile(BuiltinFile(path));
    if (!text) {
        log::Warning("<color=orange>--- Built-in resource '{}' is missing ({})</color>", path,
                     BuiltinFile(path).string());
        return nullptr;
    }
    std::shared_ptr<const ViewTemplate> view = ViewTemplate::Parse(std::string(path), *text);
    // A failed parse is not cached, so the next call reads the file again.
    if (view)
        _impl->templates[cacheKey] = view;
    return view;
}

void AssetStore::ForgetBuiltinTemplate(std::string_view path) {
    _impl->templates.erase("builtin:" + std::string(path));
}

// Not cached: each call reads the file and returns a new object, whose name is the whole path
// rather than the file's stem.
std::shared_ptr<const TextAsset> AssetStore::BuiltinText(std::string_view path) {
    const auto text = storage::ReadFile(BuiltinFile(path));
    if (!text) {
        log::Warning("<color=orange>--- Built-in resource '{}' is missing ({})</color>", path,
                     BuiltinFile(path).string());
        return nullptr;
    }
    return std::make_shared<const TextAsset>(TextAsset{std::string(path), *text});
}

void AssetStore::LoadBuiltinAtlases() {
    // Double-checked: this acquire pairs with the release store at the end, so a thread that sees
    // true also sees the filled tables. The second check, under the mutex, stops two threads from
    // both loading.
    if (_impl->builtinAtlasesLoaded.load(std::memory_order_acquire))
        return;
    const std::lock_guard lock(_impl->builtinMutex);
    if (_impl->builtinAtlasesLoaded.load(std::memory_order_relaxed))
        return;
    for (const fs::path& file : FilesBelow(_root / "builtin")) {
        if (EndsWith(file.filename().string(), ".atlas.json")) {
            if (auto atlas = LoadSpriteAtlas(file)) {
                _impl->builtinAtlasFiles[atlas->Name()] = file;
                RegisterAtlas(atlas);
            }
        }
    }
    // Set even if an atlas failed to load, so a failure is not retried until SetRoot resets the
    // flag.
    _impl->builtinAtlasesLoaded.store(true, std::memory_order_release);
}

std::shared_ptr<const Sprite> AssetStore::FindSprite(std::string_view atlasAndName) const {
    const_cast<AssetStore*>(this)->LoadBuiltinAtlases();
    auto it = _impl->sprites.find(atlasAndName);
    if (it == _impl->sprites.end() && !_impl->forgottenBuiltins.empty()) {
        // "ui/button" gives "ui"; without a slash the whole text is taken as the atlas name.
        const std::string_view atlasName = atlasAndName.substr(0, atlasAndName.find('/'));
        if (auto f = _impl->forgottenBuiltins.find(atlasName);
            f != _impl->forgottenBuiltins.end()) {
            const fs::path file = f->second;
            // Erased before the reload, so an unreadable atlas is tried once rather than on each
            // lookup. The path was copied first because erasing invalidates `f`.
            _impl->forgottenBuiltins.erase(f);
            if (auto atlas = LoadSpriteAtlas(file))
                const_cast<AssetStore*>(this)->RegisterAtlas(atlas);
            it = _impl->sprites.find(atlasAndName);
        }
    }
    return it != _impl->sprites.end() ? it->second : nullptr;
}

std::string AssetStore::ForgetBuiltinAtlasOf(const Sprite& sprite) {
    if (!sprite.bitmap)
        return {};
    std::string atlasName;
    for (const auto& [address, known] : _impl->sprites) {
        // Matched by picture, not by name: table entries sharing this bitmap count as one atlas,
        // and the first hit's address supplies its name.
        if (known->bitmap == sprite.bitmap) {
            atlasName = address.substr(0, address.find('/'));
            break;
        }
    }
    // Just atlases recorded by LoadBuiltinAtlases can be read again from a known file; for any
    // other, the sprites stay and the answer is empty.
    const auto file = _impl->builtinAtlasFiles.find(atlasName);
    if (file == _impl->builtinAtlasFiles.end())
        return {};
    // `sprite` is read during the erasing, so the caller must keep it alive by something other
    // than this table.
    std::erase_if(_impl->sprites,
                  [&](const auto& entry) { return entry.second->bitmap == sprite.bitmap; });
    _impl->forgottenBuiltins[atlasName] = file->second;
    return atlasName;
}

// Entries with the same "atlas/sprite" address are replaced, so the atlas registered last wins;
// pointers handed out earlier keep the old sprite.
void AssetStore::RegisterAtlas(const std::shared_ptr<const SpriteAtlas>& atlas) {
    if (!atlas)
        return;
    for (const auto& sprite : atlas->Sprites()) {
        _impl->sprites[atlas->Name() + "/" + sprite->name] = sprite;
    }
}

void AssetStore::DeliverCompletions() {
    std::vector<Impl::Job> due;
    {
        std::lock_guard lock(_impl->mutex);
        // Taking the whole list lets callbacks run without the lock. A callback may start another
        // load, which locks this same mutex, and that job waits for the next call.
        due.swap(_impl->done);
    }
    for (Impl::Job& job : due) {
        // `work` does not fill in `what`, and the assignment below overwrites the whole handle, so
        // the name is carried over first.
        job.result->what = job.handle->what;
        *job.handle = std::move(*job.result);
        // Guarded per job, so one throwing callback does not stop the others. If `finish` throws,
        // that job's onDone is skipped.
        try {
            if (job.finish)
                job.finish(*job.handle);
            if (job.onDone)
                job.onDone(job.handle);
        } catch (const std::exception& e) {
            log::Error("<color=red>--- Asset load '{}' completion failed: {}</color>",
                       job.handle->what, e.what());
        }
    }
}

// Sums the three stages under one lock: 2 queued, 1 running and 1 done give 4. Jobs that
// DeliverCompletions has already taken are no longer counted, even while their callbacks run.
std::size_t AssetStore::PendingCount() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->queued.size() + _impl->running + _impl->done.size();
}

}  // namespace bb
