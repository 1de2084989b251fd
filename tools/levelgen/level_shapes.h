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

// Every outline, "full" first. All are symmetric left to right and open at the top: below a
// cell with a ball there is never an empty one.
const std::vector<Shape>& Shapes();

// No empty cell lies under a filled one in its column.
bool OpenAtTop(const Mask& mask);

int CellCount(const Mask& mask);

}  // namespace bb::levelgen
