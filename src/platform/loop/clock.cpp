#include "platform/loop/clock.h"

#include <algorithm>
#include <cmath>

namespace bb {

Clock& Clock::Instance() {
    // Never destroyed: objects torn down at exit may still ask for the time.
    static Clock* clock = new Clock();
    return *clock;
}

void Clock::SetTimeScale(float scale) {
    _timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}

void Clock::SetTargetFrameRate(int fps) {
    _targetFrameRate = fps > 0 ? std::min(fps, 240) : 60;
}

void Clock::BeginFrame(double frameDelta) {
    const double raw = (std::isfinite(frameDelta) && frameDelta > 0) ? frameDelta : 0.0;
    _realTime += raw;
    _unscaledDelta = std::min(raw, kMaxFrameDelta);
    _scaledDelta = _unscaledDelta * static_cast<double>(_timeScale);
    _time += _scaledDelta;
    ++_frameCount;
}

}  // namespace bb
