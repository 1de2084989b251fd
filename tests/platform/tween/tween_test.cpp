/*
 * Exercises single tweens: when the start value is read, how easing, delay, loops and rounding
 * shape the value, and the ways a tween can end. Tweens register with a shared manager on creation
 * and are advanced by the frame loop, so tests make one, step the loop and inspect the variable
 * its setter wrote. The order within a pass matters in many cases: tweens run in creation order,
 * and a tween applies its value, then calls its update callback, then its completion callback.
 * Callbacks may kill or create tweens during that pass.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"

namespace bb {
namespace {

void Step(double seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        FrameLoop::Instance().Step(seconds);
    }
}

// A float the tweens write to, counting reads of its start value.
struct Value {
    float v = 0;
    int reads = 0;
    // Both closures hold this pointer, so a Value has to stay in place and outlive any tween still
    // writing to it.
    std::function<float()> Get() {
        return [this] {
            ++reads;
            return v;
        };
    }
    std::function<void(float)> Set() {
        return [this](float x) { v = x; };
    }
};

// Straight progress makes expected values easy to work out: end * time / duration when starting
// from 0.
TweenHandle Linear(Value& x, float end, float duration) {
    return To<float>(x.Get(), x.Set(), end, duration).SetEase(Ease::Linear);
}

// Five steps of 0.1 reach half time, where out-quad gives 0.75, so the value is 2 + 8 * 0.75 = 8.
// Starting from the value at creation would give 7.5 instead.
TEST(Tween, DefaultEaseIsOutQuadAndStartIsReadAtFirstUpdate) {
    Value x;
    To<float>(x.Get(), x.Set(), 10.0f, 1.0f);
    x.v = 2;  // changed after creation, before the first update
    EXPECT_EQ(x.reads, 0);
    Step(0.1, 5);
    EXPECT_EQ(x.reads, 1);
    EXPECT_NEAR(x.v, 2 + 8 * 0.75f, 1e-5);
}

TEST(Tween, AppliesThenOnUpdateThenOnCompleteOnceThenDies) {
    Value x;
    std::vector<std::string> events;
    TweenHandle h =
        Linear(x, 10, 0.3f)
            .OnUpdate([&] { events.push_back("update " + std::to_string(int(x.v))); })
            .OnComplete([&] { events.push_back("complete " + std::to_string(int(x.v))); });
    Step(0.1, 6);
    // The int casts truncate 3.33 to 3 and 6.67 to 6. The last pass calls both callbacks, update
    // first, and the three extra steps add nothing.
    EXPECT_EQ(events,
              (std::vector<std::string>{"update 3", "update 6", "update 10", "complete 10"}));
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

// 30 frames of 1/60 s make exactly 0.5 s. Adding them up in floating point must not fall short and
// push completion to frame 31.
TEST(Tween, HalfSecondTweenCompletesOnFrameThirtyAtSixtyHertz) {
    Value x;
    std::int64_t completedAt = -1;
    Linear(x, 1, 0.5f).OnComplete([&] { completedAt = Clock::Instance().FrameCount(); });
    Step(1.0 / 60.0, 40);
    EXPECT_EQ(completedAt, 30);
}

// A zero or negative duration must not lead to a division by it; the end value and the completion
// both arrive in one update.
TEST(Tween, NonPositiveDurationJumpsToTheEndOnFirstUpdate) {
    for (float d : {0.0f, -1.0f}) {
        Value x;
        int completed = 0;
        To<float>(x.Get(), x.Set(), 7.0f, d).OnComplete([&] { ++completed; });
        Step(0.01);
        EXPECT_EQ(x.v, 7.0f) << d;
        EXPECT_EQ(completed, 1) << d;
    }
}

struct Sample {
    double time;  // seconds of updates so far
    float value;
};

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float delay;
    std::vector<Sample> samples;  // linear 0 -> 10 over 1 s, sampled in steps of 0.1 s
    double completesAt;           // < 0: never
};

// Gives GoogleTest a readable name for the parameter instead of a byte dump.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class Loops : public testing::TestWithParam<LoopCase> {};

// Steps to each sample time in turn and compares the value there, so samples must be listed in
// rising time order. The completion time is checked after the last sample, which has to lie at or
// past the expected completion.
TEST_P(Loops, FollowTheirCycles) {
    const LoopCase& c = GetParam();
    Value x;
    double completedAt = -1;
    double now = 0;
    Linear(x, 10, 1.0f).SetLoops(c.loops, c.type).SetDelay(c.delay).OnComplete([&] {
        completedAt = Clock::Instance().Time();
    });
    for (const Sample& s : c.samples) {
        // The slack absorbs rounding: ten additions of 0.1 give slightly less than 1.0, and
        // without it an eleventh step would be taken.
        while (now < s.time - 1e-9) {
            Step(0.1);
            now += 0.1;
        }
        EXPECT_NEAR(x.v, s.value, 1e-4) << "at " << s.time;
    }
    if (c.completesAt < 0) {
        // The variable starts at -1, so it is still negative if completion never fired.
        EXPECT_LT(completedAt, 0);
    } else {
        EXPECT_NEAR(completedAt, c.completesAt, 1e-6);
    }
}

// Odd-numbered yoyo cycles, counted from 0, run back: 1.2 s is 0.2 into cycle 1, giving 8, and
// 51.5 s is halfway through cycle 51, giving 5. Two yoyo cycles end at 0 and three end at 10. In
// the delay case the cycles start at 0.5, 1.5 and end at 2.5; a delay repeated for the second
// cycle would end at 3.0.
INSTANTIATE_TEST_SUITE_P(
    All, Loops,
    testing::Values(
        LoopCase{"restartTwice", 2, LoopType::Restart, 0, {{0.5, 5}, {1.5, 5}, {2.0, 10}}, 2.0},
        LoopCase{"yoyoTwiceEndsAtStart",
                 2,
                 LoopType::Yoyo,
                 0,
                 {{0.5, 5}, {1.2, 8}, {1.5, 5}, {2.0, 0}, {3.0, 0}},
                 2.0},
        LoopCase{"yoyoThriceEndsAtEnd", 3, LoopType::Yoyo, 0, {{1.5, 5}, {2.5, 5}, {3.0, 10}}, 3.0},
        LoopCase{"endlessRestart", -1, LoopType::Restart, 0, {{0.5, 5}, {10.5, 5}, {100.2, 2}}, -1},
        LoopCase{"endlessYoyo", -1, LoopType::Yoyo, 0, {{1.2, 8}, {2.2, 2}, {51.5, 5}}, -1},
        LoopCase{"delayOnlyBeforeFirstCycle",
                 2,
                 LoopType::Restart,
                 0.5f,
                 {{0.5, 0}, {1.0, 5}, {2.0, 5}, {2.5, 10}},
                 2.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, StartIsReadWhenTheDelayRunsOut) {
    Value x;
    Linear(x, 10, 1.0f).SetDelay(0.5f);
    Step(0.1, 3);
    EXPECT_EQ(x.reads, 0);
    // Changed during the delay, so it must become the start. At the end of the delay no tween time
    // has passed and the value stays at 5; half a second later it is 5 + 5 * 0.5 = 7.5.
    x.v = 5;
    Step(0.1, 2);  // delay over: start read now
    EXPECT_EQ(x.reads, 1);
    EXPECT_NEAR(x.v, 5, 1e-5);
    Step(0.1, 5);
    EXPECT_NEAR(x.v, 7.5f, 1e-5);
}

// The offset is added to the value found at the first update: 4 + 2 = 6. Adding it at the call to
// SetRelative would give 5.
TEST(Tween, RelativeEndIsResolvedAtStart) {
    Value x;
    x.v = 3;
    Linear(x, 2, 0.2f).SetRelative();
    x.v = 4;
    Step(0.1, 3);
    EXPECT_FLOAT_EQ(x.v, 6);
}

struct RoundCase {
    double time;
    int value;
};

TEST(Tween, IntegerTweensRoundHalfToEvenAndReadTheGetterOnce) {
    int target = 0;
    int reads = 0;
    // The comma operator counts the read and then returns the target. Reading the start again
    // later would pick up an already rounded value and bend the line.
    To<int>([&] { return ++reads, target; }, [&](int v) { target = v; }, 5, 1.0f)
        .SetEase(Ease::Linear);
    double now = 0;
    // 5 * x: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4, 4.5 -> 4.
    for (const RoundCase& c :
         {RoundCase{0.1, 0}, RoundCase{0.3, 2}, RoundCase{0.4, 2}, RoundCase{0.5, 2},
          RoundCase{0.7, 4}, RoundCase{0.9, 4}, RoundCase{1.0, 5}}) {
        while (now < c.time - 1e-9) {
            Step(0.1);
            now += 0.1;
        }
        EXPECT_EQ(target, c.value) << "at " << c.time;
    }
    EXPECT_EQ(reads, 1);
}

struct RotationCase {
    const char* name;
    RotateMode mode;
    float from;
    float to;
    float half;  // value halfway, linear
    float end;
};

// Beyond360 brings the start into 0 to 360 and goes straight to the given end: 370 becomes 10, and
// halfway to 922.5 is 466.25. Fast ignores full turns and takes the shorter way: 0 to 900 becomes
// 0 to 180, and 0 to 270 becomes 0 to -90. Results are left unwrapped, so 350 to 10 ends at 370.
TEST(Tween, RotationModes) {
    const RotationCase cases[] = {
        {"beyond360", RotateMode::Beyond360, 0, 922.5f, 461.25f, 922.5f},
        {"beyond360StartReadIn0To360", RotateMode::Beyond360, 370, 922.5f, 466.25f, 922.5f},
        {"beyond360Backwards", RotateMode::Beyond360, 90, -270, -90, -270},
        {"shortWayAcrossZero", RotateMode::Fast, 350, 10, 360, 370},
        {"shortWayDown", RotateMode::Fast, 10, 350, 0, -10},
        {"shortWayThreeQuarters", RotateMode::Fast, 0, 270, -45, -90},
        {"shortWayFullTurnsIgnored", RotateMode::Fast, 0, 900, 90, 180},
    };
    for (const RotationCase& c : cases) {
        // The closures refer to this local, so the four steps of 0.25 below matter: they finish
        // the 1 s tween before the variable goes out of scope.
        Vec3 r{0, 0, c.from};
        RotateTo([&] { return r; }, [&](Vec3 v) { r = v; }, Vec3{0, 0, c.to}, 1.0f, c.mode)
            .SetEase(Ease::Linear);
        Step(0.25, 2);
        EXPECT_NEAR(r.z, c.half, 1e-3) << c.name;
        Step(0.25, 2);
        EXPECT_NEAR(r.z, c.end, 1e-3) << c.name;
        EXPECT_EQ(r.x, 0) << c.name;
    }
}

TEST(Tween, OtherValueTypesInterpolatePerComponent) {
    Vec2 p{0, 10};
    Color c{0, 0, 0, 1};
    double d = 1;
    To<Vec2>([&] { return p; }, [&](Vec2 v) { p = v; }, Vec2{10, 0}, 1.0f).SetEase(Ease::Linear);
    To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 1.0f)
        .SetEase(Ease::Linear);
    To<double>([&] { return d; }, [&](double v) { d = v; }, 3.0, 1.0f).SetEase(Ease::Linear);
    // At a quarter of the way the components move independently: y falls from 10 to 7.5, green
    // rises to 0.5 * 0.25 = 0.125, alpha drops to 0.75, and the double goes from 1 to 1.5.
    Step(0.25);
    EXPECT_NEAR(p.x, 2.5f, 1e-5);
    EXPECT_NEAR(p.y, 7.5f, 1e-5);
    EXPECT_NEAR(c.g, 0.125f, 1e-5);
    EXPECT_NEAR(c.a, 0.75f, 1e-5);
    EXPECT_NEAR(d, 1.5, 1e-6);
}

// ---- kills

TEST(Tween, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    Value a, b, endless;
    int completes = 0;
    TweenHandle ha = Linear(a, 10, 1.0f).OnComplete([&] { ++completes; });
    TweenHandle hb = Linear(b, 10, 1.0f).OnComplete([&] { ++completes; });
    // An endless tween has no end to jump to, so killing it with completion acts as a plain kill:
    // it stays at 5 and its callback is not called. The single completion counted below comes from
    // the second tween.
    TweenHandle he = Linear(endless, 10, 1.0f).SetLoops(-1).OnComplete([&] { ++completes; });
    Step(0.25, 2);
    ha.Kill();
    hb.Kill(true);
    he.Kill(true);
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(a.v, 5);
    EXPECT_FLOAT_EQ(b.v, 10);
    EXPECT_FLOAT_EQ(endless.v, 5);
    EXPECT_EQ(completes, 1);
    for (const TweenHandle& h : {ha, hb, he}) {
        EXPECT_FALSE(h.IsActive());
    }
}

// Kill with completion skips the 3 s delay and works at once, without a step. It still has to read
// the start first, because the relative end is 4 + 2 = 6.
TEST(Tween, KillCompleteBeforeTheFirstUpdateStillReadsTheStart) {
    Value x;
    x.v = 4;
    int completes = 0;
    Linear(x, 2, 1.0f).SetRelative().SetDelay(3).OnComplete([&] { ++completes; }).Kill(true);
    EXPECT_FLOAT_EQ(x.v, 6);
    EXPECT_EQ(completes, 1);
}

TEST(Tween, KillByTargetReachesTopLevelTweensOnly) {
    int a = 0, b = 0;
    Value topA, seqNested, untargeted, otherTarget;
    Linear(topA, 10, 1.0f).SetTarget(&a);
    // This tween has the same target, but its sequence has another one. A kill by target looks at
    // top-level entries, so the nested tween plays on and reaches 5.
    TweenHandle nested = Linear(seqNested, 10, 1.0f).SetTarget(&a);
    SequenceHandle seq = NewSequence();
    seq.Append(nested);
    seq.SetTarget(&b);
    Linear(untargeted, 10, 1.0f);
    SequenceHandle seqA = NewSequence();
    seqA.Append(Linear(otherTarget, 10, 1.0f));
    seqA.SetTarget(&a);

    EXPECT_TRUE(TweenManager::Instance().IsTweening(&a));
    EXPECT_EQ(KillTweensOf(&a), 2);  // topA and seqA
    EXPECT_FALSE(TweenManager::Instance().IsTweening(&a));
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(topA.v, 0);
    EXPECT_FLOAT_EQ(otherTarget.v, 0);
    EXPECT_FLOAT_EQ(seqNested.v, 5);
    EXPECT_FLOAT_EQ(untargeted.v, 5);
    // A null target matches nothing, even though a tween without a target is still running.
    EXPECT_EQ(KillTweensOf(nullptr), 0);
}

TEST(Tween, KillingItselfInItsOwnCallbacksIsSafe) {
    Value inUpdate, inComplete;
    int updateCompletes = 0;
    int completes = 0;
    // Declared before the tween is built, so that the callback can capture it by reference and see
    // the handle assigned afterwards.
    TweenHandle self;
    self = Linear(inUpdate, 10, 1.0f)
               .OnUpdate([&] {
                   if (inUpdate.v >= 2) {
                       // Completion is triggered from inside the update callback, and the pass
                       // that is under way must not trigger it again.
                       self.Kill(true);  // jumps to the end from inside its own update
                   }
               })
               .OnComplete([&] { ++updateCompletes; });
    TweenHandle other;
    other = Linear(inComplete, 10, 0.2f).OnComplete([&] {
        ++completes;
        // The tween is already completing here, so another request to complete must not call this
        // callback again.
        other.Kill(true);
        other.Kill();
        KillTweensOf(nullptr);
    });
    Step(0.1, 5);
    EXPECT_FLOAT_EQ(inUpdate.v, 10);
    EXPECT_EQ(updateCompletes, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

// Creation order puts one target tween before the killer and one after it. The earlier one has
// already moved to 2.5 in this pass; the later one must be skipped although the pass has begun.
// The one tween left active is the killer itself.
TEST(Tween, KillRequestedDuringThePassStopsTheOtherTweenThisPass) {
    Value killer, earlier, later;
    int target = 0;
    TweenHandle e = Linear(earlier, 10, 1.0f).SetTarget(&target);
    Linear(killer, 10, 1.0f).OnUpdate([&] { KillTweensOf(&target); });
    TweenHandle l = Linear(later, 10, 1.0f).SetTarget(&target);
    Step(0.25);
    EXPECT_FLOAT_EQ(earlier.v, 2.5f);  // already moved in this pass
    EXPECT_FLOAT_EQ(later.v, 0);       // killed before its turn
    EXPECT_FALSE(e.IsActive());
    EXPECT_FALSE(l.IsActive());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);
}

TEST(Tween, TweenCreatedDuringThePassFirstMovesNextPass) {
    Value first, second;
    // The new tween is added while the pass runs, and it is left alone until the next one: its
    // getter has not been called after the first step.
    Linear(first, 1, 0.1f).OnComplete([&] { Linear(second, 10, 1.0f); });
    Step(0.1);
    EXPECT_FLOAT_EQ(first.v, 1);
    EXPECT_FLOAT_EQ(second.v, 0);
    EXPECT_EQ(second.reads, 0);
    Step(0.1);
    EXPECT_NEAR(second.v, 1, 1e-5);
}

TEST(Tween, TweenCreatedInAnUpdateHookMovesInTheSameFrame) {
    Value x;
    bool made = false;
    // The update phase runs before the tween pass, so a tween made here gets its first update in
    // the same step and reaches 1. The flag lets the hook create it a single time.
    FrameLoop::Instance().AddPhaseHook(Phase::Update, [&] {
        if (!made) {
            made = true;
            Linear(x, 10, 1.0f);
        }
    });
    Step(0.1);
    EXPECT_NEAR(x.v, 1, 1e-5);
}

TEST(Tween, DestroyedTargetKillsItsTweenWithoutTouchingIt) {
    auto owner = std::make_shared<float>(0.0f);
    float* raw = owner.get();
    int completes = 0;
    TweenHandle h = To<float>([raw] { return *raw; }, [raw](float v) { *raw = v; }, 1.0f, 1.0f)
                        .SetLifetime(owner)
                        .OnComplete([&] { ++completes; });
    Step(0.1);
    EXPECT_GT(*raw, 0.0f);
    owner.reset();  // ASan reports any later write through raw
    Step(0.1, 20);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST(Tween, DestroyedTargetOfANestedTweenIsNotWritten) {
    auto owner = std::make_shared<float>(0.0f);
    float* raw = owner.get();
    Value other;
    SequenceHandle seq = NewSequence();
    // The owner of this entry goes away while the sequence plays. The entry is no longer written,
    // but the sequence carries on and the joined tween still reaches 10.
    seq.Append(To<float>([raw] { return *raw; }, [raw](float v) { *raw = v; }, 1.0f, 1.0f)
                   .SetLifetime(owner));
    seq.Join(Linear(other, 10, 1.0f));
    Step(0.1);
    owner.reset();
    Step(0.1, 20);
    EXPECT_FLOAT_EQ(other.v, 10);
}

TEST(Tween, ThrowingCallbackLogsAndKillsOnlyThatTween) {
    log::Capture capture;
    Value bad, good;
    // The exception is caught per tween. The first step logs it and kills this tween, so three
    // steps give one message, and the other tween gets its three updates.
    TweenHandle h = Linear(bad, 10, 1.0f).OnUpdate([] { throw std::runtime_error("tween boom"); });
    Linear(good, 10, 1.0f);
    Step(0.1, 3);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(capture.CountContaining("tween boom"), 1u);
    EXPECT_NEAR(good.v, 3, 1e-5);
}

TEST(Tween, StaleHandlesAreHarmless) {
    Value x;
    TweenHandle h = Linear(x, 1, 0.1f);
    Step(0.1, 2);
    EXPECT_FALSE(h.IsActive());
    // Setters on a handle whose tween has ended do nothing and still return a handle, so a chain
    // written for a live tween goes through. A default-made handle behaves the same way.
    h.SetEase(Ease::OutBack).SetDelay(1).SetLoops(3).OnComplete([] {}).Kill(true);
    EXPECT_EQ(h.Target(), nullptr);
    TweenHandle empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(empty.Duration(), 0.0f);
}

TEST(Tween, MissingGetterOrSetterLogsAndGivesAnEmptyHandle) {
    log::Capture capture;
    // The getter is the null one here; the call logs once and returns an empty handle instead of
    // registering a tween.
    TweenHandle h = To<float>(
        nullptr, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(capture.Count(), 1u);
}

TEST(Tween, KillAllKillsEveryTopLevelTween) {
    Value a, b;
    Linear(a, 1, 1.0f);
    Linear(b, 1, 1.0f);
    // Returns how many tweens were killed, and they stop counting as active at once, without a
    // step in between.
    EXPECT_EQ(TweenManager::Instance().KillAll(), 2);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

}  // namespace
}  // namespace bb
