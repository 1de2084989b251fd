/*
 * Replaces the SDK's wall clock, for this object's lifetime, with the machine's start time plus
 * the loop's elapsed real time.
 */
#include "app/automation/frame_wall_clock.h"

#include <cmath>

#include "platform/loop/clock.h"
#include "sdk/bridge/sdk_time.h"

namespace bb::automation {

FrameWallClock::FrameWallClock()
    : _startUnixMs(sdk_time::NowUnixMilliseconds()), _startRealTime(Clock::Instance().RealTime()) {
    // Both start values are captured by copy, so the installed function holds no pointer to this
    // object.
    sdk_time::SetClockForTests([start = _startUnixMs, real = _startRealTime] {
        const double elapsedMs = (Clock::Instance().RealTime() - real) * 1000.0;
        return start + static_cast<std::int64_t>(std::llround(elapsedMs));
    });
}

FrameWallClock::~FrameWallClock() {
    sdk_time::SetClockForTests(nullptr);
}

}  // namespace bb::automation
