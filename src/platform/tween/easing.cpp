/*
 * Maps progress to an eased value by clamping it and applying the chosen curve's polynomial.
 */
#include "platform/tween/easing.h"

#include <algorithm>

namespace bb {

namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kBounce = 7.5625f;
constexpr float kBounceSpan = 2.75f;

// Four copies of one parabola, shifted sideways and raised so that neighbours meet at 1: at x = 2
// / 2.75 the second gives 0.25 + 0.75.
float OutBounce(float x) {
    if (x < 1.0f / kBounceSpan) {
        return kBounce * x * x;
    }
    if (x < 2.0f / kBounceSpan) {
        x -= 1.5f / kBounceSpan;
        return kBounce * x * x + 0.75f;
    }
    if (x < 2.5f / kBounceSpan) {
        x -= 2.25f / kBounceSpan;
        return kBounce * x * x + 0.9375f;
    }
    x -= 2.625f / kBounceSpan;
    return kBounce * x * x + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return x;
        case Ease::OutQuad:
            return 1.0f - (1.0f - x) * (1.0f - x);
        case Ease::OutBack: {
            const float u = x - 1.0f;
            // Rises above 1 before settling there; at x = 0, u is -1 and the terms cancel to 0.
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case Ease::OutBounce:
            return OutBounce(x);
    }
    return x;
}

}  // namespace bb
