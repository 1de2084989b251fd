#pragma once
// Checks a level table before it ships (and when the game loads it): ids 1..Count without gaps,
// ten rows of ten integers joined by ",", cell ids within 0..colors, colors within the sprite
// library, a first move on every board, and no ball over an empty cell of its column (the fall
// only examines the columns a merge touched, so such a ball would hang there all level).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/flow/levels/level_config.h"

namespace bb {

// Ball sprites in the main window's library; a level may not ask for more colours.
inline constexpr int TILE_SPRITE_LIBRARY_SIZE = 8;

struct LevelProblem {
    std::string table;    // table name or address
    int levelId = 0;      // the entry's id (0 when the table itself is at fault)
    int row = -1;         // 0-based row of `stage`, -1 when not about one row
    std::string rowText;  // that row as stored
    std::string what;

    // "<table>: level <id>, row <r> "<text>": <what>"
    std::string Text() const;
};

std::vector<LevelProblem> ValidateLevelTable(std::string_view tableName,
                                             const LocalLevelConfig& table,
                                             int spriteCount = TILE_SPRITE_LIBRARY_SIZE);

// Parses the text first; a text that is not a table is one problem.
std::vector<LevelProblem> ValidateLevelTableText(std::string_view tableName, std::string_view text,
                                                 int spriteCount = TILE_SPRITE_LIBRARY_SIZE);

// True when two orthogonally adjacent cells hold the same ball (ids > 0).
bool HasMove(const LevelTiles& tiles);
// The first cell (row, column) holding a ball whose lower neighbour is empty; {-1, -1} for
// none.
std::pair<int, int> FindBallOverHole(const LevelTiles& tiles);

}  // namespace bb
