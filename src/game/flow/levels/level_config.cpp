/*
 * Reads a level table from disk and turns its text rows into numbers. Loading only parses the
 * JSON; rows stay text until Tiles or the validator converts them through ParseLevelRow, so a
 * loaded table may still hold rows that do not convert.
 */
#include "game/flow/levels/level_config.h"

#include <charconv>
#include <filesystem>

#include "game/flow/levels/builtin_resource.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"

namespace bb {

std::optional<std::vector<int>> ParseLevelRow(std::string_view row) {
    std::vector<int> ids;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = row.find(',', start);
        const std::string_view piece = row.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // from_chars takes an optional '-' and digits, nothing else: no blanks, no '+'.
        int value = 0;
        const char* end = piece.data() + piece.size();
        auto [ptr, ec] = std::from_chars(piece.data(), end, value);
        // An out-of-range number shows up in ec, and trailing characters as in "3x" leave ptr
        // short of end. "1,2," fails as well, because the piece after its last comma is empty, and
        // so does an empty row.
        if (piece.empty() || ec != std::errc() || ptr != end) {
            return std::nullopt;
        }
        ids.push_back(value);
        if (comma == std::string_view::npos) {
            return ids;
        }
        start = comma + 1;
    }
}

std::optional<LevelTiles> LevelConfig::Tiles() const {
    LevelTiles tiles;
    tiles.reserve(stage.size());
    for (const std::string& row : stage) {
        auto ids = ParseLevelRow(row);
        if (!ids) {
            return std::nullopt;
        }
        tiles.push_back(std::move(*ids));
    }
    return tiles;
}

std::optional<LocalLevelConfig> LocalLevelConfig::Load(std::string_view path, std::string& error) {
    const std::filesystem::path file = BuiltinResourceFile(path);
    std::error_code ec;
    // The error_code overload does not throw on a file system error; such a file counts as absent.
    if (file.empty() || !std::filesystem::exists(file, ec)) {
        error = fmt::format("not found ({})", file.string());
        return std::nullopt;
    }
    const auto text = storage::ReadFile(file);
    if (!text) {
        error = fmt::format("cannot be read ({})", file.string());
        return std::nullopt;
    }
    if (text->empty()) {
        error = "empty";
        return std::nullopt;
    }
    auto table = json::TryParse<LocalLevelConfig>(*text, error);
    if (!table) {
        // TryParse has put its reason into error, and the prefix is added in front of it.
        error = "not a level table: " + error;
    }
    return table;
}

std::optional<LocalLevelConfig> LocalLevelConfig::LoadFromFile(std::string_view path) {
    std::string error;
    auto table = Load(path, error);
    if (!table) {
        log::Error("<color=red>--- Level table {}: {} ---</color>", path, error);
    }
    return table;
}

// The pointer leads into configs, so it lasts only while this table lives and its list is
// unchanged.
const LevelConfig* LocalLevelConfig::Get(int levelId) const {
    for (const LevelConfig& config : configs) {
        if (config.id == levelId) {
            return &config;
        }
    }
    return nullptr;
}

}  // namespace bb
