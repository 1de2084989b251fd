#pragma once
// Easing curves, x in [0, 1] (values outside are clamped). e(0) = 0 and e(1) = 1 for all.
namespace bb {

enum class Ease { Linear, OutQuad, OutBack, OutBounce };

float EaseValue(Ease ease, float x);

}  // namespace bb
