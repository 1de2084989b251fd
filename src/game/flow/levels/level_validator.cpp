/*
 * Collects the faults of a level table as a list, where an empty list means the table can be used.
 * ValidateLevelTableText parses and passes the result to ValidateLevelTable, which checks the
 * order of the ids and then each level by itself. Checks that look at the board as a whole wait
 * until its rows have proved complete.
 */
#include "game/flow/levels/level_validator.h"

#include <fmt/format.h>

namespace bb {

std::string LevelProblem::Text() const {
    std::string where = fmt::format("{}: level {}", table, levelId);
    // Rows are stored from 0 but printed from 1, so stored row 3 reads as "row 4".
    if (row >= 0) {
        where += fmt::format(", row {} \"{}\"", row + 1, rowText);
    }
    return where + ": " + what;
}

// Looking right and down is enough, since a pair to the left or above was compared from its other
// cell. Rows may differ in length, hence the column check on the row below.
bool HasMove(const LevelTiles& tiles) {
    for (std::size_t r = 0; r < tiles.size(); ++r) {
        for (std::size_t c = 0; c < tiles[r].size(); ++c) {
            const int id = tiles[r][c];
            if (id <= 0) {
                continue;
            }
            if (c + 1 < tiles[r].size() && tiles[r][c + 1] == id) {
                return true;
            }
            if (r + 1 < tiles.size() && c < tiles[r + 1].size() && tiles[r + 1][c] == id) {
                return true;
            }
        }
    }
    return false;
}

std::pair<int, int> FindBallOverHole(const LevelTiles& tiles) {
    for (std::size_t r = 0; r + 1 < tiles.size(); ++r) {
        for (std::size_t c = 0; c < tiles[r].size(); ++c) {
            // Comparing direct neighbours suffices on a full board: a ball with a gap somewhere
            // below it implies a ball resting right on a gap in that column.
            if (tiles[r][c] > 0 && c < tiles[r + 1].size() && tiles[r + 1][c] <= 0) {
                return {static_cast<int>(r), static_cast<int>(c)};
            }
        }
    }
    return {-1, -1};
}

namespace {

void ValidateLevel(std::string_view tableName, const LevelConfig& level, int spriteCount,
                   std::vector<LevelProblem>& problems) {
    auto report = [&](int row, std::string what) {
        problems.push_back({std::string(tableName), level.id, row,
                            row >= 0 ? level.stage[static_cast<std::size_t>(row)] : "",
                            std::move(what)});
    };
    if (level.colors < 1 || level.colors > spriteCount) {
        report(-1, fmt::format("colors {} outside 1..{} (the sprite library)", level.colors,
                               spriteCount));
    }
    if (level.Count() != LevelConfig::ROWS) {
        report(-1, fmt::format("{} rows, expected {}", level.Count(), LevelConfig::ROWS));
    }
    LevelTiles tiles;
    // Stays true only while tiles is a full grid with valid ids. A row skipped below would shift
    // the later ones, and the row found by FindBallOverHole would no longer match the row in
    // stage.
    bool complete = level.Count() == LevelConfig::ROWS;
    for (int r = 0; r < level.Count(); ++r) {
        auto ids = ParseLevelRow(level.stage[static_cast<std::size_t>(r)]);
        if (!ids || ids->size() != static_cast<std::size_t>(LevelConfig::COLUMNS)) {
            report(r, fmt::format("not {} integers separated by \",\"", LevelConfig::COLUMNS));
            complete = false;
            continue;
        }
        for (int id : *ids) {
            if (id < 0 || id > level.colors) {
                report(r, fmt::format("cell id {} outside 0..colors ({})", id, level.colors));
                complete = false;
                // One report per row: with 4 colours, a row of ten 9s gives a single problem.
                break;
            }
        }
        tiles.push_back(std::move(*ids));
    }
    if (complete && !HasMove(tiles)) {
        report(-1, "the board opens with no move (no two neighbouring balls share a colour)");
    }
    if (complete) {
        if (const auto [row, column] = FindBallOverHole(tiles); row >= 0) {
            report(row, fmt::format("the ball in column {} hangs over an empty cell", column + 1));
        }
    }
}

}  // namespace

std::vector<LevelProblem> ValidateLevelTable(std::string_view tableName,
                                             const LocalLevelConfig& table, int spriteCount) {
    std::vector<LevelProblem> problems;
    // The loop below has nothing to visit in an empty table, so this case needs its own report;
    // level id 0 marks the table itself.
    if (table.Count() == 0) {
        problems.push_back({std::string(tableName), 0, -1, "", "no levels in \"configs\""});
    }
    for (int i = 0; i < table.Count(); ++i) {
        const LevelConfig& level = table.configs[static_cast<std::size_t>(i)];
        // LevelProgression asks for entries by consecutive number, and Get returns the first
        // match. Ids 1, 3, 3 give one problem here, for entry 2.
        if (level.id != i + 1) {
            problems.push_back({std::string(tableName), level.id, -1, "",
                                fmt::format("entry {} has id {}: ids must run 1..{} in order "
                                            "without gaps",
                                            i + 1, level.id, table.Count())});
        }
        ValidateLevel(tableName, level, spriteCount, problems);
    }
    return problems;
}

std::vector<LevelProblem> ValidateLevelTableText(std::string_view tableName, std::string_view text,
                                                 int spriteCount) {
    std::string error;
    auto table = json::TryParse<LocalLevelConfig>(text, error);
    if (!table) {
        // When the parser leaves no reason, the problem says "empty text" instead of ending in a
        // blank.
        return {{std::string(tableName), 0, -1, "",
                 "not a level table: " + (error.empty() ? std::string("empty text") : error)}};
    }
    return ValidateLevelTable(tableName, *table, spriteCount);
}

}  // namespace bb
