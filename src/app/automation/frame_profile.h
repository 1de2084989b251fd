#pragma once
// Per-frame CPU cost of the running game, for figures: frames of the fixed step timed one by
// one on the main thread's CPU clock.
#include <cstdint>

namespace bb {
class SceneDrawer;
}

namespace bb::automation {

struct FrameProfile {
    std::int64_t frames = 0;
    double medianMs = 0;
    double p90Ms = 0;
    double maxMs = 0;
    std::int64_t maxFrame = 0;  // the clock's frame number of the costliest frame
};

// Runs n frames. With a drawer, each frame is also drawn by the software renderer at the
// screen's size and the drawing counts towards the frame (what a window pays for a frame in
// which something changed).
FrameProfile ProfileFrames(std::int64_t n, SceneDrawer* drawer);

}  // namespace bb::automation
