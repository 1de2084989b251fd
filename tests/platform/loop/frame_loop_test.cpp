/*
 * Pins down what one Step of the frame loop does: the order of phases, the order of hooks within a
 * phase, and how the Clock moves. Hooks and coroutines append to local records, which are compared
 * once the step returns. Several tests change the hook list, throw or call Step from inside a
 * running hook, since the loop must survive all of these in the middle of a frame. The expected
 * frame counts and times assume a clock that starts at zero.
 */
#include "platform/loop/frame_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/loop/routine.h"

namespace bb {
namespace {

// Listed in running order. The first test indexes this array with phase numbers below kPhaseCount,
// so its length must match that constant.
constexpr Phase kAllPhases[] = {Phase::Input,    Phase::Update,    Phase::Tween,
                                Phase::Routines, Phase::Animator,  Phase::LateUpdate,
                                Phase::Render,   Phase::EndOfFrame};

// Never finishes by itself: it waits first and then records one entry per resume, so a single
// frame yields a single entry. The vector is held by pointer and must outlive the host that runs
// the coroutine.
Routine RecordEachFrame(std::vector<std::string>* out, bool endOfFrame) {
    for (;;) {
        if (endOfFrame) {
            co_await WaitEndOfFrame();
        } else {
            co_await WaitNextFrame();
        }
        out->push_back(endOfFrame ? "eof-routine" : "routine");
    }
}

TEST(FrameLoop, RunsPhasesInOrderWithRoutinesFirstInTheirPhases) {
    std::vector<std::string> seen;
    // Registered in reverse to show that order comes from the phase, not registration.
    for (int i = kPhaseCount - 1; i >= 0; --i) {
        // The index is captured by value because the loop variable is gone by the time the hook
        // runs.
        FrameLoop::Instance().AddPhaseHook(
            kAllPhases[i], [&seen, i] { seen.push_back(PhaseName(kAllPhases[i])); });
    }
    RoutineHost host;
    host.Start(RecordEachFrame(&seen, false));
    host.Start(RecordEachFrame(&seen, true));
    FrameLoop::Instance().Step(kFrameStep);
    // Waiting coroutines resume before the hooks of their phase: "routine" comes ahead of
    // "Routines", and "eof-routine" ahead of "EndOfFrame".
    const std::vector<std::string> expected = {"Input",       "Update",    "Tween",      "routine",
                                               "Routines",    "Animator",  "LateUpdate", "Render",
                                               "eof-routine", "EndOfFrame"};
    EXPECT_EQ(seen, expected);
}

// Lower order numbers run first, so the hook registered third with -1 leads; b and c tie at 0 and
// keep their order of registration.
TEST(FrameLoop, HookOrderWithinAPhaseIsByOrderThenRegistration) {
    std::string seen;
    FrameLoop& loop = FrameLoop::Instance();
    loop.AddPhaseHook(
        Phase::Update, [&] { seen += "b"; }, 0);
    loop.AddPhaseHook(
        Phase::Update, [&] { seen += "c"; }, 0);
    loop.AddPhaseHook(
        Phase::Update, [&] { seen += "a"; }, -1);
    loop.AddPhaseHook(
        Phase::Update, [&] { seen += "d"; }, 5);
    loop.Step(kFrameStep);
    EXPECT_EQ(seen, "abcd");
}

TEST(FrameLoop, HookAddedDuringItsPhaseFirstRunsNextFrame) {
    FrameLoop& loop = FrameLoop::Instance();
    int added = 0;
    bool once = false;
    loop.AddPhaseHook(Phase::Update, [&] {
        // Without this guard the hook would add another one in the second frame too.
        if (!once) {
            once = true;
            loop.AddPhaseHook(Phase::Update, [&] { ++added; });
        }
    });
    loop.Step(kFrameStep);
    EXPECT_EQ(added, 0);
    loop.Step(kFrameStep);
    EXPECT_EQ(added, 1);
}

TEST(FrameLoop, HookAddedForALaterPhaseRunsInTheSameFrame) {
    FrameLoop& loop = FrameLoop::Instance();
    int late = 0;
    loop.AddPhaseHook(Phase::Update, [&] {
        // The frame count is already 1 while the first frame's phases run, so the condition holds
        // in that frame only.
        if (Clock::Instance().FrameCount() == 1) {
            loop.AddPhaseHook(Phase::LateUpdate, [&] { ++late; });
        }
    });
    loop.Step(kFrameStep);
    EXPECT_EQ(late, 1);
}

TEST(FrameLoop, HookRemovedDuringItsPhaseStopsAtOnceAndSelfRemovalIsSafe) {
    FrameLoop& loop = FrameLoop::Instance();
    int selfRuns = 0;
    int laterRuns = 0;
    int laterId = 0;
    int selfId = 0;
    // The captured string makes ASan notice if the running closure were destroyed early.
    std::string tag = "a long enough string to live on the heap, not in the closure";
    // Both ids are captured by reference because they are assigned only after the hooks have been
    // registered. tag is captured by value, so the closure owns it.
    selfId = loop.AddPhaseHook(Phase::Update, [&, tag] {
        ++selfRuns;
        loop.RemovePhaseHook(selfId);
        loop.RemovePhaseHook(laterId);
        // Read after the hook has removed itself, so the closure must stay alive until its call
        // returns.
        EXPECT_FALSE(tag.empty());
    });
    laterId = loop.AddPhaseHook(Phase::Update, [&] { ++laterRuns; });
    loop.Step(kFrameStep);
    // The second step shows that the removal lasts beyond the frame in which it was made.
    loop.Step(kFrameStep);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(laterRuns, 0);
    loop.RemovePhaseHook(selfId);  // already gone: ignored
    loop.RemovePhaseHook(12345);
}

TEST(FrameLoop, ThrowingHookLogsOneLineAndTheFrameGoesOn) {
    log::Capture capture;
    FrameLoop& loop = FrameLoop::Instance();
    int after = 0;
    loop.AddPhaseHook(Phase::Update, [] { throw std::runtime_error("boom"); });
    loop.AddPhaseHook(Phase::Update, [&] { ++after; });
    loop.AddPhaseHook(Phase::Render, [&] { ++after; });
    loop.Step(kFrameStep);
    // Counts the next hook in the same phase and the one in a later phase, so the exception ends
    // neither the phase nor the frame.
    EXPECT_EQ(after, 2);
    EXPECT_EQ(capture.CountContaining("boom"), 1u);
}

TEST(FrameLoop, StepInsideAFrameIsIgnored) {
    log::Capture capture;
    FrameLoop& loop = FrameLoop::Instance();
    // If the inner call were not refused, it would run this same hook again and recurse without
    // end.
    loop.AddPhaseHook(Phase::Update, [&] { loop.Step(kFrameStep); });
    loop.Step(kFrameStep);
    EXPECT_EQ(Clock::Instance().FrameCount(), 1);
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_FALSE(loop.InFrame());
}

TEST(FrameLoop, RenderCanBeSkippedWhileTimeGoesOn) {
    FrameLoop& loop = FrameLoop::Instance();
    int renders = 0;
    int endOfFrames = 0;
    loop.AddPhaseHook(Phase::Render, [&] { ++renders; });
    loop.AddPhaseHook(Phase::EndOfFrame, [&] { ++endOfFrames; });
    loop.SetRenderEnabled(false);
    loop.Step(kFrameStep);
    loop.SetRenderEnabled(true);
    loop.Step(kFrameStep);
    // Only the second frame draws, yet EndOfFrame and the frame count advance in both, so code
    // waiting on them is not held up by skipped drawing.
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(endOfFrames, 2);
    EXPECT_EQ(Clock::Instance().FrameCount(), 2);
}

TEST(FrameLoop, ReportsTheRunningPhase) {
    FrameLoop& loop = FrameLoop::Instance();
    std::vector<Phase> seen;
    for (Phase p : kAllPhases) {
        loop.AddPhaseHook(p, [&] { seen.push_back(loop.CurrentPhase()); });
    }
    loop.Step(kFrameStep);
    EXPECT_EQ(seen, std::vector<Phase>(std::begin(kAllPhases), std::end(kAllPhases)));
}

// One frame's input and the times it should produce: scaled is game time, unscaled is the capped
// delta before scaling, and real is the elapsed time without the cap.
struct ClockCase {
    const char* name;
    double frameDelta;
    float timeScale;
    double scaled;
    double unscaled;
    double real;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class ClockCases : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockCases, FrameAdvancesTimesAsDocumented) {
    const ClockCase& c = GetParam();
    Clock& clock = Clock::Instance();
    clock.SetTimeScale(c.timeScale);
    FrameLoop::Instance().Step(c.frameDelta);
    EXPECT_DOUBLE_EQ(clock.DeltaTimeExact(), c.scaled);
    // After a single frame from zero, the total game time equals that frame's delta.
    EXPECT_DOUBLE_EQ(clock.Time(), c.scaled);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), static_cast<float>(c.unscaled));
    EXPECT_DOUBLE_EQ(clock.RealTime(), c.real);
    EXPECT_EQ(clock.FrameCount(), 1);
}

