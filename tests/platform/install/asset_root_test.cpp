#include "platform/install/asset_root.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bb::install {
namespace {
namespace fs = std::filesystem;

// A scratch tree with an installed layout (prefix/bin, prefix/share/ballbloom) and a source tree.
class AssetRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("bb-asset-root-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "prefix" / "bin");
        fs::create_directories(base / "env");
    }
    void TearDown() override { fs::remove_all(base); }
    static void HoldAssets(const fs::path& dir) {
        fs::create_directories(dir / "builtin");
        std::ofstream(dir / "builtin" / "UIRoot.json") << "{}";
    }
    fs::path Exe() const { return base / "prefix" / "bin" / "ballbloom"; }
    fs::path Installed() const { return base / "prefix" / "share" / "ballbloom"; }
    fs::path Source() const { return base / "src"; }
    fs::path base;
};

TEST_F(AssetRootTest, LooksInTheEnvironmentThenBesideTheExecutableThenTheSourceTree) {
    const auto env = (base / "env").string();
    const auto candidates = AssetRootCandidates(env.c_str(), Exe(), Source());
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], base / "env");
    EXPECT_EQ(candidates[1], Installed());
    EXPECT_EQ(candidates[2], Source() / "assets");
    // No environment value and no known executable: only what is known is tried.
    EXPECT_EQ(AssetRootCandidates(nullptr, Exe(), Source()).size(), 2u);
    EXPECT_EQ(AssetRootCandidates("", {}, Source()).size(), 1u);
}

TEST_F(AssetRootTest, FirstPlaceThatHoldsTheGameWins) {
    HoldAssets(Installed());
    HoldAssets(Source() / "assets");
    auto found = FindAssetRoot(AssetRootCandidates(nullptr, Exe(), Source()), false);
    EXPECT_EQ(found.root, Installed());

    // An installed folder without the UI root is no game's folder: the source tree is next.
    fs::remove_all(Installed() / "builtin");
    found = FindAssetRoot(AssetRootCandidates(nullptr, Exe(), Source()), false);
    EXPECT_EQ(found.root, Source() / "assets");
    EXPECT_EQ(found.tried.size(), 2u);
}

TEST_F(AssetRootTest, AnExplicitFolderIsTakenAsItIs) {
    HoldAssets(Installed());
    const auto env = (base / "env").string();
    EXPECT_EQ(FindAssetRoot(AssetRootCandidates(env.c_str(), Exe(), Source()), true).root,
              base / "env");
    // A folder that does not exist is passed over, to the installed one.
    const auto gone = (base / "gone").string();
    EXPECT_EQ(FindAssetRoot(AssetRootCandidates(gone.c_str(), Exe(), Source()), true).root,
              Installed());
}

TEST_F(AssetRootTest, NothingFoundNamesEveryPlaceLookedIn) {
    const auto env = (base / "gone").string();
    const auto lookup = FindAssetRoot(AssetRootCandidates(env.c_str(), Exe(), Source()), true);
    EXPECT_FALSE(lookup.Found());
    const auto text = DescribeMissingAssets(lookup);
    EXPECT_EQ(text, "no asset folder found; looked in: " + env + ", " + Installed().string() +
                        ", " + (Source() / "assets").string());
}

}  // namespace
}  // namespace bb::install
