#pragma once
// Deterministic generator of the three packaged level tables. The same seed gives the same
// bytes on every platform: it draws only raw mt19937 words (whose sequence the language fixes),
// never the library's distributions (whose algorithms it does not).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelgen/level_shapes.h"

namespace bb::levelgen {

// The seed the committed tables were made with.
inline constexpr std::uint32_t kDefaultSeed = 0xB10B2026u;

using Board = std::array<std::array<int, kSize>, kSize>;  // 0 empty, 1..colors a ball

struct GeneratedLevel {
    int id = 0;
    int colors = 0;
    std::string shape;
    std::string style;
    Board cells{};
};

struct GeneratedTable {
    std::string fileName;  // "Sheet1.json"
    int id = 0;
    std::vector<GeneratedLevel> levels;
};

// Sheet1 (30 levels, 3 to 5 colours: the opening run), Sheet2 (30, 4 to 6: returning players),
// Sheet3 (60, 4 to 6: the loop).
std::vector<GeneratedTable> GenerateTables(std::uint32_t seed = kDefaultSeed);

// The table as the game reads it, two-space indented, one row text per line, final newline.
std::string ToJsonText(const GeneratedTable& table);

}  // namespace bb::levelgen
