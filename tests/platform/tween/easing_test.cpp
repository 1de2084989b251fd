/*
 * Compares the easing curves with tabulated values at nine inner points and checks the ends, the
 * overshoot of OutBack and inputs outside 0 to 1. The curves are plain functions of progress, so
 * no frame loop or clock is involved.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <array>

namespace bb {
namespace {

struct EaseTable {
    Ease ease;
    std::array<float, 9> atTenths;  // e(0.1) ... e(0.9)
};

TEST(Easing, MatchesReferenceValues) {
    const EaseTable tables[] = {
        {Ease::Linear, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}},
        {Ease::OutQuad, {0.19f, 0.36f, 0.51f, 0.64f, 0.75f, 0.84f, 0.91f, 0.96f, 0.99f}},
        {Ease::OutBack,
         {0.408828f, 0.705802f, 0.907132f, 1.029027f, 1.087698f, 1.099352f, 1.080200f, 1.046451f,
          1.014314f}},
        {Ease::OutBounce,
         {0.075625f, 0.3025f, 0.680625f, 0.91f, 0.765625f, 0.7725f, 0.930625f, 0.94f, 0.988125f}},
    };
    for (const EaseTable& t : tables) {
        EXPECT_FLOAT_EQ(EaseValue(t.ease, 0.0f), 0.0f) << int(t.ease);
        EXPECT_FLOAT_EQ(EaseValue(t.ease, 1.0f), 1.0f) << int(t.ease);
        for (int i = 0; i < 9; ++i) {
            // Entry i belongs to x = (i + 1) / 10, so index 0 is 0.1 and index 8 is 0.9; the ends
            // are checked apart.
            EXPECT_NEAR(EaseValue(t.ease, (i + 1) / 10.0f), t.atTenths[i], 2e-6)
                << "ease " << int(t.ease) << " at x = 0." << i + 1;
        }
    }
}

TEST(Easing, OutBackPeaksNearPointFiftyEight) {
    float best = 0;
    float bestX = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float x = i / 1000.0f;
        // The strict comparison keeps the first of equal maxima. The curve passes 1 and comes
        // back, so the result itself must not be clamped to 1.
        if (EaseValue(Ease::OutBack, x) > best) {
            best = EaseValue(Ease::OutBack, x);
            bestX = x;
        }
    }
    EXPECT_NEAR(best, 1.100004f, 1e-5);
    EXPECT_NEAR(bestX, 0.58f, 0.01f);
}

TEST(Easing, ClampsOutsideTheUnitRange) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::OutBounce}) {
        // It is the input that is clamped: -0.5 acts as 0 and 1.5 acts as 1.
        EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(e, 1.5f), 1.0f);
    }
}

}  // namespace
}  // namespace bb
