/*
 * Builds an ordered list of folders from the environment, the executable's path and the source
 * tree, then takes the first that passes its test. An explicit folder only has to exist; the
 * others must hold builtin/UIRoot.json. Each lookup starts afresh and records the places it tried,
 * which the error text then lists.
 */
#include "platform/install/asset_root.h"

#include <atomic>
#include <cstdlib>
#include <system_error>

namespace bb::install {
namespace fs = std::filesystem;

namespace {

// Empty when the link cannot be read, and AssetRootCandidates then skips the installed folder.
fs::path ExecutablePath() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe;
}

bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    // With the error code overload, a missing or unreadable path counts as false instead of
    // throwing.
    return fs::is_regular_file(dir / "builtin" / "UIRoot.json", ec);
}

bool IsFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

std::atomic<bool>& SourceTreeLeftOut() {
    static std::atomic<bool> leftOut{false};
    return leftOut;
}

// The clone this was built from; a build for players knows none.
fs::path SourceTree() {
#ifdef BB_SOURCE_DIR
    if (!SourceTreeLeftOut())
        return BB_SOURCE_DIR;
#endif
    return {};
}

}  // namespace

void LeaveOutSourceTree() {
    SourceTreeLeftOut() = true;
}

std::vector<fs::path> AssetRootCandidates(const char* envDir, const fs::path& exe,
                                          const fs::path& sourceDir) {
    std::vector<fs::path> candidates;
    if (envDir != nullptr && *envDir != '\0')
        candidates.emplace_back(envDir);
    // The ".." is folded as text, without touching the disk: /opt/game/bin/app gives
    // /opt/game/share/ballbloom.
    if (!exe.empty())
        candidates.push_back((exe.parent_path() / ".." / "share" / "ballbloom").lexically_normal());
    if (!sourceDir.empty())
        candidates.push_back(sourceDir / "assets");
    return candidates;
}

AssetRootLookup FindAssetRoot(const std::vector<fs::path>& candidates, bool firstIsExplicit) {
    AssetRootLookup lookup;
    for (const auto& dir : candidates) {
        // Worked out before the push below, since an empty tried list is what marks the first
        // candidate.
        const bool explicitChoice = firstIsExplicit && lookup.tried.empty();
        lookup.tried.push_back(dir);
        if (explicitChoice ? IsFolder(dir) : HoldsAssets(dir)) {
            lookup.root = dir;
            break;
        }
    }
    return lookup;
}

AssetRootLookup ProcessAssetRoot() {
    const char* env = std::getenv("BB_ASSET_DIR");
    // Has to match the test in AssetRootCandidates: an empty variable adds no candidate, and a
    // true here would then let the installed folder pass without its UI root.
    const bool hasEnv = env != nullptr && *env != '\0';
    return FindAssetRoot(AssetRootCandidates(env, ExecutablePath(), SourceTree()), hasEnv);
}

fs::path AssetRoot() {
    const auto lookup = ProcessAssetRoot();
    if (lookup.Found())
        return lookup.root;
    return lookup.tried.empty() ? fs::path("assets") : lookup.tried.front();
}

std::string DescribeMissingAssets(const AssetRootLookup& lookup) {
    std::string text = "no asset folder found; looked in: ";
    for (size_t i = 0; i < lookup.tried.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += lookup.tried[i].string();
    }
    if (lookup.tried.empty())
        text += "(nowhere)";
    return text;
}

}  // namespace bb::install
