// A seeded full board played with a fixed list of taps always ends in the same board, and
// after every tap the board equals a plain reference model of the rules.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>

#include "board_fakes.h"
#include "framework/core/event_bus.h"
#include "platform/log/log.h"
#include "platform/loop/drivers.h"

namespace bb {
namespace {

// A small generator of our own, so that the fixture does not depend on the standard
// library's distributions.
class Lcg {
  public:
    explicit Lcg(std::uint64_t seed) : _state(seed) {}
    int Next(int bound) {
        // Unsigned overflow wraps modulo 2^64 by definition, so the sequence is the same on every
        // platform.
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the upper 31 bits, because the low bits of such a generator repeat after short
        // periods. The result lies in 0..bound-1, and bound must be above 0.
        return static_cast<int>((_state >> 33) % static_cast<std::uint64_t>(bound));
    }

  private:
    std::uint64_t _state;
};

using Board = std::array<std::array<int, 10>, 10>;  // [y][x]

// The rules written as plainly as possible: flood fill, gravity, close empty columns.
bool ReferenceTap(Board& b, int tx, int ty) {
    const int colour = b[ty][tx];
    if (colour == 0)
        return false;
    std::array<std::array<bool, 10>, 10> seen{};
    std::deque<std::pair<int, int>> open{{tx, ty}};
    std::vector<std::pair<int, int>> group;
    seen[ty][tx] = true;
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop_front();
        group.push_back({x, y});
        const int dx[] = {-1, 0, 1, 0};
        const int dy[] = {0, -1, 0, 1};
        for (int d = 0; d < 4; ++d) {
            const int nx = x + dx[d];
            const int ny = y + dy[d];
            // The range tests come first so that short-circuiting keeps the array accesses in
            // bounds.
            if (nx < 0 || nx > 9 || ny < 0 || ny > 9 || seen[ny][nx] || b[ny][nx] != colour) {
                continue;
            }
            // Marked when queued, not when taken out; otherwise a ball reached from two sides
            // would be counted twice in the group.
            seen[ny][nx] = true;
            open.push_back({nx, ny});
        }
    }
    // A lone ball leaves the board untouched, and the caller does not count it as a merge.
    if (group.size() < 2)
        return false;
    for (auto [x, y] : group)
        b[y][x] = 0;
    std::vector<std::vector<int>> columns;
    for (int x = 0; x < 10; ++x) {
        std::vector<int> column;  // bottom up
        for (int y = 9; y >= 0; --y) {
            if (b[y][x] != 0)
                column.push_back(b[y][x]);
        }
        // Skipping empty columns closes the gaps: if only columns 0 and 2 hold balls, column 2 is
        // written back at x = 1.
        if (!column.empty())
            columns.push_back(column);
    }
    b = Board{};
    for (std::size_t x = 0; x < columns.size(); ++x) {
        for (std::size_t k = 0; k < columns[x].size(); ++k)
            b[9 - k][x] = columns[x][k];
    }
    return true;
}

Board Snapshot(Grid& grid) {
    Board b{};
    for (const TileData& cell : grid.Tiles())
        b[cell.y][cell.x] = cell.id;
    return b;
}

std::uint64_t Hash(const Board& b) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const auto& row : b) {
        for (int id : row) {
            // Mixes in one whole id per step. The result depends on the order, so the same balls
            // in other cells normally hash differently.
            h ^= static_cast<std::uint64_t>(id);
            h *= 1099511628211ull;
        }
    }
    return h;
}

struct PlayResult {
    std::uint64_t hash = 0;
    int merges = 0;
    bool matchedReference = true;
};

PlayResult Play(std::uint64_t seed) {
    // One generator supplies first the 100 ids and then x and y of each tap, so adding or
    // reordering a draw changes the whole game.
    Lcg random(seed);
    std::vector<std::vector<int>> table(10, std::vector<int>(10));
    for (auto& row : table) {
        for (int& id : row)
            id = 1 + random.Next(5);
    }
    Grid grid;
    grid.Init(nullptr, nullptr, {});
    int finished = 0;
    grid.OnFinishLevel = [&finished] { ++finished; };
    HeadlessDriver driver;
    grid.InitTiles(table, {});
    // Waits out the level entry: (0.68 s + 0.1 s) * 60 = 46.8, so 47 frames.
    driver.RunFrames(47);

    Board reference = Snapshot(grid);
    PlayResult result;
    for (int tap = 0; tap < 120 && finished == 0; ++tap) {
        const int x = random.Next(10);
        const int y = random.Next(10);
        // A busy grid ignores taps while the reference would still apply them, and the two boards
        // would part.
        EXPECT_TRUE(grid.EnableClick());
        GEvent::Send(Events::OnClickTile, grid.Find(x, y));
        if (ReferenceTap(reference, x, y))
            ++result.merges;
        // Runs until the merge has settled, for at most 600 frames (10 s at 1/60 s). A finished
        // level does not reopen taps, so it ends the wait too. After a tap that merges nothing, no
        // frame is run.
        for (int frame = 0; frame < 600 && !grid.EnableClick() && finished == 0; ++frame) {
            driver.RunFrames(1);
        }
        if (Snapshot(grid) != reference)
            result.matchedReference = false;
    }
    result.hash = Hash(Snapshot(grid));
    return result;
}

TEST(BoardDeterminism, SeededBoardAndFixedTapsEndInTheSameBoard) {
    log::SetConsoleEnabled(false);
    const PlayResult first = Play(20261223);
    const PlayResult second = Play(20261223);
    EXPECT_TRUE(first.matchedReference);
    EXPECT_GE(first.merges, 10);  // the fixture really plays
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.merges, second.merges);
    // Another seed must give another board, which shows that the hash really depends on the game
    // played.
    EXPECT_NE(Play(7).hash, first.hash);
}

}  // namespace
}  // namespace bb
