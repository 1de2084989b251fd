/*
 * Checks which layout table and entry each level number is played from, through the first table,
 * the second and the endless loop. Generated tables differ in their number of colours, so the
 * current layout itself reveals its table, while captured log lines and the game state show which
 * transition was taken. The player record is a process-wide singleton, so a test stores a fresh
 * one before it builds and initialises a progression. The last tests turn to unusable tables, the
 * packaged ones and the built-in fallback.
 */
#include "game/flow/levels/level_progression.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/levels/level_validator.h"
#include "platform/log/log.h"
#include "player/user_data_io.h"

namespace bb {
namespace {

using P = LevelProgression;

// A valid table whose entries tell where they came from: every level of table t has t + 2
// colours.
LocalLevelConfig MakeTable(int count, int colors) {
    LocalLevelConfig table;
    for (int id = 1; id <= count; ++id) {
        LevelConfig level{id, colors, {}};
        for (int r = 0; r < 10; ++r) {
            std::string row;
            for (int c = 0; c < 10; ++c) {
                // Halving the column puts equal numbers side by side: row 0 with 3 colours reads
                // 1,1,2,2,3,3,1,1,2,2, and the next row starts one colour further on. The values
                // stay between 1 and colors.
                row += (c ? "," : "") + std::to_string((r + c / 2) % colors + 1);
            }
            level.stage.push_back(row);
        }
        table.configs.push_back(level);
    }
    return table;
}

struct Tables {
    int first = 30;
    int second = 30;
    int loop = 60;
};

// The sizes are captured by value because the returned function outlives the argument. Colours 3,
// 4 and 5 mark the first, second and loop table, and Entry() turns them back into 1, 2 and 3.
P::TableSource SourceOf(Tables sizes) {
    return
        [sizes](std::string_view address, std::string& error) -> std::optional<LocalLevelConfig> {
            if (address == P::LevelJson1) {
                return MakeTable(sizes.first, 3);
            }
            if (address == P::LevelJson2) {
                return MakeTable(sizes.second, 4);
            }
            if (address == P::LevelJson3) {
                return MakeTable(sizes.loop, 5);
            }
            error = "unknown";
            return std::nullopt;
        };
}

// Which table (1 first, 2 second, 3 loop) and entry the current level uses.
std::pair<int, int> Entry(const P& progression) {
    const auto& config = progression.CurLevelConfig();
    // No layout gives {0, 0}, which matches no table, so a comparison fails instead of reading an
    // empty optional.
    if (!config) {
        return {0, 0};
    }
    return {config->colors - 2, config->id};
}

class ProgressionTest : public ::testing::Test {
  protected:
    // The record goes in before InitLoopLevels(), which picks the starting table from the saved
    // level. A second call within a test replaces the progression, as a restart with another
    // record would.
    void StartWithSavedLevel(int level, Tables sizes = {}) {
        UserData data = UserDataIO::Create();
        data.level = level;
        UserMan::Instance().SetUserData(data);
        progression = std::make_unique<P>(UserMan::Instance(), SourceOf(sizes));
        progression->InitLoopLevels();
    }
    int State() const { return UserMan::Instance().GameState(); }
    std::unique_ptr<P> progression;
};

TEST_F(ProgressionTest, NewPlayerPlaysTheFirstTableThenTheLoop) {
    log::Capture capture;
    StartWithSavedLevel(1);
    EXPECT_EQ(State(), P::GAME_STATE_CONTINUE);
    EXPECT_TRUE(capture.Contains("---- LoadFirstLevels ----"));
    for (int level = 1; level <= 40; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(progression->CurLevelId(), level);
        // Level 30 is the last entry of the first table, level 31 is loop entry 1 and level 40 is
        // loop entry 10.
        const auto expected = level <= 30 ? std::pair{1, level} : std::pair{3, level - 30};
        EXPECT_EQ(Entry(*progression), expected);
        // Emptied before each step so that the counts below cover that one transition.
        capture.Clear();
        progression->GotoNextLevel();
        // Judged by the level being entered: going from 29 to 30 stays in the head, going from 30
        // to 31 enters the loop.
        const bool intoLoop = level + 1 > 30;
        EXPECT_EQ(capture.CountContaining("------- Normal goto Loop: "), intoLoop ? 1u : 0u);
        EXPECT_EQ(capture.CountContaining("------- Normal goto Head: "), intoLoop ? 0u : 1u);
        EXPECT_EQ(State(), intoLoop ? P::GAME_STATE_LOOP : P::GAME_STATE_CONTINUE);
    }
}

// The level counter stops at the highest level a record may hold instead of overflowing
// into negative levels that have no layout.
TEST_F(ProgressionTest, LevelCounterStopsAtTheHighestLevel) {
    // From one below the limit the first step reaches it and the other two stay there; from the
    // limit itself all three stay. A usable layout is required after each step.
    for (const int saved : {UserData::MAX_LEVEL - 1, UserData::MAX_LEVEL}) {
        SCOPED_TRACE(saved);
        StartWithSavedLevel(saved);
        for (int i = 0; i < 3; ++i) {
            progression->GotoNextLevel();
            EXPECT_EQ(progression->CurLevelId(), UserData::MAX_LEVEL);
            ASSERT_TRUE(progression->CurLevelConfig().has_value());
            EXPECT_TRUE(progression->CurLevelConfig()->Tiles().has_value());
        }
    }
}

TEST_F(ProgressionTest, LogLinesCarryTheEntryAndTheTableCount) {
    log::Capture capture;
    StartWithSavedLevel(29);
    progression->GotoNextLevel();
    progression->GotoNextLevel();
    progression->GotoNextLevel();
    std::vector<std::string> lines;
    for (const auto& line : capture.Lines()) {
        lines.push_back(line.text);
    }
    // Compares the whole log, so an extra line fails too. Starting at 29, the three steps enter
    // head entry 30 of 30, then loop entries 1 and 2 of 60.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"---- LoadFirstLevels ----",
                                        "------- Normal goto Head: <color=cyan>30/30</color>",
                                        "------- Normal goto Loop: <color=cyan>1/60</color>",
                                        "------- Normal goto Loop: <color=cyan>2/60</color>"}));
}