// The cap comes before the scale: 2 s is cut to 1/3 s and then halved to 1/6 s, while real time
// still gains the full 2 s. A negative scale counts as 0, and a negative or NaN delta adds nothing
// to any of the times.
INSTANTIATE_TEST_SUITE_P(
    All, ClockCases,
    testing::Values(ClockCase{"plain", 0.02, 1.0f, 0.02, 0.02, 0.02},
                    ClockCase{"scaled", 0.02, 2.0f, 0.04, 0.02, 0.02},
                    ClockCase{"stallCapped", 2.0, 1.0f, 1.0 / 3.0, 1.0 / 3.0, 2.0},
                    ClockCase{"stallCappedScaled", 2.0, 0.5f, 1.0 / 6.0, 1.0 / 3.0, 2.0},
                    ClockCase{"frozen", 0.02, 0.0f, 0.0, 0.02, 0.02},
                    ClockCase{"negativeScaleIsFrozen", 0.02, -1.0f, 0.0, 0.02, 0.02},
                    ClockCase{"negativeDelta", -0.5, 1.0f, 0.0, 0.0, 0.0},
                    ClockCase{"nanDelta", std::nan(""), 1.0f, 0.0, 0.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, GameTimeAccumulatesScaledAcrossFrames) {
    Clock& clock = Clock::Instance();
    HeadlessDriver driver;
    driver.RunFrames(60);
    clock.SetTimeScale(0.5f);
    driver.RunFrames(60);
    // Sixty steps at full scale add 1 s and sixty at half scale add 0.5 s, while real time gains 1
    // s from each run. Changing the scale does not touch time already gathered.
    EXPECT_NEAR(clock.Time(), 1.5, 1e-12);
    EXPECT_NEAR(clock.RealTime(), 2.0, 1e-12);
    EXPECT_EQ(clock.FrameCount(), 120);
}

}  // namespace
}  // namespace bb
