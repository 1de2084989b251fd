/*
 * Drives timers with a hand-moved wall clock and explicit OnSecond calls, so no test waits for
 * real time. A timer's start date lives in a TimerData record listed by id, and its end is that
 * start plus the duration; a timer can therefore be dropped and rebuilt without losing elapsed
 * time. Advancing the clock alone runs no hooks: OnSecond, or a direct Update, compares the clock
 * with the end date and calls them. The tests cover resuming, looping, hook order, countdown text
 * and changes made from inside hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/base_timer.h"
#include "framework/core/timer_man.h"
#include "framework/core/wall_clock.h"

namespace bb {
namespace {

// Moves the wall clock by hand; every test starts on the same local moment.
class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _now = DateTime{2025, 6, 1, 10, 0, 0, 0};
        // The lambda reads _now on each call, so a later Advance is visible to timers at once.
        WallClock::SetSource([this] { return _now; });
        TimerMan::Instance().Init(&_records);
    }
    // The source captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { WallClock::SetSource(nullptr); }

    void Advance(double seconds) { _now = _now.AddSeconds(seconds); }
    const DateTime& Now() const { return _now; }

    TimerRecordList _records;
    DateTime _now;
};

TEST_F(TimerTest, RecordStampsNowOnFirstReadOnly) {
    // A new record has no start date; the first read sets it from the clock, and later reads
    // return the same moment.
    TimerData data("t");
    EXPECT_FALSE(data.HasStartDate());
    EXPECT_EQ(data.StartDate(), Now());
    Advance(5);
    EXPECT_EQ(data.StartDate().second, 0);  // kept, not re-stamped
}

TEST_F(TimerTest, RebuiltTimerCompletesSixtySecondsAfterFirstStart) {
    int completed = 0;
    // CreateTimer returns a timer that is already counting, so the record now holds 10:00:00 even
    // though Start is not called here.
    auto first = TimerMan::CreateTimer("rebuild", 60, nullptr, [&](BaseTimer&) { ++completed; });
    TimerMan::Instance().RemoveTimer(first);  // its owner drops it
    first.reset();

    Advance(30);
    // Rebuilds the timer from the record that outlived it. It comes back stopped, and Start keeps
    // the recorded 10:00:00, so the end is 10:01:00 and not 10:01:30.
    auto rebuilt = TimerMan::Instance().GetTimer(
        "rebuild", 60, nullptr, [&](BaseTimer&) { ++completed; }, TimerType::Default);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt->IsRunning());
    rebuilt->Start();
    EXPECT_EQ(rebuilt->EndDate(), (DateTime{2025, 6, 1, 10, 1, 0, 0}));

    Advance(29);
    TimerMan::Instance().OnSecond(1);
    EXPECT_EQ(completed, 0);
    Advance(1);  // 60 s after the first start
    TimerMan::Instance().OnSecond(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(rebuilt->IsRunning());
    // Completion stopped the timer, so another pass does not call the hook again.
    TimerMan::Instance().OnSecond(1);
    EXPECT_EQ(completed, 1);
}

// Without a record there is nothing to resume, and each overload returns null instead of making a
// fresh timer, so a caller has to check.
TEST_F(TimerTest, ResumingAnIdWithoutRecordGivesNone) {
    EXPECT_EQ(TimerMan::Instance().GetTimer("nobody", 10, nullptr, nullptr, TimerType::Default),
              nullptr);
    EXPECT_EQ(TimerMan::Instance().GetTimer("nobody", 10, nullptr, TimerType::Energy), nullptr);
    EXPECT_EQ(TimerMan::Instance().GetTimer("nobody"), nullptr);
}

TEST_F(TimerTest, LoopingTimerTriggersOnceAndRestartsFromTheUpdate) {
    int triggers = 0;
    auto timer = TimerMan::CreateTriggerTimer(
        "loop", 10, [&](BaseTimer&) { ++triggers; }, nullptr);
    timer->SetIsLoop(true);
    timer->Start();
    // Three whole periods have passed, but one pass triggers once and restarts from the clock:
    // start 10:00:35, end 10:00:45. The next 9 seconds stay short of that, and one more reaches
    // it.
    Advance(35);
    TimerMan::Instance().OnSecond(1);
    EXPECT_EQ(triggers, 1);  // missed periods are not caught up
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(timer->StartDate(), Now());
    EXPECT_EQ(timer->EndDate(), Now().AddSeconds(10));
    EXPECT_EQ(timer->Data()->StartDate(), Now());  // the record follows

    Advance(9);
    TimerMan::Instance().OnSecond(1);
    EXPECT_EQ(triggers, 1);
    Advance(1);
    TimerMan::Instance().OnSecond(1);
    EXPECT_EQ(triggers, 2);
}

TEST_F(TimerTest, TriggerTimesCountsWholePeriods) {
    struct Case {
        int duration;
        double elapsed;
        int expected;
        int durationAfter;
    };
    const Case cases[] = {
        {0, 400, 2, 180},   // non-positive duration becomes 180 and stays
        {-5, 360, 2, 180},  //
        {400, 400, 1, 400}, {10, 35.9, 3, 10}, {10, -25, -2, 10},  // truncation toward zero
        {60, 59.99, 0, 60},
    };
    for (const auto& c : cases) {
        BaseTimer timer(std::make_shared<TimerData>("periods"));
        timer.duration = c.duration;
        // The end moment is passed in, so the clock stays put and each case measures from the same
        // start.
        EXPECT_EQ(timer.GetTriggerTimes(Now().AddSeconds(c.elapsed)), c.expected)
            << c.duration << " / " << c.elapsed;
        EXPECT_EQ(timer.duration, c.durationAfter);
    }
}

TEST_F(TimerTest, UpdateRunsAfterCompleteInTheSameUpdate) {
    std::vector<std::string> calls;
    auto timer = TimerMan::CreateTimer(
        "order", 5, [&](BaseTimer&) { calls.push_back("update"); },
        [&](BaseTimer&) { calls.push_back("complete"); });
    // The first pass is before the end, so only update runs. At 5 seconds complete comes first and
    // update still follows, although the timer has just stopped.
    TimerMan::Instance().OnSecond(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"update"}));
    Advance(5);
    TimerMan::Instance().OnSecond(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "complete", "update"}));
    Advance(5);
    TimerMan::Instance().OnSecond(1);  // stopped: no more calls
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TimerTest, CompleteHookMayRestartTheTimer) {
    int completed = 0;
    auto timer = TimerMan::CreateTimer("again", 5, nullptr, [&](BaseTimer& t) {
        ++completed;
        // Start alone keeps the old start date, so the end would already be past and the timer
        // would complete again on the next pass. Refreshing first gives it a full new period.
        t.RefreshStartDate();
        t.Start();
    });
    Advance(5);
    TimerMan::Instance().OnSecond(1);
    // The restart made inside the hook must survive the rest of the update, so the timer may not
    // be stopped after the hook returns.
    EXPECT_TRUE(timer->IsRunning());
    Advance(5);
    TimerMan::Instance().OnSecond(1);
    EXPECT_EQ(completed, 2);
}

TEST_F(TimerTest, CountDownShowsSpanComponents) {
    struct Case {
        int duration;
        double elapsed;
        std::string_view fmt;
        const char* expected;
    };
    // Each field is one component of the remaining span, not a total: 25 hours are 1 day and 1
    // hour and show as "01:00:00", and 90 minutes show as "30:00" without an hour field. Fractions
    // are cut, so 59.5 seconds read 59.
    const Case cases[] = {
        {90 * 60, 0, BaseTimer::COUNTDOWN_FORMAT_HHMMSS, "01:30:00"},
        {25 * 3600, 0, BaseTimer::COUNTDOWN_FORMAT_HHMMSS, "01:00:00"},
        {90 * 60, 0, BaseTimer::COUNTDOWN_FORMAT_MMSS, "30:00"},
        {60, 0.5, BaseTimer::COUNTDOWN_FORMAT_MMSS, "00:59"},
        {60, 75, BaseTimer::COUNTDOWN_FORMAT_HHMMSS, "00:00:15"},  // passed: no sign
    };
    for (const auto& c : cases) {
        auto timer = std::make_shared<BaseTimer>(std::make_shared<TimerData>("cd"));
        timer->duration = c.duration;
        timer->Start();
        Advance(c.elapsed);
        EXPECT_EQ(timer->GetCountDownString(c.fmt), c.expected);
        // Compares two truths: the default format must match in the HHMMSS cases and must differ
        // in the others.
        EXPECT_EQ(c.fmt == BaseTimer::COUNTDOWN_FORMAT_HHMMSS,
                  timer->GetCountDownString() == c.expected);
        // Moves the clock back so that the next case starts from the same moment.
        Advance(-c.elapsed);
    }
}

TEST_F(TimerTest, CreatingTwiceSharesOneRecordAndFindsTheFirst) {
    auto a = TimerMan::CreateTimer("twice", 10, nullptr, nullptr);
    Advance(3);
    // The second timer joins the existing record, so its start stays 3 seconds in the past. Lookup
    // by id still gives the first timer, while the type belongs to each timer separately.
    auto b = TimerMan::CreateTimer("twice", 10, nullptr, nullptr, TimerType::BuffCoin);
    EXPECT_EQ(TimerMan::Instance().GetTimer("twice"), a);
    EXPECT_EQ(a->Data(), b->Data());
    EXPECT_EQ(_records.TimerDataCount(), 1u);
    EXPECT_EQ(b->StartDate(), a->StartDate());  // the listed start date is kept
    EXPECT_EQ(b->Type(), TimerType::BuffCoin);
}

TEST_F(TimerTest, AddingARecordWithAKnownIdMovesTheListedStart) {
    auto listed = std::make_shared<TimerData>("same");
    _records.AddTimerData(listed);
    Advance(100);
    auto newer = std::make_shared<TimerData>("same");
    // The listed object stays in place, so timers that share it remain connected; only its start
    // date moves, here by 100 seconds.
    _records.AddTimerData(newer);
    EXPECT_EQ(_records.TimerDataCount(), 1u);
    EXPECT_EQ(_records.GetTimerData("same"), listed);
    EXPECT_EQ(listed->StartDate(), Now());
}

TEST_F(TimerTest, TriggeredAndStoppedTimers) {
    // A timer works without a record: its id is empty and Start takes the current time.
    BaseTimer timer;  // no record
    EXPECT_EQ(timer.ID(), "");
    timer.duration = 10;
    timer.Start();
    EXPECT_EQ(timer.StartDate(), Now());
    EXPECT_FALSE(timer.IsTriggered());
    Advance(10);
    // Depends on the clock alone, without an Update, and is already true exactly at the end
    // moment.
    EXPECT_TRUE(timer.IsTriggered());
    timer.Stop();
    bool called = false;
    timer.OnComplete = [&](BaseTimer&) { called = true; };
    // The time is up, but a stopped timer ignores Update and does not call its hook.
    timer.Update();
    EXPECT_FALSE(called);
}

TEST_F(TimerTest, HooksMayCreateTimersDuringAPass) {
    int created = 0;
    auto spawner = TimerMan::CreateTimer(
        "spawner", 0,
        [&](BaseTimer&) {
            ++created;
            // This adds to the manager's timers while OnSecond is going through them, so the pass
            // must tolerate a growing list. Null hooks are accepted.
            TimerMan::CreateTimer("child" + std::to_string(created), 0, nullptr, nullptr);
        },
        nullptr);
    // With zero duration the spawner is due on every pass; looping keeps it running instead of
    // stopping after the first.
    spawner->SetIsLoop(true);
    TimerMan::Instance().OnSecond(1);
    // One pass runs the update hook once even though the timer also restarts in it, leaving the
    // spawner and a single child.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(TimerMan::Instance().Timers().size(), 2u);
}

}  // namespace
}  // namespace bb
