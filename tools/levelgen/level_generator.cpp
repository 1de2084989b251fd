/*
 * Builds three level tables from one seed and writes each as JSON text. For every level it takes
 * an outline, picks a colouring style that suits it, and repaints the board until it is playable.
 * A table has one random stream, passed by reference through the shape deck, the style choice and
 * the painting. The order and number of draws are therefore part of the result: an extra draw
 * anywhere changes what follows in that table.
 */
#include "tools/levelgen/level_generator.h"

#include <fmt/format.h>

#include <cmath>
#include <random>
#include <utility>

namespace bb::levelgen {

namespace {

class Rng {
  public:
    explicit Rng(std::uint32_t seed) : _engine(seed) {}
    // Uniform in [0, n), by rejection so every value is equally likely.
    int Below(int n) {
        // n must be positive, since it is the divisor. Words at or above the largest multiple of n
        // that fits are redrawn: for n = 10 the limit is 4294967290, so each remainder 0..9 has
        // the same number of accepted words. One call may use several words.
        const std::uint32_t bound = static_cast<std::uint32_t>(n);
        const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
        std::uint32_t word = 0;
        do {
            word = static_cast<std::uint32_t>(_engine());
        } while (word >= limit);
        return static_cast<int>(word % bound);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(_engine()) / 4294967296.0; }
    bool Chance(double p) { return Unit() < p; }

  private:
    std::mt19937 _engine;
};

enum class Style { Clustered, Mirrored, Quartered, Bands, Diagonal, Rows };

const char* StyleName(Style style) {
    switch (style) {
        case Style::Clustered:
            return "clustered";
        case Style::Mirrored:
            return "mirrored";
        case Style::Quartered:
            return "quartered";
        case Style::Bands:
            return "bands";
        case Style::Diagonal:
            return "diagonal";
        case Style::Rows:
            return "rows";
    }
    return "";
}

// A random colour that often repeats an already coloured neighbour, so groups form.
int ClusteredColour(const Board& board, const Mask& mask, int r, int c, int colors, double stick,
                    Rng& rng) {
    // Only the left and upper neighbours are looked at, because Paint fills row by row and these
    // are the ones already coloured. With 3 colours, stick 0.6 and one neighbour, the cell matches
    // it with probability 0.6 + 0.4 / 3, about 0.73. Without a neighbour no word is spent on the
    // stick test.
    int options[2];
    int count = 0;
    if (c > 0 && mask[r][c - 1]) {
        options[count++] = board[r][c - 1];
    }
    if (r > 0 && mask[r - 1][c]) {
        options[count++] = board[r - 1][c];
    }
    if (count > 0 && rng.Chance(stick)) {
        return options[rng.Below(count)];
    }
    return rng.Below(colors) + 1;
}

Board Paint(const Mask& mask, int colors, Style style, double stick, Rng& rng) {
    Board board{};
    // Pattern styles name a band per cell, mapped through a shuffled palette; a little noise
    // keeps them from being solved by sweeping one band at a time.
    int palette[kSize];
    for (int i = 0; i < colors; ++i) {
        palette[i] = i + 1;
    }
    for (int i = colors - 1; i > 0; --i) {
        std::swap(palette[i], palette[rng.Below(i + 1)]);
    }
    const double noise = 0.22;
    // Either 1.0 or 1.5 cells. It is drawn for every style, though only Bands uses it, and moving
    // it into that case would change the boards of the other styles.
    const double bandWidth = 1.0 + rng.Below(2) * 0.5;
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            if (!mask[r][c]) {
                continue;
            }
            const int mirrorC = kSize - 1 - c;
            const int mirrorR = kSize - 1 - r;
            int colour = 0;
            switch (style) {
                case Style::Clustered:
                    colour = ClusteredColour(board, mask, r, c, colors, stick, rng);
                    break;
                case Style::Mirrored:
                case Style::Quartered: {
                    // Copies come from the cell mirrored across the vertical axis (and, for
                    // quarters, across the horizontal one); an outline that is not symmetric
                    // there gets free clusters where the mirrored cell is empty.
                    int fromR = r, fromC = c;
                    // The source always lies in the left half (and upper half for quarters), so it
                    // is painted before its copy: cell (7, 8) takes its colour from (2, 1).
                    // Settled outlines are often emptier at the top: in the diamond, (8, 1) is
                    // filled but (1, 1) is not, so (8, 1) gets a free cluster colour.
                    if (c >= kSize / 2) {
                        fromC = mirrorC;
                    }
                    if (style == Style::Quartered && r >= kSize / 2) {
                        fromR = mirrorR;
                    }
                    const bool copy = (fromR != r || fromC != c) && mask[fromR][fromC];
                    colour = copy ? board[fromR][fromC]
                                  : ClusteredColour(board, mask, r, c, colors, stick, rng);
                    break;
                }
                case Style::Bands:
                case Style::Diagonal:
                case Style::Rows: {
                    int band = 0;
                    if (style == Style::Bands) {
                        // Rings around the board centre at 4.5, 4.5. A corner is 6.36 cells away,
                        // which is band 6 at width 1.0 and band 4 at width 1.5; the modulo below
                        // wraps it into the palette, so with 3 colours band 4 uses palette[1].
                        band = static_cast<int>(std::hypot(c - 4.5, r - 4.5) / bandWidth);
                    } else if (style == Style::Diagonal) {
                        band = (r + c) / 2;
                    } else {
                        band = r / 2;
                    }
                    colour = rng.Chance(noise) ? rng.Below(colors) + 1 : palette[band % colors];
                    break;
                }
            }
            board[r][c] = colour;
        }
    }
    return board;
}

