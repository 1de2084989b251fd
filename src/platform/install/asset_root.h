#pragma once
// Where the game's packaged files (views, atlases, sounds, level tables) live on disk.
// Looked up in order: env BB_ASSET_DIR (an explicit choice: used whenever it names a folder);
// ../share/ballbloom beside the executable (an installed or relocated game); the source tree's
// assets/ (a developer's build tree, never in the players' game). The last two count only when
// they hold the UI root.
#include <filesystem>
#include <string>
#include <vector>

namespace bb::install {

struct AssetRootLookup {
    std::filesystem::path root;                // empty when no place holds the assets
    std::vector<std::filesystem::path> tried;  // every place looked in, in order
    bool Found() const { return !root.empty(); }
};

// The places to look in for an executable at `exe` (may be empty when unknown), with the
// given BB_ASSET_DIR value (may be null) and source tree.
std::vector<std::filesystem::path> AssetRootCandidates(const char* envDir,
                                                       const std::filesystem::path& exe,
                                                       const std::filesystem::path& sourceDir);
// The first candidate that qualifies; with `envDir` set, the first candidate is that folder.
AssetRootLookup FindAssetRoot(const std::vector<std::filesystem::path>& candidates,
                              bool firstIsExplicit);

// From now on this process never looks in the source tree it was built from.
void LeaveOutSourceTree();

// The lookup for this process, from its environment and executable (a few file checks; cheap
// enough to redo, so a test may point BB_ASSET_DIR elsewhere).
AssetRootLookup ProcessAssetRoot();
// The found root, or the first place looked in when none holds the assets (so a caller that
// reads from it fails on a missing file instead of reading the working directory).
std::filesystem::path AssetRoot();
// "no asset folder found; looked in: A, B, C".
std::string DescribeMissingAssets(const AssetRootLookup& lookup);

}  // namespace bb::install
