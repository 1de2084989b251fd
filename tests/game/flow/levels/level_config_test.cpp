/*
 * Tests for turning level data into usable tables, from a single row of text up to a table loaded
 * by address. Plain literals exercise row parsing, conversion of a level's rows and lookup by id,
 * while AssetDirTest points BB_ASSET_DIR at a temporary folder so that loading runs against files
 * the test has written. A rejected row or table comes back as an empty optional, and log::Capture
 * checks how many lines a load has logged.
 */
#include "game/flow/levels/level_config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/levels/builtin_resource.h"
#include "platform/log/log.h"

namespace bb {
namespace {

struct RowCase {
    const char* row;
    // Empty when the whole row must be rejected; there is no partial result.
    std::optional<std::vector<int>> ids;
};

// Parsing is strict: an empty field, a blank, a plus sign or a number too large for int rejects
// the row, while a minus sign is accepted. Whether an id makes sense for the level is not decided
// here, so "-1,2" gives {-1, 2}.
TEST(LevelRowTest, SplitsAtCommasAndReadsDecimalIntegers) {
    const RowCase cases[] = {
        {"1,2,0,3", std::vector<int>{1, 2, 0, 3}},
        {"1,,2", std::nullopt},
        {"0,0,0,0,0,0,0,0,0,10", std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 10}},
        {"7", std::vector<int>{7}},
        {"-1,2", std::vector<int>{-1, 2}},
        {"", std::nullopt},
        {"1,2,", std::nullopt},
        {",1", std::nullopt},
        {"1, 2", std::nullopt},
        {" 1,2", std::nullopt},
        {"+1,2", std::nullopt},
        {"1;2", std::nullopt},
        {"a,1", std::nullopt},
        {"1.5,2", std::nullopt},
        {"99999999999,1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLevelRow(c.row), c.ids) << '"' << c.row << '"';
    }
}

TEST(LevelConfigTest, TilesConvertEveryRowOrNone) {
    LevelConfig level{1, 3, {"1,2,0,3", "3,3,3,3"}};
    EXPECT_EQ(level.Count(), 2);
    EXPECT_EQ(level.Tiles(), (LevelTiles{{1, 2, 0, 3}, {3, 3, 3, 3}}));
    // One bad row is enough to lose the two good ones, so a caller never gets a board with rows
    // missing.
    level.stage.push_back("1,,2");
    EXPECT_FALSE(level.Tiles().has_value());
}

TEST(LevelConfigTest, GetFindsTheFirstEntryWithTheId) {
    LocalLevelConfig table;
    // Id 2 appears twice with 3 and 5 colours, so the answer 3 shows that the earlier entry wins.
    // Ids are matched by value and not by position: Get(1) finds the second entry.
    table.configs = {{2, 3, {"a"}}, {1, 4, {}}, {2, 5, {"b"}}};
    ASSERT_NE(table.Get(2), nullptr);
    EXPECT_EQ(table.Get(2)->colors, 3);
    EXPECT_EQ(table.Get(1)->colors, 4);
    EXPECT_EQ(table.Get(3), nullptr);
    EXPECT_EQ(table.Get(0), nullptr);
    EXPECT_EQ(table.Count(), 3);
}

TEST(LevelConfigTest, ShippedTablesLoad) {
    struct Case {
        const char* address;
        int count;
    };
    for (const Case c : {Case{"Config/Loop/Sheet1", 30}, Case{"Config/Loop/Sheet2", 30},
                         Case{"Config/Loop/Sheet3", 60}}) {
        log::Capture capture;
        auto table = LocalLevelConfig::LoadFromFile(c.address);
        ASSERT_TRUE(table.has_value()) << c.address;
        EXPECT_GE(table->Count(), c.count);
        EXPECT_EQ(capture.Count(), 0u);
    }
}

class AssetDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bb_assets_XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, which is why the pattern is a mutable string and
        // not a temporary.
        root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "levels");
        ::setenv("BB_ASSET_DIR", root.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("BB_ASSET_DIR");
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "levels" / name, std::ios::binary) << text;
    }
    std::filesystem::path root;
};

TEST_F(AssetDirTest, AddressesResolveBelowTheAssetRoot) {
    EXPECT_EQ(BuiltinResourceFile("Config/Loop/Sheet2"), root / "levels" / "Sheet2.json");
    EXPECT_EQ(BuiltinResourceFile("UIRoot"), root / "builtin" / "UIRoot.json");
    // An address that climbs out with ".." or is absolute gives an empty path instead of a file
    // outside the root.
    EXPECT_TRUE(BuiltinResourceFile("Config/Loop/../../etc/passwd").empty());
    EXPECT_TRUE(BuiltinResourceFile("/etc/passwd").empty());
}

// A missing file, truncated JSON, an empty file and a value of the wrong type all end alike: no
// table, and one log line that names the address.
TEST_F(AssetDirTest, UnreadableTableIsNoneWithOneLogLine) {
    Write("Broken.json", "{\"configs\": [");
    Write("Empty.json", "");
    Write("Wrong.json", R"({"configs": [{"id": 1, "colors": "many"}]})");
    for (const char* address :
         {"Config/Loop/Missing", "Config/Loop/Broken", "Config/Loop/Empty", "Config/Loop/Wrong"}) {
        SCOPED_TRACE(address);
        log::Capture capture;
        EXPECT_FALSE(LocalLevelConfig::LoadFromFile(address).has_value());
        ASSERT_EQ(capture.Count(), 1u);
        EXPECT_TRUE(capture.Contains(address)) << capture.Lines()[0].text;
    }
}

TEST_F(AssetDirTest, TableKeysMapOntoTheRecord) {
    // The unknown key "extra" is ignored and does not fail the load.
    Write("Small.json",
          R"({"id": 9, "extra": true, "configs": [{"id": 1, "colors": 2, "stage": ["1,1"]}]})");
    auto table = LocalLevelConfig::LoadFromFile("Config/Loop/Small");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->id, 9);
    ASSERT_EQ(table->Count(), 1);
    EXPECT_EQ(table->configs[0], (LevelConfig{1, 2, {"1,1"}}));
}

}  // namespace
}  // namespace bb
