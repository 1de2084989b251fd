/*
 * Tests for the checks that decide whether a level table can be played. The shipped tables must
 * pass, and copies of the first one, each broken in one way, must fail with a message that leads
 * to the level and row. Text that is not a table at all is covered separately, and the two board
 * rules, no ball over a hole and at least one move, are also tested directly on small boards.
 */
#include "game/flow/levels/level_validator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/flow/levels/builtin_resource.h"
#include "platform/storage/files.h"

namespace bb {
namespace {

// A missing file is recorded with EXPECT, since a gtest ASSERT cannot be used in a function that
// returns a value. The caller then goes on with an empty text, which the validator reports as a
// problem too.
std::string ShippedText(const char* address) {
    auto text = storage::ReadFile(BuiltinResourceFile(address));
    EXPECT_TRUE(text.has_value()) << address;
    return text.value_or("");
}

TEST(LevelValidatorTest, ShippedTablesPass) {
    for (const char* address : {"Config/Loop/Sheet1", "Config/Loop/Sheet2", "Config/Loop/Sheet3"}) {
        // Each problem becomes a failure of its own, so one run lists everything wrong in a table.
        for (const auto& problem : ValidateLevelTableText(address, ShippedText(address))) {
            ADD_FAILURE() << problem.Text();
        }
    }
}

struct Breakage {
    const char* name;
    // Edits a parsed copy of the shipped table in place.
    std::function<void(nlohmann::json&)> apply;
    int levelId;       // the level the message must name
    int row;           // 1-based row it must name, 0 when none
    const char* what;  // a fragment of the reason
};

TEST(LevelValidatorTest, BrokenCopiesFailNamingTableLevelAndRow) {
    // The explicit reference return type matters: plain deduction would return a copy, and the
    // edits would never reach the table.
    auto configs = [](nlohmann::json& t) -> nlohmann::json& { return t["configs"]; };
    // Entry n of the shipped table holds level n + 1, so configs[4] is level 5 and stage[2] its
    // row 3. For the gap, erasing index 14 removes level 15, and the message names level 16, the
    // first one out of place. For the duplicate, level 21 is renamed to 20 and reported under its
    // new id.
    const Breakage cases[] = {
        {"empty value", [&](auto& t) { configs(t)[4]["stage"][2] = "1,,2,1,1,1,1,1,1,1"; }, 5, 3,
         "integers"},
        {"nine values", [&](auto& t) { configs(t)[6]["stage"][0] = "1,1,1,1,1,1,1,1,1"; }, 7, 1,
         "integers"},
        {"eleven values", [&](auto& t) { configs(t)[6]["stage"][9] = "1,1,1,1,1,1,1,1,1,1,1"; }, 7,
         10, "integers"},
        {"blank", [&](auto& t) { configs(t)[1]["stage"][5] = "1, 1,1,1,1,1,1,1,1,1"; }, 2, 6,
         "integers"},
        {"other separator", [&](auto& t) { configs(t)[1]["stage"][5] = "1;1;1;1;1;1;1;1;1;1"; }, 2,
         6, "integers"},
        {"id above colors", [&](auto& t) { configs(t)[2]["stage"][8] = "1,1,1,1,9,1,1,1,1,1"; }, 3,
         9, "outside 0..colors"},
        {"negative id", [&](auto& t) { configs(t)[2]["stage"][3] = "1,1,1,1,-1,1,1,1,1,1"; }, 3, 4,
         "outside 0..colors"},
        {"colors beyond sprites", [&](auto& t) { configs(t)[9]["colors"] = 9; }, 10, 0,
         "sprite library"},
        {"nine rows", [&](auto& t) { configs(t)[11]["stage"].erase(3); }, 12, 0, "9 rows"},
        {"id gap", [&](auto& t) { configs(t).erase(14); }, 16, 0, "without gaps"},
        {"duplicate id", [&](auto& t) { configs(t)[20]["id"] = 20; }, 20, 0, "without gaps"},
        {"no first move",
         [&](auto& t) {
             for (int r = 0; r < 10; ++r) {
                 // Builds a checkerboard of 1 and 2. Neighbours differ along rows and columns, so
                 // no two equal balls touch although the board is full and its ids are valid.
                 configs(t)[0]["stage"][r] = r % 2 ? "1,2,1,2,1,2,1,2,1,2" : "2,1,2,1,2,1,2,1,2,1";
             }
         },
         1, 0, "no move"},
        {"ball over a hole",
         [&](auto& t) {
             // Level 1 is a full board: empty the bottom-left cell under its ball.
             std::string row = configs(t)[0]["stage"][9];
             // Keeps the text from the first comma on, so only the first value changes: "3,1,2"
             // would become "0,1,2". The ball left hanging is one row higher, which is why row 9
             // is expected and not row 10.
             configs(t)[0]["stage"][9] = "0" + row.substr(row.find(','));
         },
         1, 9, "hangs over an empty cell"},
    };
    const nlohmann::json shipped = nlohmann::json::parse(ShippedText("Config/Loop/Sheet1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one breakage from leaking into the next.
        nlohmann::json broken = shipped;
        c.apply(broken);
        const auto problems = ValidateLevelTableText("Config/Loop/Sheet1", broken.dump(2));
        ASSERT_FALSE(problems.empty());
        // One edit may cause several problems; the first one has to name the place.
        const std::string text = problems.front().Text();
        EXPECT_NE(text.find("Config/Loop/Sheet1: level " + std::to_string(c.levelId)),
                  std::string::npos)
            << text;
        if (c.row > 0) {
            // The quote that opens the row text is part of the search, so "row 1" cannot match a
            // message about row 10.
            EXPECT_NE(text.find("row " + std::to_string(c.row) + " \""), std::string::npos) << text;
        }
        EXPECT_NE(text.find(c.what), std::string::npos) << text;
    }
}

TEST(LevelValidatorTest, TextThatIsNoTableIsOneProblem) {
    for (const char* text : {"", "{", "[1]", R"({"configs": 5})"}) {
        const auto problems = ValidateLevelTableText("Config/Loop/Sheet3", text);
        ASSERT_EQ(problems.size(), 1u) << text;
        EXPECT_NE(problems[0].Text().find("Config/Loop/Sheet3"), std::string::npos);
    }
    // An empty list is well-formed JSON but still no playable table.
    EXPECT_FALSE(ValidateLevelTableText("t", R"({"configs": []})").empty());
}

TEST(LevelValidatorTest, BallsStandOnBallsOrOnTheBottomRow) {
    struct Case {
        LevelTiles tiles;
        // Cell of the ball that hangs, counted from 0, or {-1, -1} when there is none.
        std::pair<int, int> hanging;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 1}}, {-1, -1}},                 // open at the top
        {{{1, 1}, {1, 1}}, {-1, -1}},                 // full
        {{{0, 0}, {0, 0}}, {-1, -1}},                 // empty
        {{{1, 0}, {0, 0}}, {0, 0}},                   // a ball over a hole
        {{{0, 2}, {0, 1}, {1, 0}}, {1, 1}},           // the hole under the second column
        {{{0, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {1, 1}},  // a hole in the middle of a column
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindBallOverHole(c.tiles), c.hanging);
    }
}

// Empty cells never pair up, a gap between equal balls breaks the pair, and diagonal contact does
// not count. In the last board the two 3s are stacked in one column, which is enough.
TEST(LevelValidatorTest, HasMoveNeedsTwoOrthogonalNeighboursOfOneColour) {
    struct Case {
        LevelTiles tiles;
        bool move;
    };
    const Case cases[] = {
        {{{1, 1}}, true},          {{{1}, {1}}, true},   {{{1, 2}, {2, 1}}, false},
        {{{0, 0}, {0, 0}}, false}, {{{1, 0, 1}}, false}, {{{2, 3}, {4, 3}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasMove(c.tiles), c.move);
    }
}

}  // namespace
}  // namespace bb
