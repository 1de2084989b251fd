/*
 * Starts small coroutines on a RoutineHost, steps the FrameLoop by hand, and compares the frame,
 * phase and order in which their bodies go on. The coroutines report through pointers to locals of
 * the test: a Resumed record, a log string or a live counter. Start runs a body up to its first
 * wait, and later Step calls carry it on. The clock and frame loop are shared singletons, so tests
 * that expect absolute frame numbers need the frame count to be 0 when they begin.
 */
#include "platform/loop/routine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/drivers.h"
#include "platform/loop/frame_loop.h"

namespace bb {
namespace {

// The defaults mean not resumed yet: the first step is frame 1, so -1 cannot pass for a real
// frame. The count tells one resume from a repeated one.
struct Resumed {
    std::int64_t frame = -1;
    Phase phase = Phase::Input;
    int count = 0;
};

void Mark(Resumed* r) {
    r->frame = Clock::Instance().FrameCount();
    r->phase = FrameLoop::Instance().CurrentPhase();
    ++r->count;
}

Routine WaitThenMark(double seconds, Resumed* r) {
    co_await WaitSeconds(seconds);
    Mark(r);
}

Routine NextFrameThenMark(Resumed* r) {
    co_await WaitNextFrame();
    Mark(r);
}

Routine EndOfFrameThenMark(Resumed* r) {
    co_await WaitEndOfFrame();
    Mark(r);
}

// With the default delta, 60 steps make one second of unscaled time, so 6 steps are 0.1 s.
void StepFrames(int n, double delta = kFrameStep) {
    for (int i = 0; i < n; ++i) {
        FrameLoop::Instance().Step(delta);
    }
}

// Counts live instances, so tests can see a stopped routine's locals destroyed.
struct Tracked {
    explicit Tracked(int* live) : live(live) { ++*live; }
    ~Tracked() { --*live; }
    // Copying is barred because a copied instance would lower the counter on destruction without
    // having raised it.
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    int* live;
};

struct WaitCase {
    const char* name;
    double seconds;
    float timeScale;
    double frameDelta;
    std::int64_t expectedFrame;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class TimedWaits : public testing::TestWithParam<WaitCase> {};

TEST_P(TimedWaits, ResumeOnTheExactFrame) {
    const WaitCase& c = GetParam();
    Clock::Instance().SetTimeScale(c.timeScale);
    RoutineHost host;
    Resumed r;
    host.Start(WaitThenMark(c.seconds, &r));
    for (std::int64_t i = 1; i <= c.expectedFrame; ++i) {
        // Checked before each step, the first included, so a wait that ends inside Start fails
        // here as well as one that ends a frame early.
        EXPECT_EQ(r.count, 0) << "resumed early, before frame " << i;
        FrameLoop::Instance().Step(c.frameDelta);
    }
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.frame, c.expectedFrame);
    EXPECT_EQ(r.phase, Phase::Routines);
}

// A wait ends on the first frame whose scaled time has reached the requested length. With 1/60 s
// steps, 0.5 s takes 30 frames, while 0.501 s is still short after 30 and needs a 31st. Half speed
// adds 1/120 s a frame, so 0.5 s takes 60. Zero and negative lengths end on the next frame, zero
// even while time is frozen. A step of 5 s is cut down: a 1 s wait that ends on frame 3 means a
// step adds less than 0.5 s.
INSTANTIATE_TEST_SUITE_P(All, TimedWaits,
                         testing::Values(WaitCase{"halfSecondAt60", 0.5, 1.0f, kFrameStep, 30},
                                         WaitCase{"oneSecondAt60", 1.0, 1.0f, kFrameStep, 60},
                                         WaitCase{"justOverHalf", 0.501, 1.0f, kFrameStep, 31},
                                         WaitCase{"oneStep", kFrameStep, 1.0f, kFrameStep, 1},
                                         WaitCase{"zeroIsNextFrame", 0.0, 1.0f, kFrameStep, 1},
                                         WaitCase{"negativeIsNextFrame", -3.0, 1.0f, kFrameStep, 1},
                                         WaitCase{"zeroWhileFrozen", 0.0, 0.0f, kFrameStep, 1},
                                         WaitCase{"halfSpeedDoubles", 0.5, 0.5f, kFrameStep, 60},
                                         WaitCase{"tenthSteps", 0.3, 1.0f, 0.1, 3},
                                         WaitCase{"stallIsCapped", 1.0, 1.0f, 5.0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routine, TimeScaleZeroFreezesTimedWaits) {
    Clock::Instance().SetTimeScale(0.0f);
    RoutineHost host;
    Resumed r;
    host.Start(WaitThenMark(0.1, &r));
    // Frames are still counted at scale 0 while scaled time stands still. The later 6 frames
    // supply the whole 0.1 s, hence frame 606.
    StepFrames(600);
    EXPECT_EQ(r.count, 0);
    Clock::Instance().SetTimeScale(1.0f);
    StepFrames(6);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.frame, 606);
}

Routine TwoWaits(double seconds, std::vector<std::int64_t>* frames) {
    co_await WaitSeconds(seconds);
    frames->push_back(Clock::Instance().FrameCount());
    co_await WaitSeconds(seconds);
    frames->push_back(Clock::Instance().FrameCount());
}

TEST(Routine, OvershootIsNotCarriedToTheNextWait) {
    RoutineHost host;
    std::vector<std::int64_t> frames;
    // Carrying the 0.05 s overshoot over would aim the second wait at T = 0.5, frame 5. Counting
    // from T = 0.3 gives 0.55, first passed at T = 0.6 on frame 6.
    host.Start(TwoWaits(0.25, &frames));
    StepFrames(10, 0.1);
    // 0.25 s at 0.1 s steps resumes at T = 0.3 (frame 3); the next wait counts from there.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{3, 6}));
}

TEST(Routine, WaitRequestedInsideAFrameCountsFromThatFrame) {
    RoutineHost host;
    Resumed r;
    // The hook runs in each frame, so the frame check makes it start just one routine. Asked for
    // during Update of frame 5, the 30-frame wait ends on frame 35.
    FrameLoop::Instance().AddPhaseHook(Phase::Update, [&] {
        if (Clock::Instance().FrameCount() == 5) {
            host.Start(WaitThenMark(0.5, &r));
        }
    });
    StepFrames(40);
    EXPECT_EQ(r.frame, 35);
}

Routine CountSteps(int* before, int* after) {
    ++*before;
    co_await WaitNextFrame();
    ++*after;
}

Routine NeverWaits(int* ran) {
    ++*ran;
    // The co_return makes this a coroutine although it never suspends; without a co_ keyword it
    // would be a plain function that returns no Routine.
    co_return;
}

TEST(Routine, StartRunsTheBodyUpToTheFirstWait) {
    RoutineHost host;
    int before = 0;
    int after = 0;
    RoutineHandle h = host.Start(CountSteps(&before, &after));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(h.IsRunning());
    StepFrames(1);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(h.IsRunning());

    int ran = 0;
    RoutineHandle done = host.Start(NeverWaits(&ran));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(done.IsRunning());
    EXPECT_EQ(host.RunningCount(), 0u);
}

TEST(Routine, NextFrameWaitResumesInTheRoutinesPhaseOfTheNextFrame) {
    RoutineHost host;
    Resumed r;
    StepFrames(3);
    host.Start(NextFrameThenMark(&r));
    StepFrames(1);
    EXPECT_EQ(r.frame, 4);
    EXPECT_EQ(r.phase, Phase::Routines);
}

TEST(Routine, EndOfFrameWaitResumesInTheSameFrame) {
    RoutineHost host;
    Resumed inFrame;
    Resumed between;
    // Update comes before EndOfFrame in a step, so a wait begun here can still end in frame 3.
    FrameLoop::Instance().AddPhaseHook(Phase::Update, [&] {
        if (Clock::Instance().FrameCount() == 3) {
            host.Start(EndOfFrameThenMark(&inFrame));
        }
    });
    host.Start(EndOfFrameThenMark(&between));  // before any frame: the first frame's end
    StepFrames(5);
    EXPECT_EQ(between.frame, 1);
    EXPECT_EQ(inFrame.frame, 3);
    EXPECT_EQ(inFrame.phase, Phase::EndOfFrame);
}

Routine EndOfFrameTwice(std::vector<std::int64_t>* frames) {
    co_await WaitEndOfFrame();
    frames->push_back(Clock::Instance().FrameCount());
    co_await WaitEndOfFrame();  // asked during EndOfFrame: the next frame's end
    frames->push_back(Clock::Instance().FrameCount());
}

TEST(Routine, EndOfFrameWaitAskedDuringEndOfFrameIsTheNextFrame) {
    RoutineHost host;
    std::vector<std::int64_t> frames;
    host.Start(EndOfFrameTwice(&frames));
    StepFrames(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
}

Routine AppendAfterNextFrame(std::string* out, char name) {
    co_await WaitNextFrame();
    out->push_back(name);
}

Routine AppendAfterZero(std::string* out, char name) {
    co_await WaitSeconds(0);
    out->push_back(name);
}

// Start order decides, not the host or the kind of wait. Both are interleaved here, so resuming
// host by host would give acbd or bdac, and grouping by wait would give adbc or bcad.
TEST(Routine, DueRoutinesResumeInStartOrder) {
    RoutineHost first;
    RoutineHost second;
    std::string order;
    second.Start(AppendAfterNextFrame(&order, 'a'));
    first.Start(AppendAfterZero(&order, 'b'));
    second.Start(AppendAfterZero(&order, 'c'));
    first.Start(AppendAfterNextFrame(&order, 'd'));
    StepFrames(1);
    EXPECT_EQ(order, "abcd");
}

// ---- nested routines

Routine ChildFrames(int frames, int* live, std::string* log) {
    Tracked t(live);
    for (int i = 0; i < frames; ++i) {
        co_await WaitNextFrame();
    }
    log->append("child-done;");
}

Routine ChildEndOfFrame(int* live, std::string* log) {
    Tracked t(live);
    co_await WaitEndOfFrame();
    log->append("child-done;");
}

// Awaiting a Routine straight from the call starts it as a child on the parent's host. The live
// counter therefore stands at 2 while the parent waits for a suspended child.
Routine ParentOf(bool endOfFrameChild, int frames, int* live, std::string* log, Resumed* r) {
    Tracked t(live);
    log->append("parent-start;");
    if (endOfFrameChild) {
        co_await ChildEndOfFrame(live, log);
    } else {
        co_await ChildFrames(frames, live, log);
    }
    log->append("parent-resumed;");
    Mark(r);
}

TEST(Routine, ParentResumesInThePhaseAndFrameTheChildFinishes) {
    struct Case {
        bool endOfFrameChild;
        int frames;
        std::int64_t frame;
        Phase phase;
    };
    // Two one-frame waits end the first child in Routines of frame 2; the other child ends in
    // EndOfFrame of frame 1. The parent goes on in that same frame and phase instead of waiting
    // for a later turn.
    for (const Case& c :
         {Case{false, 2, 2, Phase::Routines}, Case{true, 0, 1, Phase::EndOfFrame}}) {
        RoutineHost host;
        int live = 0;
        std::string log;
        Resumed r;
        // Frames are compared with this base because the second case starts with the counter
        // already moved on by 5.
        const std::int64_t base = Clock::Instance().FrameCount();
        host.Start(ParentOf(c.endOfFrameChild, c.frames, &live, &log, &r));
        EXPECT_EQ(live, 2);
        EXPECT_EQ(host.RunningCount(), 2u);
        StepFrames(5);
        EXPECT_EQ(log, "parent-start;child-done;parent-resumed;");
        EXPECT_EQ(r.frame - base, c.frame);
        EXPECT_EQ(r.phase, c.phase);
        EXPECT_EQ(live, 0);
    }
}

TEST(Routine, ChildThatNeverWaitsLetsTheParentGoOnInsideStart) {
    RoutineHost host;
    int live = 0;
    std::string log;
    Resumed r;
    StepFrames(2);
    // With 0 frames the child never suspends, so both bodies run to their end inside Start and the
    // recorded frame is still 2.
    host.Start(ParentOf(false, 0, &live, &log, &r));
    EXPECT_EQ(log, "parent-start;child-done;parent-resumed;");
    EXPECT_EQ(r.frame, 2);
    EXPECT_EQ(live, 0);
}

TEST(Routine, StoppingTheParentStopsTheChildAndFreesBoth) {
    RoutineHost host;
    int live = 0;
    std::string log;
    Resumed r;
    RoutineHandle parent = host.Start(ParentOf(false, 3, &live, &log, &r));
    StepFrames(1);
    // The child still has waits left. Stop destroys both coroutines before it returns, which is
    // why live is checked without another step.
    parent.Stop();
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(parent.IsRunning());
    EXPECT_EQ(host.RunningCount(), 0u);
    EXPECT_EQ(RunningRoutineCount(), 0u);
    StepFrames(5);
    EXPECT_EQ(log, "parent-start;");
}

Routine AwaitHandle(RoutineHandle child, int* live, std::string* log) {
    Tracked t(live);
    co_await child;
    log->append("waiter-resumed;");
}

TEST(Routine, StoppingTheAwaitedChildLeavesTheParentStoppedToo) {
    RoutineHost host;
    int live = 0;
    std::string log;
    RoutineHandle child = host.Start(ChildFrames(3, &live, &log));
    RoutineHandle waiter = host.Start(AwaitHandle(child, &live, &log));
    EXPECT_EQ(live, 2);
    StepFrames(1);
    // A stopped child never finishes, so its waiter would stay suspended forever. It is stopped
    // along with the child instead, and neither reaches its log line.
    child.Stop();
    EXPECT_FALSE(waiter.IsRunning());
    EXPECT_EQ(live, 0);
    StepFrames(5);
    EXPECT_EQ(log, "");
}

TEST(Routine, AwaitingAStartedRoutineResumesWhenItFinishes) {
    RoutineHost host;
    int live = 0;
    std::string log;
    RoutineHandle child = host.Start(ChildFrames(2, &live, &log));
    host.Start(AwaitHandle(child, &live, &log));
    StepFrames(2);
    EXPECT_EQ(log, "child-done;waiter-resumed;");
    // A finished routine does not suspend its waiter at all.
    host.Start(AwaitHandle(child, &live, &log));
    EXPECT_EQ(log, "child-done;waiter-resumed;waiter-resumed;");
}

Routine AwaitOwnHandle(RoutineHandle* self, std::string* log) {
    // This wait lets Start return, so that the handle is assigned before *self is read; without it
    // the awaited handle would still be empty.
    co_await WaitNextFrame();
    co_await *self;
    log->append("went-on;");
}

TEST(Routine, AwaitsThatWouldDeadlockOrShareAWaiterDoNotSuspend) {
    log::Capture capture;
    RoutineHost host;
    int live = 0;
    std::string log;
    // The child needs 5 frames, so it is still running when both waiters ask for it. Only the
    // first is kept as its waiter.
    RoutineHandle child = host.Start(ChildFrames(5, &live, &log));
    host.Start(AwaitHandle(child, &live, &log));
    host.Start(AwaitHandle(child, &live, &log));  // second waiter: goes straight on
    EXPECT_EQ(log, "waiter-resumed;");
    RoutineHandle self;
    self = host.Start(AwaitOwnHandle(&self, &log));
    StepFrames(1);
    EXPECT_EQ(log, "waiter-resumed;went-on;");
    // One line for the second waiter and one for the routine that awaits itself.
    EXPECT_EQ(capture.Count(), 2u);
    StepFrames(5);
    EXPECT_EQ(log, "waiter-resumed;went-on;child-done;waiter-resumed;");
}

// ---- hosts

TEST(Routine, DeactivatingTheHostStopsRoutinesForGood) {
    RoutineHost host;
    int live = 0;
    std::string log;
    Resumed r;
    RoutineHandle h = host.Start(ParentOf(false, 3, &live, &log, &r));
    StepFrames(1);
    host.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
    host.SetActive(true);
    StepFrames(10);
    EXPECT_EQ(log, "parent-start;");
    EXPECT_EQ(r.count, 0);
}

TEST(Routine, StartingOnAnInactiveHostLogsAndRunsNothing) {
    log::Capture capture;
    RoutineHost host;
    host.SetActive(false);
    int before = 0;
    int after = 0;
    // Start still returns a handle, but the body is not entered, not even up to its first wait.
    RoutineHandle h = host.Start(CountSteps(&before, &after));
    EXPECT_EQ(before, 0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, log::Level::Error);
    StepFrames(2);
    EXPECT_EQ(after, 0);
}

TEST(Routine, StopAllStopsOnlyThatHost) {
    RoutineHost a;
    RoutineHost b;
    Resumed ra;
    Resumed rb;
    a.Start(WaitThenMark(0.1, &ra));
    b.Start(WaitThenMark(0.1, &rb));
    a.StopAll();
    StepFrames(10);
    EXPECT_EQ(ra.count, 0);
    EXPECT_EQ(rb.count, 1);
}

TEST(Routine, DestroyingTheHostStopsEverythingAndHandlesLapse) {
    int live = 0;
    std::string log;
    Resumed r;
    RoutineHandle h;
    {
        RoutineHost host;
        h = host.Start(ParentOf(false, 3, &live, &log, &r));
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(h.IsRunning());
    // The handle has outlived its host here. Stop on it, and on a handle that was never assigned,
    // must do nothing.
    h.Stop();
    StepFrames(5);
    EXPECT_EQ(r.count, 0);
    RoutineHandle empty;
    EXPECT_FALSE(empty.IsRunning());
    empty.Stop();
}

Routine StopOwnHostThenWait(RoutineHost* host, int* live, int* after) {
    Tracked t(live);
    // The coroutine is executing at this point and cannot be destroyed while it runs, so the stop
    // takes effect at the next co_await. Code between the two would still run.
    host->StopAll();
    co_await WaitNextFrame();
    ++*after;
}

TEST(Routine, StoppingItselfWhileRunningEndsAtTheNextWait) {
    RoutineHost host;
    int live = 0;
    int after = 0;
    RoutineHandle h = host.Start(StopOwnHostThenWait(&host, &live, &after));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
    StepFrames(3);
    EXPECT_EQ(after, 0);
}

Routine DestroyOwnHost(std::unique_ptr<RoutineHost>* host, int* live, int* after) {
    Tracked t(live);
    // Moves the reset out of Start, so the host is not destroyed while its own member function is
    // on the stack.
    co_await WaitNextFrame();
    host->reset();
    co_await WaitNextFrame();
    ++*after;
}

TEST(Routine, DestroyingItsOwnHostFromInsideIsSafe) {
    auto host = std::make_unique<RoutineHost>();
    int live = 0;
    int after = 0;
    host->Start(DestroyOwnHost(&host, &live, &after));
    StepFrames(4);
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(after, 0);
}

// ---- exceptions

Routine ThrowAfterAFrame(const char* what, int* live) {
    Tracked t(live);
    co_await WaitNextFrame();
    throw std::runtime_error(what);
}

TEST(Routine, ExceptionEndsThatRoutineWithOneLogLine) {
    log::Capture capture;
    RoutineHost host;
    int live = 0;
    Resumed other;
    RoutineHandle bad = host.Start(ThrowAfterAFrame("kaput", &live));
    host.Start(WaitThenMark(0.1, &other));
    StepFrames(10);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(capture.CountContaining("kaput"), 1u);
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_EQ(other.count, 1);
}

Routine CatchChildError(int* live, std::string* log) {
    try {
        co_await ThrowAfterAFrame("child failed", live);
    } catch (const std::runtime_error& e) {
        log->append(e.what());
    }
    // Placed after the handler because C++ does not allow co_await inside a catch block. It shows
    // that the parent can suspend again after the child's error.
    co_await WaitNextFrame();
    log->append(";parent-went-on");
}

TEST(Routine, ExceptionInAChildIsRethrownInTheParent) {
    log::Capture capture;
    RoutineHost host;
    int live = 0;
    std::string log;
    host.Start(CatchChildError(&live, &log));
    StepFrames(3);
    EXPECT_EQ(log, "child failed;parent-went-on");
    // The parent handled the exception, so nothing is logged, unlike one that leaves a routine
    // started directly on a host.
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_EQ(live, 0);
}

TEST(Routine, DiscardedRoutineThatNeverStartedIsFreed) {
    int live = 0;
    std::string log;
    {
        // Calling the coroutine only creates it; the body waits for Start or co_await. Its Tracked
        // is never constructed, so there is no count to undo when the object goes out of scope.
        Routine r = ChildFrames(1, &live, &log);
        EXPECT_EQ(live, 0);  // the body has not run yet
    }
    EXPECT_EQ(log, "");
}

}  // namespace
}  // namespace bb
