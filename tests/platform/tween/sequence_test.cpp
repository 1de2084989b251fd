/*
 * Checks how sequences lay tweens, intervals and callbacks on one timeline and how the playhead
 * then runs them. A test builds a sequence, steps the frame loop and compares values, start times
 * or an event log. Building must be finished before the first update, since the structure is
 * frozen from then on. Times are absolute clock readings, so the expected numbers assume a clock
 * at 0 when a test begins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/clock.h"
#include "platform/loop/frame_loop.h"
#include "platform/tween/tween.h"

namespace bb {
namespace {

void Step(double seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        FrameLoop::Instance().Step(seconds);
    }
}

// A linear 0 -> 10 tween that remembers the game time its start value was read at.
struct Probe {
    float v = 0;
    // A value of -1 means the getter was never called, so the tween never started.
    double startedAt = -1;
    // The closures keep this pointer, so a Probe must stay at its address and outlive the tween.
    TweenHandle Make(float duration) {
        return To<float>(
                   [this] {
                       startedAt = Clock::Instance().Time();
                       return v;
                   },
                   [this](float x) { v = x; }, 10.0f, duration)
            .SetEase(Ease::Linear);
    }
};

enum class Op { Append, Join, Insert, Interval, Prepend, Callback };

// For Prepend, as for Interval, the first number is the length of the gap; a Callback uses none of
// them.
struct Build {
    Op op;
    float a = 0;      // duration of the tween, or the interval
    float at = 0;     // Insert position
    float delay = 0;  // the tween's own delay
};

struct CursorCase {
    const char* name;
    std::vector<Build> ops;
    std::vector<double> starts;  // of the tweens, in build order
    double length;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CursorCase& c, std::ostream* os) {
    *os << c.name;
}

class Cursor : public testing::TestWithParam<CursorCase> {};

// Replays the listed operations on a fresh sequence, checks the computed length, then plays it to
// 0.2 s past its end. Layout and playback are checked apart, so an entry placed rightly but
// started late still fails.
TEST_P(Cursor, PlacesEntriesOnTheTimeline) {
    const CursorCase& c = GetParam();
    // Sized once and never grown, because the tweens hold pointers to the elements. There is one
    // per operation so the indexes match; those for intervals and callbacks stay unused.
    std::vector<Probe> probes(c.ops.size());
    SequenceHandle seq = NewSequence();
    double completedAt = -1;
    seq.OnComplete([&] { completedAt = Clock::Instance().Time(); });
    std::vector<Probe*> tweens;
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
        const Build& b = c.ops[i];
        // Tween operations break out to the push_back below. The others use continue, which goes
        // to the next operation, so the list holds tweens alone and lines up with the expected
        // starts.
        switch (b.op) {
            case Op::Append:
                seq.Append(probes[i].Make(b.a).SetDelay(b.delay));
                break;
            case Op::Join:
                seq.Join(probes[i].Make(b.a).SetDelay(b.delay));
                break;
            case Op::Insert:
                seq.Insert(b.at, probes[i].Make(b.a).SetDelay(b.delay));
                break;
            case Op::Interval:
                seq.AppendInterval(b.a);
                continue;
            case Op::Prepend:
                seq.PrependInterval(b.a);
                continue;
            case Op::Callback:
                seq.AppendCallback([] {});
                continue;
        }
        tweens.push_back(&probes[i]);
    }
    EXPECT_NEAR(seq.Duration(), c.length, 1e-6);
    ASSERT_EQ(tweens.size(), c.starts.size());
    // Steps of 10 ms: a start at s is read at the first update at or after s.
    Step(0.01, static_cast<int>(c.length * 100) + 20);
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        // A start at 0 cannot be read before the first update at 0.01, hence the max. The
        // tolerance is one step plus a little, as rounding may push a start to the next frame.
        EXPECT_NEAR(tweens[i]->startedAt, std::max(c.starts[i], 0.01), 0.0101) << "tween " << i;
        EXPECT_FLOAT_EQ(tweens[i]->v, 10) << "tween " << i;
    }
    EXPECT_NEAR(completedAt, c.length, 0.0101);
}

// A Join aligns with the start of the entry before it and an Append goes to the current end.
// Insert 1 s at 0.5 ends at 1.5, where the Append starts, giving 2.5. Prepending 0.5 moves the
// first tween to 0.5 and the join point with it. A callback at 1 counts as an entry, so the joined
// 0.5 s tween runs from 1 to 1.5. A delay of 0.3 also moves the point a later Join uses.
INSTANTIATE_TEST_SUITE_P(
    All, Cursor,
    testing::Values(
        // The worked example: append A, join B, interval, join C. A and B start at 0; the
        // interval sets L = D = 1, so C starts at 1.0 (not after the interval); D = 2.
        CursorCase{"appendJoinIntervalJoin",
                   {{Op::Append, 1}, {Op::Join, 0.5f}, {Op::Interval, 0.5f}, {Op::Join, 1}},
                   {0.0, 0.0, 1.0},
                   2.0},
        CursorCase{"appendAppendJoin",
                   {{Op::Append, 1}, {Op::Append, 1}, {Op::Join, 0.5f}},
                   {0.0, 1.0, 1.0},
                   2.0},
        CursorCase{"delayMovesIntoTheTimeline",
                   {{Op::Append, 1, 0, 0.3f}, {Op::Join, 0.5f}},
                   {0.3, 0.3},
                   1.3},
        CursorCase{"insertThenAppend", {{Op::Insert, 1, 0.5f}, {Op::Append, 1}}, {0.5, 1.5}, 2.5},
        CursorCase{"prependShiftsEverythingAndTheCursor",
                   {{Op::Append, 1}, {Op::Prepend, 0.5f}, {Op::Join, 1}},
                   {0.5, 0.5},
                   1.5},
        CursorCase{"callbackIsAnEntryForJoin",
                   {{Op::Append, 1}, {Op::Callback}, {Op::Join, 0.5f}},
                   {0.0, 1.0},
                   1.5},
        CursorCase{"intervalThenAppend",
                   {{Op::Append, 1}, {Op::Interval, 0.5f}, {Op::Append, 1}},
                   {0.0, 1.5},
                   2.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sequence, WorkedExampleValuesAlongTheWay) {
    Probe a, b, c;
    SequenceHandle seq = NewSequence();
    seq.Append(a.Make(1)).Join(b.Make(0.5f)).AppendInterval(0.5f).Join(c.Make(1));
    // At 0.5 s the first tween is halfway, the second has just finished, and the third does not
    // start until 1.0.
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(a.v, 5);
    EXPECT_FLOAT_EQ(b.v, 10);
    EXPECT_FLOAT_EQ(c.v, 0);
    Step(0.25, 4);  // playhead 1.5
    EXPECT_FLOAT_EQ(a.v, 10);
    // The third tween has run for 0.5 of its 1 s, so it is at 5.
    EXPECT_FLOAT_EQ(c.v, 5);
}

TEST(Sequence, NestedTweenReadsItsStartWhenThePlayheadReachesIt) {
    Probe a, b;
    SequenceHandle seq = NewSequence();
    seq.Append(a.Make(0.5f)).Append(b.Make(0.5f));
    Step(0.25);
    b.v = 4;  // changed before the playhead reaches b
    Step(0.25, 2);
    // The step lands exactly on the boundary, and the start is read in that same update. One more
    // step puts the tween halfway from 4 to 10, at 7.
    EXPECT_NEAR(b.startedAt, 0.5, 1e-9);
    EXPECT_NEAR(b.v, 4 + 6 * 0.5f, 1e-5);
}

TEST(Sequence, NestedTweensKeepTheirOwnEase) {
    float x = 0;
    SequenceHandle seq = NewSequence();
    seq.Append(To<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f));
    Step(0.25, 2);
    // At half time out-quad gives 1 - 0.5 * 0.5 = 0.75; a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(x, 0.75f);  // out-quad, while the timeline itself is linear
}

// One step of 0.3 s crosses the first tween (0 to 0.1), the callback at 0.1 and the second tween
// (0.1 to 0.2), then goes 0.1 s into the third. Skipped entries must still reach their end values
// and fire in timeline order. The third is at 0.1 / 0.5 of its way, which is 2.
TEST(Sequence, LongFrameStillStartsFinishesAndFiresSkippedEntries) {
    Probe a, b, c;
    std::vector<std::string> events;
    SequenceHandle seq = NewSequence();
    seq.Append(a.Make(0.1f).OnComplete([&] { events.push_back("a"); }))
        .AppendCallback([&] { events.push_back("cb"); })
        .Append(b.Make(0.1f).OnComplete([&] { events.push_back("b"); }))
        .Append(c.Make(0.5f).OnComplete([&] { events.push_back("c"); }));
    seq.OnComplete([&] { events.push_back("seq"); });
    Step(0.3);
    EXPECT_FLOAT_EQ(a.v, 10);
    EXPECT_FLOAT_EQ(b.v, 10);
    EXPECT_NEAR(c.v, 2, 1e-5);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "cb", "b"}));
    Step(0.3, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "cb", "b", "c", "seq"}));
}

// The sequence's own delay counts towards its length: 0.5 + 1 = 1.5. The nested tween reads its
// start when the delay has run out, not at the first update.
TEST(Sequence, DelayIsPartOfTheTimeline) {
    Probe a;
    double completedAt = -1;
    SequenceHandle seq = NewSequence();
    seq.Append(a.Make(1));
    seq.SetDelay(0.5f);
    seq.OnComplete([&] { completedAt = Clock::Instance().Time(); });
    Step(0.25);
    EXPECT_NEAR(seq.Duration(), 1.5f, 1e-6);
    Step(0.25, 7);
    EXPECT_NEAR(a.startedAt, 0.5, 1e-9);
    EXPECT_NEAR(completedAt, 1.5, 1e-9);
}

// Cycle one runs up and cycle two runs back. At 1.25 s the playhead is 0.25 into the way back, so
// the value is 7.5, and at 2 s it is 0. Completion fires once for the whole run, not once per
// cycle.
TEST(Sequence, YoyoTwiceEndsBackAtTheStart) {
    Probe a;
    int completes = 0;
    SequenceHandle seq = NewSequence();
    seq.Append(a.Make(1));
    seq.SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(a.v, 5);
    Step(0.25, 3);
    EXPECT_FLOAT_EQ(a.v, 7.5f);
    Step(0.25, 3);
    EXPECT_FLOAT_EQ(a.v, 0);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(seq.IsActive());
}

// A cycle lasts 2 s, so ten steps of 0.25 reach 2.5 s, or 0.5 into the second cycle. The second
// tween finished at 10 in the first cycle and must be back at 0 before its next turn. The callback
// sits at 1 s of a cycle and has fired once by now; the second firing is due at 3 s.
TEST(Sequence, RestartLoopsReplayFromTheCapturedStart) {
    Probe a, b;
    std::string callbacks;
    SequenceHandle seq = NewSequence();
    seq.Append(a.Make(1)).AppendCallback([&] { callbacks += "x"; }).Append(b.Make(1));
    seq.SetLoops(3);
    Step(0.25, 10);  // playhead 0.5 of cycle 1 (the second)
    EXPECT_FLOAT_EQ(a.v, 5);
    EXPECT_FLOAT_EQ(b.v, 0);  // rewound with the cycle
    EXPECT_EQ(callbacks, "x");
    Step(0.25, 40);
    EXPECT_FLOAT_EQ(b.v, 10);
    EXPECT_EQ(callbacks, "xxx");
    EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, EndlessSequenceNeverCompletes) {
    Probe a;
    int completes = 0;
    SequenceHandle seq = NewSequence();
    seq.Append(a.Make(0.2f));
    seq.SetLoops(-1).OnComplete([&] { ++completes; });
    // 10.5 s over a cycle of 0.2 s is 52.5 cycles, so the value is halfway. The looser tolerance
    // below allows for time added up over many steps.
    Step(0.1, 105);
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_NEAR(a.v, 5, 1e-3);
}

TEST(Sequence, StructureIsFrozenAfterTheFirstUpdate) {
    log::Capture capture;
    Probe a, late;
    SequenceHandle seq = NewSequence();
    seq.Append(a.Make(1));
    Step(0.1);
    // This tween is fresh, so the refusal comes from the sequence having been updated already. The
    // length stays at 1 and one message is logged.
    TweenHandle lateTween = late.Make(1);
    seq.Append(lateTween);
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_FLOAT_EQ(seq.Duration(), 1);
    Step(0.1);
    EXPECT_NEAR(late.v, 1, 1e-5);  // refused, so it plays on its own
}

// A tween may belong to one sequence at most and must not have been updated before it is appended.
// Each of the three refused appends logs once, and the second sequence keeps a length of 0.
TEST(Sequence, RefusesTweensThatAreNotFresh) {
    log::Capture capture;
    Probe a, b;
    SequenceHandle first = NewSequence();
    SequenceHandle second = NewSequence();
    TweenHandle shared = a.Make(1);
    first.Append(shared);
    second.Append(shared);  // already nested
    TweenHandle running = b.Make(1);
    Step(0.1);
    SequenceHandle third = NewSequence();
    third.Append(running);  // already started
    first.Append(first);    // itself
    EXPECT_EQ(capture.Count(), 3u);
    EXPECT_FLOAT_EQ(second.Duration(), 0);
}

TEST(Sequence, NestedSequencePlaysAsOneEntry) {
    Probe a, b, c;
    SequenceHandle inner = NewSequence();
    // The inner sequence is 1 s long and enters the outer one as a single entry from 1 to 2, so
    // its tweens start at 1.0 and 1.5 on the outer timeline.
    inner.Append(b.Make(0.5f)).Append(c.Make(0.5f));
    SequenceHandle outer = NewSequence();
    outer.Append(a.Make(1)).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 2);
    // At 1.5 s the inner playhead is at 0.5: the first inner tween is done and the second is only
    // at its start.
    Step(0.25, 6);
    EXPECT_NEAR(b.startedAt, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(b.v, 10);
    EXPECT_FLOAT_EQ(c.v, 0);
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(c.v, 10);
    EXPECT_FALSE(outer.IsActive());
}

TEST(Sequence, KillCompleteRunsTheRestAndNestedTweensCannotBeKilledAlone) {
    log::Capture capture;
    Probe a, b;
    std::string events;
    SequenceHandle seq = NewSequence();
    TweenHandle nested = a.Make(1);
    seq.Append(nested).AppendCallback([&] { events += "cb;"; }).Append(b.Make(1));
    seq.OnComplete([&] { events += "done;"; });
    Step(0.25, 2);
    // The sequence drives this tween, so killing it alone is refused with a message and it stays
    // active.
    nested.Kill();
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_TRUE(nested.IsActive());
    // Killing with completion plays the remaining timeline: both tweens reach 10, the callback
    // fires, and the sequence's own completion comes last.
    seq.Kill(true);
    EXPECT_FLOAT_EQ(a.v, 10);
    EXPECT_FLOAT_EQ(b.v, 10);
    EXPECT_EQ(events, "cb;done;");
    EXPECT_FALSE(nested.IsActive());
}

TEST(Sequence, CallbackKillingItsSequenceStopsTheRestOfThePass) {
    Probe a, b;
    SequenceHandle seq = NewSequence();
    // The callback captures the handle by reference and kills the sequence while it is being
    // updated. The first step of 0.25 would also cover the last tween (0.1 to 0.2), so a start
    // still at -1 shows the pass stopped at the callback.
    seq.Append(a.Make(0.1f)).AppendCallback([&] { seq.Kill(); }).Append(b.Make(0.1f));
    Step(0.25, 4);
    EXPECT_FLOAT_EQ(a.v, 10);
    EXPECT_EQ(b.startedAt, -1);
    EXPECT_FALSE(seq.IsActive());
}

// With no entries the length is 0, so completion comes in the first update, and the two further
// steps must not repeat it.
TEST(Sequence, EmptySequenceCompletesOnItsFirstUpdate) {
    int completes = 0;
    SequenceHandle seq = NewSequence();
    seq.OnComplete([&] { ++completes; });
    Step(0.1, 3);
    EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace bb
