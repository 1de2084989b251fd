#pragma once
// Board outlines for generated levels: which of the 10 x 10 cells hold a ball.
#include <array>
#include <string_view>
#include <vector>

namespace bb::levelgen {

inline constexpr int kSize = 10;
using Mask = std::array<std::array<bool, kSize>, kSize>;  // [row][column], row 0 at the top

struct Shape {
    std::string_view name;
    Mask mask;
    bool mirrorsLeftRight;  // colourings may mirror across the vertical axis
};

// Every outline, "full" first. All are symmetric left to right.
const std::vector<Shape>& Shapes();

int CellCount(const Mask& mask);

}  // namespace bb::levelgen
