/*
 * Builds timers on shared records, keeps them in a live list and updates the running ones on each
 * tick. The create and lookup-by-record paths meet in SetupConfigured, which calls SetupTimer and
 * then sets duration and type; the callers add the hooks last. The record store is separate from
 * the live list, so a record can outlast its timer and be used for a new one.
 */
#include "framework/core/timer_man.h"

#include <algorithm>

namespace bb {

void TimerMan::Init(ITimerRecordStore* store) {
    _store = store ? store : &_ownRecords;
    _timerList.clear();
    // Room for at least 10 timers: a store with 3 records reserves 10, one with 25 reserves 25.
    _timerList.reserve(std::max<std::size_t>(10, _store->TimerDataCount()));
}

TimerMan::TimerPtr TimerMan::SetupTimer(std::shared_ptr<TimerData> data) {
    if (!data) {
        data = std::make_shared<TimerData>();
    }
    auto timer = std::make_shared<BaseTimer>(data);
    _timerList.push_back(timer);
    // The store may already list another record under this id. It then takes only the start date,
    // while the timer stays on the data passed in.
    _store->AddTimerData(std::move(data));
    return timer;
}

void TimerMan::OnSecond(float) {
    // A snapshot: hooks may create or remove timers.
    const std::vector<TimerPtr> timers = _timerList;
    // A timer removed by an earlier hook is still in the snapshot, which keeps it alive, and it is
    // updated in this pass if it is still running.
    for (const TimerPtr& timer : timers) {
        if (timer->IsRunning()) {
            timer->Update();
        }
    }
}

TimerMan::TimerPtr TimerMan::GetTimer(std::string_view id) const {
    for (const TimerPtr& timer : _timerList) {
        if (timer->ID() == id) {
            return timer;
        }
    }
    return nullptr;
}

TimerMan::TimerPtr TimerMan::GetTimer(const std::string& id, int duration, Hook updateHandle,
                                      Hook complete, TimerType type) {
    auto record = _store->GetTimerData(id);
    if (!record) {
        return nullptr;
    }
    // Each call appends a new timer, even when a live one has the same id; the lookup by id alone
    // then still returns the older one.
    TimerPtr timer = SetupConfigured(std::move(record), duration, type);
    timer->OnComplete = std::move(complete);
    timer->OnUpdate = std::move(updateHandle);
    return timer;
}

TimerMan::TimerPtr TimerMan::GetTimer(const std::string& id, int duration, Hook triggerHandle,
                                      TimerType type) {
    auto record = _store->GetTimerData(id);
    if (!record) {
        return nullptr;
    }
    TimerPtr timer = SetupConfigured(std::move(record), duration, type);
    timer->OnTrigger = std::move(triggerHandle);
    return timer;
}

void TimerMan::RemoveTimer(const TimerPtr& timer) {
    // Matches the pointer, not the id, so another timer on the same id stays. An unlisted or null
    // pointer changes nothing.
    auto it = std::find(_timerList.begin(), _timerList.end(), timer);
    if (it != _timerList.end()) {
        _timerList.erase(it);
    }
}

std::shared_ptr<TimerData> TimerMan::RecordFor(const std::string& id) const {
    auto record = _store->GetTimerData(id);
    // Starting from the listed record makes timer and store share one object. A new record is not
    // listed here; SetupTimer does that.
    return record ? record : std::make_shared<TimerData>(id);
}

TimerMan::TimerPtr TimerMan::SetupConfigured(std::shared_ptr<TimerData> record, int duration,
                                             TimerType type) {
    TimerPtr timer = SetupTimer(std::move(record));
    timer->duration = duration;
    timer->SetType(type);
    return timer;
}

TimerMan::TimerPtr TimerMan::CreateTimer(const std::string& id, int duration, Hook updateHandle,
                                         Hook complete, TimerType type) {
    TimerMan& man = Instance();
    TimerPtr timer = man.SetupConfigured(man.RecordFor(id), duration, type);
    timer->OnComplete = std::move(complete);
    timer->OnUpdate = std::move(updateHandle);
    // Started last, once duration, type and both hooks are in place.
    timer->Start();
    return timer;
}

TimerMan::TimerPtr TimerMan::CreateTriggerTimer(const std::string& id, int duration,
                                                Hook triggerHandle, Hook updateHandle,
                                                TimerType type) {
    TimerMan& man = Instance();
    TimerPtr timer = man.SetupConfigured(man.RecordFor(id), duration, type);
    timer->OnTrigger = std::move(triggerHandle);
    timer->OnUpdate = std::move(updateHandle);
    return timer;
}

}  // namespace bb
