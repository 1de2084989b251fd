#pragma once
// Per-frame cost of the running game, for figures: frames of the fixed step timed one by one,
// in CPU time of the whole process (drawing may use worker threads) and in wall time.
#include <cstdint>

namespace bb {
class SceneDrawer;
}

namespace bb::automation {

struct FrameCosts {
    double medianMs = 0;
    double p90Ms = 0;
    double maxMs = 0;
    std::int64_t maxFrame = 0;  // the clock's frame number of the costliest frame
};

struct FrameProfile {
    std::int64_t frames = 0;
    FrameCosts cpu;
    FrameCosts wall;
};

// Runs n frames. With a drawer, each frame is also drawn by the software renderer at the
// screen's size and the drawing counts towards the frame (what a window pays for a frame in
// which something changed).
FrameProfile ProfileFrames(std::int64_t n, SceneDrawer* drawer);

}  // namespace bb::automation
