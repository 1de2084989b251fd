#pragma once
// Drivers step the frame loop: a fixed-step headless one for tests and automation, and a
// real-time one that paces frames to 60 per second for the windowed game.
#include <cstdint>
#include <functional>

namespace bb {

inline constexpr double kFrameStep = 1.0 / 60.0;

class HeadlessDriver {
  public:
    // Runs n frames of kFrameStep.
    void RunFrames(std::int64_t n);
    // Runs frames until `seconds` of scaled game time have passed (1e-9 s tolerance); returns
    // the number of frames run. With time scale 0 no game time can pass: it then runs the
    // frames that many real seconds take and logs a warning. Never more than FrameBudget.
    std::int64_t RunSeconds(double seconds);
    // The most frames `seconds` of game time may take: at the current time scale, but never
    // slower than Clock::kMinTimeScale (so a tiny scale cannot make a wait endless); at scale
    // 0, the frames of that many real seconds.
    static std::int64_t FrameBudget(double seconds);
};

struct TickControl {
    bool keepRunning = true;
    bool needsDraw = true;  // false skips the Render phase of this frame
    // Nothing was shown and nothing came in since the frame before (a still screen).
    bool still = false;
};

class RealtimeDriver {
  public:
    // Called before every frame (pump window events there); says whether to go on and
    // whether this frame needs drawing.
    using TickCallback = std::function<TickControl()>;
    // Seam for tests: a monotonic clock in seconds and a sleep in seconds.
    struct Timing {
        std::function<double()> now;
        std::function<void(double)> sleep;
        // Optional: sleeps `seconds`, unless something the next frame must handle comes in
        // (input on the display): then it sleeps only `atLeast` seconds and answers false.
        std::function<bool(double seconds, double atLeast)> sleepUnlessWoken;
    };

    explicit RealtimeDriver(TickCallback tick);
    RealtimeDriver(TickCallback tick, Timing timing);
    // The steady clock and a plain sleep.
    static Timing SystemTiming();

    // Loops until the callback says stop; returns the number of frames run. Each frame gets
    // the measured time since the previous one (capped at Clock::kMaxFrameDelta; one budget
    // for the first), then the driver sleeps out the rest of its budget: 1 / the clock's
    // target frame rate (60 unless the game set another).
    // While the screen has been still for kStillFramesBeforePairs frames, and the timing can
    // be woken (sleepUnlessWoken), the loop wakes once for two frames: it sleeps out two
    // budgets and runs both frames back to back, each with half the time measured, so the
    // frames still come 60 a second and game time stays the real time. Input during that
    // sleep wakes it after the first budget, as every frame.
    std::int64_t Run();
    static constexpr int kStillFramesBeforePairs = 30;
    // One frame of Run() without the sleep: the tick, then the step by the measured time.
    // False, and no step, once the tick says stop. For loops paced by someone else (the
    // browser's animation frames).
    bool Frame();
    std::int64_t FramesRun() const { return _frames; }

  private:
    TickCallback _tick;
    Timing _timing;
    std::int64_t _frames = 0;
    int _stillFor = 0;       // frames in a row the tick said still
    bool _halfNext = false;  // the next frame takes half the time measured
    double _previousStart = 0;
    double _lastStart = 0;
    double _lastBudget = kFrameStep;
};

// Runs `driver` the platform's way and calls `onEnd` with the frames run once its tick says
// stop. On the desktop that is Run() right here, so onEnd has been called when this returns.
// In the browser this returns at once and the page's animation frames call Frame(), one each;
// the driver and everything its tick uses must then outlive the loop (until onEnd).
void StartRealtimeLoop(RealtimeDriver& driver, std::function<void(std::int64_t frames)> onEnd);

}  // namespace bb