// Looking right and down is enough, since each adjacent pair is seen from its left or upper cell.
// The id > 0 test keeps two empty neighbours from counting as a move.
bool HasMove(const Board& board) {
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            const int id = board[r][c];
            if (id > 0 && ((c + 1 < kSize && board[r][c + 1] == id) ||
                           (r + 1 < kSize && board[r + 1][c] == id))) {
                return true;
            }
        }
    }
    return false;
}

// Every colour shows at least twice and some group can be tapped at once.
bool Playable(const Board& board, int colors) {
    // Index 0 collects the empty cells and is skipped by the check below, which starts at colour
    // 1.
    int counts[kSize + 1] = {};
    for (const auto& row : board) {
        for (int id : row) {
            ++counts[id];
        }
    }
    for (int k = 1; k <= colors; ++k) {
        if (counts[k] < 2) {
            return false;
        }
    }
    return HasMove(board);
}

// Matches outlines by name, so renaming a shape silently moves it to the general list. Gentle
// levels are decided first, whatever their outline. Mirrored stands twice in kAny and so comes up
// in 2 of 6 picks.
Style PickStyle(std::string_view shape, bool gentle, Rng& rng) {
    if (gentle) {
        return rng.Chance(0.5) ? Style::Clustered : Style::Mirrored;
    }
    if (shape == "stripes" || shape == "columns") {
        static constexpr Style kStriped[] = {Style::Rows, Style::Clustered, Style::Mirrored};
        return kStriped[rng.Below(3)];
    }
    if (shape == "ring" || shape == "disc" || shape == "smile") {
        static constexpr Style kRound[] = {Style::Bands, Style::Mirrored, Style::Quartered};
        return kRound[rng.Below(3)];
    }
    static constexpr Style kAny[] = {Style::Clustered, Style::Mirrored, Style::Mirrored,
                                     Style::Quartered, Style::Bands,    Style::Diagonal};
    return kAny[rng.Below(6)];
}

// Deals outlines from a shuffled deck (full boards twice as often), never the same twice in a
// row, so every table shows every figure.
class ShapeDeck {
  public:
    explicit ShapeDeck(Rng& rng) : _rng(rng) {}
    const Shape& Next() {
        if (_deck.empty()) {
            Refill();
        }
        const Shape* shape = _deck.back();
        _deck.pop_back();
        _last = shape;
        return *shape;
    }

  private:
    // Runs only when the deck is empty. The 16 outlines plus the second full board make 17 cards,
    // so the 27 levels that Sheet1 deals after its gentle ones go through one whole deck and 10
    // cards of the next.
    void Refill() {
        for (const Shape& shape : Shapes()) {
            _deck.push_back(&shape);
        }
        _deck.push_back(&Shapes().front());
        for (int i = static_cast<int>(_deck.size()) - 1; i > 0; --i) {
            std::swap(_deck[i], _deck[_rng.Below(i + 1)]);
        }
        if (_deck.back() == _last) {
            std::swap(_deck.back(), _deck.front());
        }
    }
    // Borrowed from Generate: shuffles and colours draw from the same stream.
    Rng& _rng;
    // Points into the static vector behind Shapes(), whose elements stay put for the whole run.
    std::vector<const Shape*> _deck;
    const Shape* _last = nullptr;
};

