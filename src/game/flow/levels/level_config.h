#pragma once
// Level tables: a packaged JSON object {"id", "configs": [{"id", "colors", "stage"}]} whose
// entries are board layouts. `stage` holds one text per row from the top, each the row's cell
// ids from the left joined by "," (0 empty, 1..colors a ball).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/json/json_parser.h"

namespace bb {

using LevelTiles = std::vector<std::vector<int>>;  // [row][column], row 0 at the top

struct LevelConfig {
    static constexpr int ROWS = 10;
    static constexpr int COLUMNS = 10;

    int id = 0;      // looked up by this value; 1 for the first entry
    int colors = 0;  // distinct ball sprites the level draws
    std::vector<std::string> stage;

    // Number of rows in `stage`.
    int Count() const { return static_cast<int>(stage.size()); }
    // Each row split at "," and each piece read as a decimal integer; none when a piece is
    // empty or not a number (the level cannot start).
    std::optional<LevelTiles> Tiles() const;

    bool operator==(const LevelConfig&) const = default;
    BB_JSON_FIELDS(LevelConfig, id, colors, stage)
};

// One row split and converted; none on an empty or non-numeric piece.
std::optional<std::vector<int>> ParseLevelRow(std::string_view row);

struct LocalLevelConfig {
    int id = 0;  // table id; not used
    std::vector<LevelConfig> configs;

    // The table at a built-in address ("Config/Loop/Sheet1"); none when the resource is
    // absent, empty or not a table (one log line).
    static std::optional<LocalLevelConfig> LoadFromFile(std::string_view path);
    // As LoadFromFile without logging: the reason goes to `error`.
    static std::optional<LocalLevelConfig> Load(std::string_view path, std::string& error);

    int Count() const { return static_cast<int>(configs.size()); }
    // The first entry with that id, or null.
    const LevelConfig* Get(int levelId) const;

    bool operator==(const LocalLevelConfig&) const = default;
    BB_JSON_FIELDS(LocalLevelConfig, id, configs)
};

}  // namespace bb
