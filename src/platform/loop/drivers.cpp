/*
 * Steps the shared FrameLoop by a fixed 1/60 s or by measured time. HeadlessDriver watches Clock's
 * game time and stops at a frame budget. RealtimeDriver::Run repeats Frame, which ticks, steps and
 * leaves its start and budget behind, from which Run works out the sleep.
 */
#include "platform/loop/drivers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"

namespace bb {

namespace {

// Summed frame steps can end a rounding error short of the goal, which would cost one frame more.
constexpr double kTimeTolerance = 1e-9;

}  // namespace

RealtimeDriver::Timing RealtimeDriver::SystemTiming() {
    return {
        [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        },
        [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
    };
}

void HeadlessDriver::RunFrames(std::int64_t n) {
    FrameLoop& loop = FrameLoop::Instance();
    for (std::int64_t i = 0; i < n; ++i) {
        loop.Step(kFrameStep);
    }
}

std::int64_t HeadlessDriver::RunSeconds(double seconds) {
    // Written as a negation so that NaN also runs nothing.
    if (!(seconds > 0)) {
        return 0;
    }
    Clock& clock = Clock::Instance();
    if (clock.TimeScale() <= 0) {
        // The 1e-6 keeps a quotient a hair above a whole number from rounding up: 0.5 s stays 30
        // frames.
        const auto frames = static_cast<std::int64_t>(std::ceil(seconds / kFrameStep - 1e-6));
        log::Warning("Time scale is 0: running {} frames for {} s", frames, seconds);
        RunFrames(frames);
        return frames;
    }
    FrameLoop& loop = FrameLoop::Instance();
    const double start = clock.Time();
    // Fixed from the scale at the start, so a frame that slows the clock later cannot stretch the
    // run past it.
    const std::int64_t budget = FrameBudget(seconds);
    std::int64_t frames = 0;
    // Stops early if a frame sets the time scale to 0, since game time could not pass.
    while (clock.Time() - start < seconds - kTimeTolerance && clock.TimeScale() > 0) {
        if (frames >= budget) {
            log::Warning("Time scale {} is too slow: stopped after {} frames for {} s",
                         clock.TimeScale(), frames, seconds);
            break;
        }
        loop.Step(kFrameStep);
        ++frames;
    }
    return frames;
}

std::int64_t HeadlessDriver::FrameBudget(double seconds) {
    if (!(seconds > 0))
        return 0;
    const double scale = Clock::Instance().TimeScale();
    // At scale 2 a frame covers 1/30 s, so 1 s gives 30 frames, plus one spare for rounding: 31.
    const double perFrame =
        kFrameStep * (scale > 0 ? std::max<double>(scale, Clock::kMinTimeScale) : 1.0);
    const double frames = std::ceil(seconds / perFrame - 1e-6) + 1;
    // Casting a double beyond the integer's range is undefined, so huge or infinite counts are
    // capped first.
    return frames >= 9.0e18 ? std::numeric_limits<std::int64_t>::max()
                            : static_cast<std::int64_t>(frames);
}

RealtimeDriver::RealtimeDriver(TickCallback tick)
    : RealtimeDriver(std::move(tick), SystemTiming()) {}

RealtimeDriver::RealtimeDriver(TickCallback tick, Timing timing)
    : _tick(std::move(tick)), _timing(std::move(timing)) {}

std::int64_t RealtimeDriver::Run() {
    while (Frame()) {
        const double spent = _timing.now() - _lastStart;
        // A still screen: every wake-up costs the process a trip through the kernel, so two
        // frames share one.
        if (_stillFor >= kStillFramesBeforePairs && _timing.sleepUnlessWoken) {
            // With a budget of 16.7 ms and 4 ms spent, this sleeps up to 29.3 ms, or 12.7 ms when
            // woken.
            const bool slept = _timing.sleepUnlessWoken(std::max(2 * _lastBudget - spent, 0.0),
                                                        std::max(_lastBudget - spent, 0.0));
            // Woken early, the next frame is an ordinary one and takes the whole measured time.
            if (!slept)
                continue;
            _halfNext = true;
            if (!Frame())
                break;
            continue;  // the second frame is due now: it runs without a sleep
        }
        if (spent < _lastBudget) {
            _timing.sleep(_lastBudget - spent);
        }
    }
    return _frames;
}

bool RealtimeDriver::Frame() {
    FrameLoop& loop = FrameLoop::Instance();
    const double start = _timing.now();
    // The budget follows the device setting the game makes at start-up.
    const double budget = 1.0 / Clock::Instance().TargetFrameRate();
    double measured = start - _previousStart;
    // The first of two frames that share a wake-up takes half the time since the previous
    // one; the second, run right after, the rest.
    if (_halfNext && _frames > 0) {
        // If 34 ms have passed, this frame takes 17 and moves the previous start on by 17. The
        // second then measures the other 17 plus whatever the first one cost, so no time is lost.
        measured /= 2;
        _previousStart += measured;
    } else {
        _previousStart = start;
    }
    _halfNext = false;
    // The first frame has no earlier start to measure from, so it gets one budget.
    const double delta = _frames == 0 ? budget : std::clamp(measured, 0.0, Clock::kMaxFrameDelta);
    // The defaults keep running, draw and are not still, so a tick that throws is logged and its
    // frame still steps.
    TickControl control;
    try {
        control = _tick();
    } catch (const std::exception& e) {
        log::Error("Frame tick failed: {}", e.what());
    } catch (...) {
        log::Error("Frame tick failed with an unknown exception");
    }
    if (!control.keepRunning) {
        // An earlier frame may have switched rendering off; it is restored for whoever steps the
        // loop next.
        loop.SetRenderEnabled(true);
        return false;
    }
    _stillFor = control.still ? _stillFor + 1 : 0;
    loop.SetRenderEnabled(control.needsDraw);
    loop.Step(delta);
    ++_frames;
    _lastStart = start;
    _lastBudget = budget;
    return true;
}

}  // namespace bb
