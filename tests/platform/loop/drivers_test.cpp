#include "platform/loop/drivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"

namespace bb {
namespace {

TEST(HeadlessDriver, RunsFixedSteps) {
    HeadlessDriver driver;
    driver.RunFrames(30);
    // An exact count relies on the clock being at zero when the test starts. Thirty steps of 1/60
    // s make 0.5 s.
    EXPECT_EQ(Clock::Instance().FrameCount(), 30);
    EXPECT_NEAR(Clock::Instance().Time(), 0.5, 1e-12);
}

struct SecondsCase {
    double seconds;
    float timeScale;
    std::int64_t frames;
};

// At scale 0.5 a step adds only 1/120 s of game time, so 0.5 s takes 60 frames. A part step is
// rounded up: 0.51 s is 30.6 steps and runs 31. Zero and negative lengths run none.
TEST(HeadlessDriver, RunSecondsCountsScaledGameTime) {
    for (const SecondsCase& c :
         {SecondsCase{0.5, 1.0f, 30}, SecondsCase{1.0, 1.0f, 60}, SecondsCase{0.5, 0.5f, 60},
          SecondsCase{0.51, 1.0f, 31}, SecondsCase{0.0, 1.0f, 0}, SecondsCase{-1.0, 1.0f, 0}}) {
        Clock::Instance().SetTimeScale(c.timeScale);
        EXPECT_EQ(HeadlessDriver().RunSeconds(c.seconds), c.frames)
            << c.seconds << " s at scale " << c.timeScale;
    }
}

TEST(HeadlessDriver, RunSecondsWithFrozenTimeRunsRealSecondsAndWarns) {
    log::Capture capture;
    // Game time stands still at scale 0, so waiting for it would never end; the driver counts
    // unscaled steps instead, 30 for 0.5 s.
    Clock::Instance().SetTimeScale(0.0f);
    EXPECT_EQ(HeadlessDriver().RunSeconds(0.5), 30);
    EXPECT_EQ(capture.Count(), 1u);
}

// A scripted monotonic clock: each tick "works" for a given time, sleeps are recorded.
struct FakeTiming {
    double now = 100.0;
    std::vector<double> sleeps;
    // The returned functions hold a pointer to this object, so it must outlive the driver and must
    // not be moved.
    RealtimeDriver::Timing Get() {
        return {[this] { return now; },
                [this](double s) {
                    sleeps.push_back(s);
                    // Sleeping moves the clock on, so the pause becomes part of the next measured
                    // frame time.
                    now += s;
                }};
    }
};

TEST(RealtimeDriver, MeasuresCapsAndPacesFrames) {
    FakeTiming timing;
    // A frame's delta reflects the work of the tick before it: 5 ms shows up, with its sleep, in
    // the second delta, 30 ms in the third and 2 s in the fourth. Only the 0.005 and 0.0 entries
    // fit within 1/60 s, which gives two sleeps.
    const std::vector<double> work = {0.005, 0.030, 2.0, 0.0};
    std::vector<double> deltas;
    FrameLoop::Instance().AddPhaseHook(
        Phase::Update, [&] { deltas.push_back(Clock::Instance().UnscaledDeltaTime()); });
    std::size_t tick = 0;
    RealtimeDriver driver(
        [&] {
            if (tick == work.size()) {
                return TickControl{false, false};
            }
            timing.now += work[tick++];
            return TickControl{true, true};
        },
        timing.Get());
    EXPECT_EQ(driver.Run(), 4);
    ASSERT_EQ(deltas.size(), 4u);
    EXPECT_NEAR(deltas[0], kFrameStep, 1e-6);  // first frame: nominal
    EXPECT_NEAR(deltas[1], kFrameStep, 1e-6);  // 5 ms of work, then slept to 1/60
    EXPECT_NEAR(deltas[2], 0.030, 1e-6);       // over budget: measured
    EXPECT_NEAR(deltas[3], 1.0 / 3.0, 1e-6);   // a stall is capped
    // Sleeps fill the budget only when there is time left.
    ASSERT_EQ(timing.sleeps.size(), 2u);
    EXPECT_NEAR(timing.sleeps[0], kFrameStep - 0.005, 1e-9);
    EXPECT_NEAR(timing.sleeps[1], kFrameStep, 1e-9);
}

TEST(RealtimeDriver, PacesToTheTargetFrameRate) {
    struct Case {
        int fps;
        double budget;
    };
    // Rates of 0 and below fall back to 60, and 100000 is held to 240. Even that smallest budget,
    // about 4.17 ms, exceeds the 2 ms of work, so each frame has a sleep to measure.
    for (const Case c : {Case{30, 1.0 / 30}, Case{120, 1.0 / 120}, Case{0, 1.0 / 60},
                         Case{-5, 1.0 / 60}, Case{100000, 1.0 / 240}}) {
        Clock::Instance().SetTargetFrameRate(c.fps);
        FakeTiming timing;
        int ticks = 0;
        RealtimeDriver driver(
            [&] {
                timing.now += 0.002;
                return TickControl{++ticks <= 2, true};
            },
            timing.Get());
        driver.Run();
        // 2 ms of work a frame, then asleep for the rest of the frame's budget.
        ASSERT_EQ(timing.sleeps.size(), 2u) << c.fps;
        EXPECT_NEAR(timing.sleeps[0], c.budget - 0.002, 1e-9) << c.fps;
        EXPECT_NEAR(timing.sleeps[1], c.budget - 0.002, 1e-9) << c.fps;
    }
    Clock::Instance().SetTargetFrameRate(60);
}

TEST(RealtimeDriver, SkipsRenderWhenNothingNeedsDrawing) {
    FakeTiming timing;
    int renders = 0;
    int updates = 0;
    FrameLoop::Instance().AddPhaseHook(Phase::Render, [&] { ++renders; });
    FrameLoop::Instance().AddPhaseHook(Phase::Update, [&] { ++updates; });
    int tick = 0;
    RealtimeDriver driver(
        [&] {
            ++tick;
            // Drawing is asked for on ticks 3 and 6 only, which gives two renders in six updates;
            // tick 7 ends the run.
            return TickControl{tick <= 6, tick % 3 == 0};
        },
        timing.Get());
    EXPECT_EQ(driver.Run(), 6);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(renders, 2);
    // The loop's render switch has to be on after the run, or frames stepped directly later would
    // not draw.
    EXPECT_TRUE(FrameLoop::Instance().RenderEnabled());
}

// FakeTiming whose longer sleep is either slept whole or woken after its first budget.
struct WakeableTiming : FakeTiming {
    bool woken = false;
    std::vector<double> longSleeps;
    RealtimeDriver::Timing Get() {
        RealtimeDriver::Timing t = FakeTiming::Get();
        t.sleepUnlessWoken = [this](double seconds, double atLeast) {
            longSleeps.push_back(seconds);
            now += woken ? atLeast : seconds;
            return !woken;
        };
        return t;
    }
};

struct StillRun {
    std::vector<double> starts, deltas;  // each frame's clock reading and delta
    std::int64_t frames = 0;
};

// `frames` frames of 1 ms of work each; the tick says still except in the frames listed.
StillRun RunStill(WakeableTiming& timing, int frames, std::vector<int> moving = {}) {
    StillRun run;
    const int hook = FrameLoop::Instance().AddPhaseHook(Phase::Update, [&] {
        run.starts.push_back(timing.now);
        run.deltas.push_back(Clock::Instance().UnscaledDeltaTime());
    });
    int tick = 0;
    RealtimeDriver driver(
        [&] {
            ++tick;
            timing.now += 0.001;
            const bool still = std::find(moving.begin(), moving.end(), tick) == moving.end();
            return TickControl{tick <= frames, true, still};
        },
        timing.Get());
    run.frames = driver.Run();
    FrameLoop::Instance().RemovePhaseHook(hook);
    return run;
}

TEST(RealtimeDriver, AStillScreenWakesOnceForTwoFramesAndKeepsGameTimeReal) {
    WakeableTiming timing;
    const double gameStart = Clock::Instance().Time();
    const StillRun run = RunStill(timing, 40);
    EXPECT_EQ(run.frames, 40);
    constexpr int kPaired = RealtimeDriver::kStillFramesBeforePairs;
    // Single frames until the screen has been still long enough, then one sleep of two
    // budgets before every pair.
    EXPECT_EQ(timing.sleeps.size(), static_cast<std::size_t>(kPaired - 1));
    ASSERT_EQ(timing.longSleeps.size(), static_cast<std::size_t>((40 - kPaired) / 2 + 1));
    for (double s : timing.longSleeps)
        EXPECT_NEAR(s, 2 * kFrameStep - 0.001, 1e-9);
    // Both frames of a pair start together; each gets about one step of game time.
    for (int k = kPaired; k + 1 < 40; k += 2)
        EXPECT_NEAR(run.starts[k + 1] - run.starts[k], 0.001, 1e-9) << k;
    for (std::size_t k = 1; k < run.deltas.size(); ++k)
        EXPECT_NEAR(run.deltas[k], kFrameStep, 0.0011) << k;
    // Game time is the real time since the first frame started (which got one step).
    EXPECT_NEAR(Clock::Instance().Time() - gameStart,
                run.starts.back() - run.starts.front() + kFrameStep, 1e-9);
}

TEST(RealtimeDriver, InputOrMovementEndsTheSharedWakeUps) {
    constexpr int kPaired = RealtimeDriver::kStillFramesBeforePairs;
    {
        // The display spoke during the long sleep: the next frame comes after one budget,
        // alone, with its measured time.
        WakeableTiming timing;
        timing.woken = true;
        const StillRun run = RunStill(timing, kPaired + 3);
        EXPECT_EQ(timing.longSleeps.size(), 4u);
        for (std::size_t k = kPaired; k < run.starts.size(); ++k) {
            EXPECT_NEAR(run.starts[k] - run.starts[k - 1], kFrameStep, 1e-9) << k;
            EXPECT_NEAR(run.deltas[k], kFrameStep, 1e-9) << k;
        }
    }
    {
        // A frame that was not still goes back to a frame per wake-up, for as long again.
        WakeableTiming timing;
        const StillRun run = RunStill(timing, kPaired + 12, {kPaired + 4});
        EXPECT_EQ(timing.longSleeps.size(), 2u) << "the pairs before the change";
        EXPECT_EQ(timing.sleeps.size(), static_cast<std::size_t>(kPaired - 1 + 9));
    }
}

}  // namespace
}  // namespace bb
