// The one generator's ranges: integers half-open, floats closed, and a seed that repeats.
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace bb {
namespace {

struct IntRange {
    int min, max;
    int draws;
};

void PrintTo(const IntRange& c, std::ostream* os) {
    *os << "[" << c.min << ", " << c.max << ")";
}

class IntRanges : public ::testing::TestWithParam<IntRange> {};

// Over many draws the lowest value and the one below the end both come, the end never does.
TEST_P(IntRanges, ReachBothEndsOfTheHalfOpenRange) {
    const IntRange c = GetParam();
    random::Seed(20240611);
    int lowest = INT_MAX, highest = INT_MIN;
    for (int i = 0; i < c.draws; ++i) {
        const int v = random::Range(c.min, c.max);
        ASSERT_GE(v, c.min);
        ASSERT_LT(v, c.max);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, c.min);
    EXPECT_EQ(highest, c.max - 1);
}

// Each value of a range of n has a 1/n chance a draw; the draw counts make missing an end
// improbable for any seed (below 1e-9).
INSTANTIATE_TEST_SUITE_P(Ranges, IntRanges,
                         ::testing::Values(IntRange{0, 2, 100}, IntRange{-3, 3, 200},
                                           IntRange{1, 7, 200}, IntRange{4000, 8000, 150000},
                                           IntRange{INT_MIN, INT_MIN + 3, 200},
                                           IntRange{INT_MAX - 3, INT_MAX, 200}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(RandomRange, SingleValueAndEmptyRangesGiveTheMinimum) {
    random::Seed(1);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(random::Range(5, 6), 5);
        EXPECT_EQ(random::Range(5, 5), 5);
        EXPECT_EQ(random::Range(9, 2), 9);
        EXPECT_EQ(random::Range(2.5f, 2.5f), 2.5f);
        EXPECT_EQ(random::Range(3.0, 1.0), 3.0);
    }
}

TEST(RandomRange, FloatsStayInsideTheClosedRange) {
    random::Seed(2);
    for (int i = 0; i < 10000; ++i) {
        const float f = random::Range(-1.5f, 2.0f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 2.0f);
        const double d = random::Range(0.0, 1e-3);
        EXPECT_GE(d, 0.0);
        EXPECT_LE(d, 1e-3);
    }
}

TEST(RandomRange, TheSameSeedGivesTheSameDraws) {
    const auto draws = [](std::uint64_t seed) {
        random::Seed(seed);
        std::vector<double> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(random::Range(0, 1000));
            out.push_back(random::Range(0.0, 1.0));
        }
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

}  // namespace
}  // namespace bb
