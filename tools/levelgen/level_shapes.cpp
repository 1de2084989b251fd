/*
 * Defines the outlines that generated levels are cut from. Each figure is a small predicate over
 * the grid; MakeMask evaluates it for every cell and Settle then drops the cells of each column to
 * the bottom. What the generator sees is therefore the settled mask, not the figure as drawn. The
 * list is built once and shared by reference.
 */
#include "tools/levelgen/level_shapes.h"

#include <cmath>
#include <cstdlib>

namespace bb::levelgen {

namespace {

// The board lets balls fall only in the columns a merge touched, so a ball over a hole would
// hang there all level: every column's cells sink to the bottom. The figure keeps the number
// of cells of each column, so its silhouette is the figure's column profile.
Mask Settle(const Mask& figure) {
    Mask mask{};
    for (int c = 0; c < kSize; ++c) {
        int count = 0;
        for (int r = 0; r < kSize; ++r) {
            count += figure[r][c] ? 1 : 0;
        }
        // A column with 6 cells fills rows 4 to 9, and one with none stays empty.
        for (int r = kSize - count; r < kSize; ++r) {
            mask[r][c] = true;
        }
    }
    return mask;
}

// Cell centres relative to the board centre, in cells; y grows upwards.
template <class Inside>
Mask MakeMask(Inside inside) {
    Mask mask{};
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            // Column 0 gives x = -4.5 and row 0 gives y = 4.5; no cell centre lies on an axis, as
            // the board has an even size.
            const double x = c - 4.5;
            const double y = 4.5 - r;
            mask[r][c] = inside(r, c, x, y);
        }
    }
    return Settle(mask);
}

// The generator relies on "full" being first and compares some names as text. The order also feeds
// its shuffle, so inserting or moving an outline changes the tables made from a given seed.
std::vector<Shape> BuildShapes() {
    std::vector<Shape> shapes;
    auto add = [&](std::string_view name, auto inside) {
        shapes.push_back({name, MakeMask(inside), true});
    };
    add("full", [](int, int, double, double) { return true; });
    add("diamond", [](int, int, double x, double y) { return std::fabs(x) + std::fabs(y) <= 5.0; });
    add("heart", [](int, int, double x, double y) {
        const double u = x / 4.6;
        const double v = (y + 0.6) / 4.4;
        const double a = u * u + v * v - 1.0;
        return a * a * a - u * u * v * v * v <= 0.0;
    });
    // The hole does not survive settling: column 4 loses its four middle cells and becomes a stack
    // of 6, a dip in the upper edge.
    add("ring", [](int, int, double x, double y) {
        const double d = std::hypot(x, y);
        return d >= 2.0 && d <= 5.2;
    });
    add("disc", [](int, int, double x, double y) { return std::hypot(x, y) <= 5.2; });
    // Rows 0, 1, 4, 5, 8 and 9 are set, so each column settles to 6 cells and the mask is a solid
    // block.
    add("stripes", [](int r, int, double, double) { return (r / 2) % 2 == 0 || r >= 8; });
    add("columns", [](int, int c, double, double) { return c != 2 && c != 7; });
    add("cross",
        [](int, int, double x, double y) { return std::fabs(x) < 2.0 || std::fabs(y) < 2.0; });
    add("saltire", [](int r, int c, double, double) {
        return std::abs(r - c) <= 1 || std::abs(r - (kSize - 1 - c)) <= 1;
    });
    add("frame", [](int r, int c, double, double) { return r < 3 || r > 6 || c < 3 || c > 6; });
    add("pyramid", [](int r, int, double x, double) { return std::fabs(x) <= r * 0.5 + 0.5; });
    add("hourglass",
        [](int, int, double x, double y) { return std::fabs(x) <= std::fabs(y) + 1.0; });
    add("windows", [](int r, int c, double, double) { return !(r % 3 == 1 && c % 3 == 1); });
    add("smile", [](int r, int c, double x, double y) {
        const bool face = std::hypot(x, y) <= 5.2;
        const bool eye = r == 3 && (c == 3 || c == 6);
        const bool mouth = r == 6 && c >= 3 && c <= 6;
        return face && !eye && !mouth;
    });
    // Column 0 has a single cell, at the base of the head in row 4, which settles to row 9;
    // columns 4 and 5 stay full.
    add("arrow", [](int r, int, double x, double) {
        return r < 5 ? std::fabs(x) <= r + 0.5 : std::fabs(x) <= 1.5;
    });
    add("castle", [](int r, int c, double, double) { return r > 0 || (c / 2) % 2 == 0; });
    return shapes;
}

}  // namespace

// Holders of pointers to the elements, such as the shape deck, depend on this vector being static
// and never changed.
const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = BuildShapes();
    return shapes;
}

// One filled cell directly above an empty one is enough to fail; an empty column passes.
bool OpenAtTop(const Mask& mask) {
    for (int c = 0; c < kSize; ++c) {
        for (int r = 0; r + 1 < kSize; ++r) {
            if (mask[r][c] && !mask[r + 1][c]) {
                return false;
            }
        }
    }
    return true;
}

int CellCount(const Mask& mask) {
    int count = 0;
    for (const auto& row : mask) {
        for (bool cell : row) {
            count += cell ? 1 : 0;
        }
    }
    return count;
}

}  // namespace bb::levelgen
