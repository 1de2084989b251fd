#pragma once
// TimerMan keeps the live wall-clock timers, creates and resumes them by id, and updates the
// running ones when ticked. Records (id + start date) live in an ITimerRecordStore — the
// player data manager hands its own to Init — so a timer rebuilt on an id within one run keeps
// its start date. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/base_timer.h"
#include "framework/core/singleton.h"
#include "framework/core/timer_data.h"

namespace bb {

class TimerMan : public GSingleton<TimerMan> {
  public:
    using TimerPtr = std::shared_ptr<BaseTimer>;
    using Hook = BaseTimer::Hook;

    static constexpr std::string_view TIMER_ID_ENERGY = "timer_energy";
    static constexpr std::string_view TIMER_ID_BUFFENERGY = "timer_buff_energy";
    static constexpr std::string_view TIMER_ID_BUFFCOIN = "timer_buff_coin";
    static constexpr std::string_view TIMER_ID_TIMINGMONEY = "timer_timing_Money";

    // Takes the record store (null: a private list) and starts an empty timer list. The store
    // must outlive its use here. Until Init the private list is used.
    void Init(ITimerRecordStore* store = nullptr);

    // A timer on `data`, appended to the live list; `data` goes to the record store.
    TimerPtr SetupTimer(std::shared_ptr<TimerData> data);
    // Update() on every running timer, in list order. `delta` is not used: timers read the
    // wall clock. Timers added by a hook during the pass are updated from the next pass.
    void OnSecond(float delta);
    // The first live timer with that id, or null.
    TimerPtr GetTimer(std::string_view id) const;
    // Rebuilds a timer on the record made earlier in this run (not started); null when the id
    // has no record.
    TimerPtr GetTimer(const std::string& id, int duration, Hook updateHandle, Hook complete,
                      TimerType type);
    TimerPtr GetTimer(const std::string& id, int duration, Hook triggerHandle, TimerType type);
    // Drops a live timer from the list (its record stays).
    void RemoveTimer(const TimerPtr& timer);

    const std::vector<TimerPtr>& Timers() const { return _timerList; }
    ITimerRecordStore& Records() const { return *_store; }

    // On the listed record for `id` or a new one: set up, configured and started.
    static TimerPtr CreateTimer(const std::string& id, int duration, Hook updateHandle,
                                Hook complete, TimerType type = TimerType::Default);
    // The same with a trigger hook, not started.
    static TimerPtr CreateTriggerTimer(const std::string& id, int duration, Hook triggerHandle,
                                       Hook updateHandle, TimerType type = TimerType::Default);

  private:
    friend class GSingleton<TimerMan>;
    TimerMan() = default;

    std::shared_ptr<TimerData> RecordFor(const std::string& id) const;
    // SetupTimer on `record`, with its duration and type set.
    TimerPtr SetupConfigured(std::shared_ptr<TimerData> record, int duration, TimerType type);

    TimerRecordList _ownRecords;
    ITimerRecordStore* _store = &_ownRecords;
    std::vector<TimerPtr> _timerList;
};

}  // namespace bb