constexpr int kAttemptsPerStyle = 200;

struct TablePlan {
    const char* fileName;
    int id;
    std::vector<int> colors;  // per level
    int gentleLevels;         // opening levels: full boards, large groups
};

// Each step is a count and a value: {8, 3}, {12, 4}, {10, 5} gives levels 1 to 8 three colours, 9
// to 20 four and 21 to 30 five. The length of the result is the number of levels in the table.
std::vector<int> Ramp(std::initializer_list<std::pair<int, int>> steps) {
    std::vector<int> colors;
    for (auto [count, value] : steps) {
        colors.insert(colors.end(), static_cast<std::size_t>(count), value);
    }
    return colors;
}

// The loop repeats forever, so its colour wave also returns gently from its end to its start.
std::vector<int> LoopWave(int repeats) {
    static constexpr int kWave[] = {4, 4, 5, 5, 6, 5, 5, 6, 6, 5, 4, 4, 5, 5, 5, 6, 6, 6, 5, 5};
    std::vector<int> colors;
    for (int i = 0; i < repeats; ++i) {
        colors.insert(colors.end(), std::begin(kWave), std::end(kWave));
    }
    return colors;
}

GeneratedTable Generate(const TablePlan& plan, Rng& rng) {
    GeneratedTable table{plan.fileName, plan.id, {}};
    ShapeDeck deck(rng);
    for (std::size_t i = 0; i < plan.colors.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        const bool gentle = id <= plan.gentleLevels;
        const Shape& shape = gentle ? Shapes().front() : deck.Next();
        const Style style = PickStyle(shape.name, gentle, rng);
        const int colors = plan.colors[i];
        // 0.6 for gentle levels, otherwise 0.35, 0.45 or 0.55. A higher value makes larger groups.
        const double stick = gentle ? 0.6 : 0.35 + 0.1 * rng.Below(3);
        Board board{};
        // A pattern that keeps failing on this outline gives way to free clusters, which
        // always come out playable soon.
        Style painted = style;
        // Attempts 0 to 199 use the chosen style, later ones free clusters. A playable board is
        // the only way out, so a plan must leave room for two balls of each colour on the outline.
        for (int attempt = 0;; ++attempt) {
            if (attempt == kAttemptsPerStyle) {
                painted = Style::Clustered;
            }
            board = Paint(shape.mask, colors, painted, stick, rng);
            if (Playable(board, colors)) {
                break;
            }
        }
        // Records the style that was really painted, which may differ from the one picked.
        table.levels.push_back({id, colors, std::string(shape.name), StyleName(painted), board});
    }
    return table;
}

}  // namespace

std::vector<GeneratedTable> GenerateTables(std::uint32_t seed) {
    const TablePlan plans[] = {
        {"Sheet1.json", 1, Ramp({{8, 3}, {12, 4}, {10, 5}}), 3},
        {"Sheet2.json", 2, Ramp({{8, 4}, {14, 5}, {8, 6}}), 1},
        {"Sheet3.json", 3, LoopWave(3), 0},
    };
    std::vector<GeneratedTable> tables;
    for (const TablePlan& plan : plans) {
        // Each table has its own stream, offset by its id, so changing the plan of one leaves the
        // boards of the others as they were.
        Rng rng(seed + static_cast<std::uint32_t>(plan.id) * 7919u);
        tables.push_back(Generate(plan, rng));
    }
    return tables;
}

// Doubled braces are fmt's escape for a literal one. Commas depend on the position, as JSON allows
// none after the last element. Shape and style names are not written.
std::string ToJsonText(const GeneratedTable& table) {
    std::string text = fmt::format("{{\n  \"id\": {},\n  \"configs\": [\n", table.id);
    for (std::size_t i = 0; i < table.levels.size(); ++i) {
        const GeneratedLevel& level = table.levels[i];
        text +=
            fmt::format("    {{\n      \"id\": {},\n      \"colors\": {},\n      \"stage\": [\n",
                        level.id, level.colors);
        for (int r = 0; r < kSize; ++r) {
            text += "        \"";
            for (int c = 0; c < kSize; ++c) {
                text += fmt::format("{}{}", c == 0 ? "" : ",", level.cells[r][c]);
            }
            text += r + 1 < kSize ? "\",\n" : "\"\n";
        }
        text += i + 1 < table.levels.size() ? "      ]\n    },\n" : "      ]\n    }\n";
    }
    text += "  ]\n}\n";
    return text;
}

}  // namespace bb::levelgen
