/*
 * Runs the level generator and checks its tables from three sides: against the committed asset
 * files, against the level validator for other seeds, and against rules on colours and shapes.
 * GenerateTables gives the same tables on each call with the default seed, and ToJsonText turns a
 * table into the text that is compared or validated. The outline masks are tested on their own,
 * apart from the tables. Tables are matched to their rules by position, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "game/flow/levels/level_validator.h"
#include "platform/storage/files.h"
#include "tools/levelgen/level_generator.h"

namespace bb::levelgen {
namespace {

std::filesystem::path CommittedFile(const std::string& name) {
    return std::filesystem::path(BB_SOURCE_DIR) / "assets" / "levels" / name;
}

TEST(LevelgenTest, FixedSeedReproducesTheCommittedTablesByteForByte) {
    for (const auto& table : GenerateTables()) {
        SCOPED_TRACE(table.fileName);
        const auto committed = storage::ReadFile(CommittedFile(table.fileName));
        ASSERT_TRUE(committed.has_value());
        // The comparison sits inside EXPECT_TRUE, so a mismatch prints the hint and not two whole
        // tables.
        EXPECT_TRUE(*committed == ToJsonText(table))
            << "regenerate with tools/levelgen and commit assets/levels";
    }
}

TEST(LevelgenTest, OtherSeedsGiveOtherValidTables) {
    const auto shipped = GenerateTables();
    for (std::uint32_t seed : {1u, 99u, 123456789u}) {
        const auto other = GenerateTables(seed);
        // Equal sizes are asserted first because the next line indexes both lists.
        ASSERT_EQ(other.size(), shipped.size());
        EXPECT_NE(ToJsonText(other[2]), ToJsonText(shipped[2]));
        for (const auto& table : other) {
            for (const auto& problem : ValidateLevelTableText(table.fileName, ToJsonText(table))) {
                ADD_FAILURE() << "seed " << seed << ": " << problem.Text();
            }
        }
    }
}

TEST(LevelgenTest, EveryOutlineIsOpenAtTheTop) {
    for (const Shape& shape : Shapes()) {
        EXPECT_TRUE(OpenAtTop(shape.mask)) << shape.name;
        EXPECT_GT(CellCount(shape.mask), 40) << shape.name;
    }
    // A column filled from the top down to each row, at each edge column: only the whole
    // column has no gap under a ball; filled from each row to the bottom is always open.
    for (const int column : {0, 3, kSize - 1}) {
        for (int last = 0; last < kSize; ++last) {
            SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(last));
            Mask down{};
            Mask up{};
            for (int r = 0; r < kSize; ++r) {
                // With last at 2, down fills rows 0 to 2 and leaves a gap below, while up fills
                // row 2 to the bottom. The other columns stay empty, and an empty column does not
                // count as closed.
                down[r][column] = r <= last;
                up[r][column] = r >= last;
            }
            EXPECT_EQ(OpenAtTop(down), last == kSize - 1);
            EXPECT_TRUE(OpenAtTop(up));
        }
    }
}

struct TableRules {
    std::size_t minLevels;
    int minColors;
    int maxColors;
    bool cycles;  // played round and round: its end must lead gently into its start
};

TEST(LevelgenTest, TablesAreVariedAndRampGently) {
    // One entry per table in the order GenerateTables returns them, which is why the count is
    // asserted before indexing.
    const TableRules rules[] = {{30, 3, 5, false}, {30, 4, 6, false}, {60, 4, 6, true}};
    const auto tables = GenerateTables();
    ASSERT_EQ(tables.size(), 3u);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const auto& table = tables[t];
        SCOPED_TRACE(table.fileName);
        EXPECT_GE(table.levels.size(), rules[t].minLevels);
        std::set<std::string> shapes;
        int full = 0;
        for (std::size_t i = 0; i < table.levels.size(); ++i) {
            const auto& level = table.levels[i];
            SCOPED_TRACE("level " + std::to_string(level.id));
            EXPECT_GE(level.colors, rules[t].minColors);
            EXPECT_LE(level.colors, rules[t].maxColors);
            std::set<int> used;
            for (const auto& row : level.cells) {
                for (int id : row) {
                    // Only positive ids are colours; other cell values are left out of the count.
                    if (id > 0) {
                        used.insert(id);
                    }
                }
            }
            // The declared number must match the colours really present: a level that says 4 but
            // uses three ids fails.
            EXPECT_EQ(used.size(), static_cast<std::size_t>(level.colors));
            if (i > 0) {
                EXPECT_LE(std::abs(level.colors - table.levels[i - 1].colors), 1);
                // A figure may not follow itself, but "full" may. It is swapped for an empty
                // string, which differs from the previous "full", so only other repeats fail.
                EXPECT_NE(level.shape == "full" ? "" : level.shape, table.levels[i - 1].shape);
            }
            shapes.insert(level.shape);
            full += level.shape == "full" ? 1 : 0;
        }
        if (rules[t].cycles) {
            // The last level is followed by the first again, so the step of at most one colour
            // must hold there too: 5 back to 4 passes, 6 back to 4 does not.
            EXPECT_LE(std::abs(table.levels.front().colors - table.levels.back().colors), 1);
        }
        EXPECT_GE(full, 2);
        for (const char* figure : {"heart", "diamond", "ring", "stripes"}) {
            EXPECT_TRUE(shapes.count(figure)) << figure;
        }
        EXPECT_GE(shapes.size(), 10u);
    }
    EXPECT_EQ(tables[0].levels.front().shape, "full");
    EXPECT_EQ(tables[0].levels.front().colors, 3);
}

}  // namespace
}  // namespace bb::levelgen