TEST_F(ProgressionTest, ReturningPlayerBeyondTheFirstTableReplaysTheSecondFromItsStart) {
    log::Capture capture;
    // Level 45 lies past the 30 entries of the first table, so play resumes at entry 1 of the
    // second. The state is already the loop state even though the loop table comes later.
    StartWithSavedLevel(45);
    EXPECT_EQ(State(), P::GAME_STATE_LOOP);
    EXPECT_TRUE(capture.Contains("---- LoadNormalLevels ----"));
    EXPECT_EQ(UserMan::Instance().GameLevel(), 45);
    for (int level = 45; level <= 80; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(progression->CurLevelId(), level);
        // Level 45 maps to entry 1 and level 74 to entry 30 of the second table; level 75 is loop
        // entry 1.
        const int entry = level - 44;
        const auto expected = entry <= 30 ? std::pair{2, entry} : std::pair{3, entry - 30};
        EXPECT_EQ(Entry(*progression), expected);
        progression->GotoNextLevel();
    }
}

TEST_F(ProgressionTest, LoopIdsCycle) {
    // With three entries per table, the first step from level 3 already enters the loop. The loop
    // entry wraps from 3 back to 1 while the level number keeps rising, to 3 + 7 = 10.
    StartWithSavedLevel(3, {3, 3, 3});  // the last entry of the first table
    std::vector<int> loopIds;
    for (int i = 0; i < 7; ++i) {
        progression->GotoNextLevel();
        loopIds.push_back(progression->LoopLevelId());
        EXPECT_EQ(Entry(*progression), (std::pair{3, loopIds.back()}));
    }
    EXPECT_EQ(loopIds, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(progression->CurLevelId(), 10);
}

TEST_F(ProgressionTest, RecordWithLevelZeroStartsAsNewPlayer) {
    log::Capture capture;
    // A stored 0 is raised to level 1 but leaves the start state, unlike a stored 1, which begins
    // in the continue state. The first step out of it logs "Set to" where later ones log "Normal
    // goto".
    StartWithSavedLevel(0);
    EXPECT_EQ(UserMan::Instance().GameLevel(), 1);
    EXPECT_EQ(State(), P::GAME_STATE_START);
    EXPECT_EQ(progression->CurLevelId(), 1);
    EXPECT_EQ(Entry(*progression), (std::pair{1, 1}));
    capture.Clear();
    progression->GotoNextLevel();
    EXPECT_EQ(State(), P::GAME_STATE_CONTINUE);
    EXPECT_TRUE(capture.Contains("------- Set to Continue: <color=cyan>2/30</color>"));
    EXPECT_EQ(Entry(*progression), (std::pair{1, 2}));
}

TEST_F(ProgressionTest, NewPlayerWithAOneLevelHeadGoesStraightToTheLoop) {
    log::Capture capture;
    // The head has a single entry, so the first step runs past it and goes from the start state to
    // the loop without passing through the continue state.
    StartWithSavedLevel(0, {1, 30, 4});
    capture.Clear();
    progression->GotoNextLevel();
    EXPECT_EQ(State(), P::GAME_STATE_LOOP);
    EXPECT_TRUE(capture.Contains("------- Set to Loop: <color=cyan>1/4</color>"));
    EXPECT_EQ(Entry(*progression), (std::pair{3, 1}));
    progression->GotoNextLevel();
    EXPECT_EQ(Entry(*progression), (std::pair{3, 2}));
}

TEST_F(ProgressionTest, PlayerAtTheLastHeadLevelStaysInTheFirstTable) {
    StartWithSavedLevel(30);
    EXPECT_EQ(State(), P::GAME_STATE_CONTINUE);
    EXPECT_EQ(Entry(*progression), (std::pair{1, 30}));
    progression->GotoNextLevel();
    EXPECT_EQ(Entry(*progression), (std::pair{3, 1}));
    // One level further than the case above: a saved 30 still fits the first table, a saved 31 is
    // sent to the second.
    StartWithSavedLevel(31);
    EXPECT_EQ(Entry(*progression), (std::pair{2, 1}));
}

TEST_F(ProgressionTest, UnusableTableIsReplacedByTheBuiltInLayoutWithOneLogLine) {
    struct Case {
        const char* name;
        std::optional<LocalLevelConfig> loop;
        const char* mentions;
    };
    LocalLevelConfig badRow = MakeTable(5, 5);
    // Index 3 is level 4 and index 6 is row 7, which is how the expected message counts them. The
    // row still has ten fields, but the second is empty.
    badRow.configs[3].stage[6] = "1,,2,1,1,1,1,1,1,1";
    const Case cases[] = {
        {"missing", std::nullopt, "Config/Loop/Sheet3"},
        {"bad row", badRow, "Config/Loop/Sheet3: level 4, row 7"},
        {"empty", LocalLevelConfig{}, "Config/Loop/Sheet3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserMan::Instance().SetUserData(UserDataIO::Create());
        auto loop = c.loop;
        // The other addresses return a valid two-level table, so the one error line can come from
        // the loop table alone.
        P progression(UserMan::Instance(), [loop](std::string_view address, std::string& error) {
            if (address == P::LevelJson3) {
                error = "not found";
                return loop;
            }
            return std::optional<LocalLevelConfig>(MakeTable(2, 3));
        });
        log::Capture capture;
        progression.InitLoopLevels();
        std::size_t errors = 0;
        for (const auto& line : capture.Lines()) {
            errors += line.level == log::Level::Error ? 1 : 0;
        }
        EXPECT_EQ(errors, 1u);
        EXPECT_TRUE(capture.Contains(c.mentions));
        EXPECT_EQ(progression.LoopConfig(), P::FallbackTable());
        // The two-level head is soon used up, so these steps go on into the replacement loop and
        // show that its layouts can be played, not just that they compare equal.
        for (int i = 0; i < 4; ++i) {
            progression.GotoNextLevel();
            ASSERT_TRUE(progression.CurLevelConfig().has_value());
            EXPECT_TRUE(progression.CurLevelConfig()->Tiles().has_value());
        }
    }
}

TEST(LevelProgressionShippedTest, PackagedTablesLoadCleanly) {
    UserMan::Instance().SetUserData(UserDataIO::Create());
    log::Capture capture;
    // Built without a table source, so it loads the packaged tables in place of generated ones.
    P progression;
    progression.InitLoopLevels();
    for (const auto& line : capture.Lines()) {
        EXPECT_NE(line.level, log::Level::Error) << line.text;
    }
    // Lower bounds, so the packaged tables may grow without breaking the test.
    EXPECT_GE(progression.HeadConfig().Count(), 30);
    EXPECT_GE(progression.LoopConfig().Count(), 60);
    ASSERT_TRUE(progression.CurLevelConfig().has_value());
    EXPECT_TRUE(progression.CurLevelConfig()->Tiles().has_value());
}

TEST(LevelProgressionShippedTest, FallbackLayoutIsValid) {
    // The validator returns a description of what is wrong, so empty means valid. The fallback has
    // to pass, as it stands in when a loaded table is rejected.
    EXPECT_TRUE(ValidateLevelTable("fallback", P::FallbackTable()).empty());
}

}  // namespace
}  // namespace bb
