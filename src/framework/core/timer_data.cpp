/*
 * Stamps timer start dates on first read and lists records by id, refreshing a listed record
 * instead of adding a second.
 */
#include "framework/core/timer_data.h"

#include "framework/core/wall_clock.h"

namespace bb {

DateTime TimerData::StartDate() {
    if (!HasStartDate()) {
        _startDate = WallClock::Now();
    }
    return _startDate;
}

void TimerRecordList::AddTimerData(std::shared_ptr<TimerData> data) {
    if (!data) {
        return;
    }
    if (auto existing = GetTimerData(data->id)) {
        if (existing != data) {
            // An unset date is stamped by this read, so adding a fresh record restarts the listed
            // one at the current time.
            existing->SetStartDate(data->StartDate());
        }
        return;
    }
    _records.push_back(std::move(data));
}

std::shared_ptr<TimerData> TimerRecordList::GetTimerData(const std::string& id) const {
    for (const auto& record : _records) {
        if (record->id == id) {
            return record;
        }
    }
    return nullptr;
}

}  // namespace bb
