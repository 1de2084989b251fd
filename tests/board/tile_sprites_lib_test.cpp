#include "board/tile_sprites_lib.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log/log.h"
#include "platform/random/random.h"

namespace bb {
namespace {

using Lib = BasicTileSpritesLib<int>;

Lib MakeLib(int count) {
    std::vector<int> sprites;
    for (int i = 0; i < count; ++i)
        sprites.push_back(100 + i);
    Lib lib(sprites);
    lib.Init();
    return lib;
}

TEST(TileSpritesLib, FirstPassInConfiguredOrderThenShuffled) {
    random::Seed(42);
    Lib lib = MakeLib(6);
    EXPECT_EQ(lib.GetSprites(2), (std::vector<int>{100, 101}));
    EXPECT_EQ(lib.GetSprites(2), (std::vector<int>{102, 103}));
    EXPECT_EQ(lib.GetSprites(2), (std::vector<int>{104, 105}));
    // The fourth level starts a new pass, in the freshly shuffled order.
    const std::vector<int> fourth = lib.GetSprites(2);
    const std::vector<int>& orders = lib.Orders();
    EXPECT_EQ(fourth, (std::vector<int>{100 + orders[0], 100 + orders[1]}));
    std::vector<int> sorted = orders;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(TileSpritesLib, ShuffleLeavesTheLastTwoToEarlierDraws) {
    // With two sprites no position has three left from it: the order never changes.
    Lib two = MakeLib(2);
    for (int i = 0; i < 20; ++i)
        two.Shuffle();
    EXPECT_EQ(two.Orders(), (std::vector<int>{0, 1}));
    // Over many shuffles of three, every sprite reaches the front and the results stay
    // permutations.
    random::Seed(1);
    Lib three = MakeLib(3);
    std::vector<int> frontSeen(3, 0);
    for (int i = 0; i < 200; ++i) {
        three.Shuffle();
        std::vector<int> sorted = three.Orders();
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2}));
        ++frontSeen[static_cast<unsigned>(three.Orders()[0])];
    }
    for (int seen : frontSeen)
        EXPECT_GT(seen, 30);
}

TEST(TileSpritesLib, SetsAreDistinctAcrossAPassBoundary) {
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        SCOPED_TRACE(seed);
        random::Seed(seed);
        Lib lib = MakeLib(4);
        EXPECT_EQ(lib.GetSprites(3), (std::vector<int>{100, 101, 102}));
        // 103 ends the first pass; the next pass may hand 103 out again, which is skipped.
        std::vector<int> next = lib.GetSprites(3);
        ASSERT_EQ(next.size(), 3u);
        EXPECT_EQ(next[0], 103);
        std::sort(next.begin(), next.end());
        EXPECT_EQ(std::adjacent_find(next.begin(), next.end()), next.end());
    }
}

TEST(TileSpritesLib, ImpossibleRequestsEndWithALogLine) {
    struct Case {
        const char* name;
        std::vector<int> sprites;
        int count;
        std::size_t expected;
    };
    const Case cases[] = {
        {"more than configured", {1, 2, 3}, 5, 3},
        {"empty library", {}, 2, 0},
        {"duplicate entries", {7, 7, 7}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lib lib(c.sprites);
        lib.Init();
        log::Capture capture;
        EXPECT_EQ(lib.GetSprites(c.count).size(), c.expected);
        EXPECT_EQ(capture.Count(), 1u);
    }
    Lib empty;
    EXPECT_EQ(empty.GetNextSprite(), 0);
}

}  // namespace
}  // namespace bb
