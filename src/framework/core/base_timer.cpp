/*
 * Drives a timer by comparing wall-clock dates instead of adding up frame times. Start() fixes the
 * end date from the start date and duration, and Update() must then be called regularly to notice
 * that it has passed and run the hooks. A looping timer moves its start date on and writes it to
 * the record, if there is one, while a one-shot timer just stops.
 */
#include "framework/core/base_timer.h"

#include <cmath>
#include <limits>

#include "framework/core/wall_clock.h"
#include "platform/text/format/format.h"

namespace bb {

BaseTimer::BaseTimer(std::shared_ptr<TimerData> data) : _data(std::move(data)) {
    if (_data) {
        _startDate = _data->StartDate();
    }
}

BaseTimer::BaseTimer(std::string id) : BaseTimer(std::make_shared<TimerData>(std::move(id))) {}

const std::string& BaseTimer::ID() const {
    // The function returns a reference, so the fallback has to outlive the call.
    static const std::string kNone;
    return _data ? _data->id : kNone;
}

bool BaseTimer::IsTriggered() const {
    // Uses the current duration and ignores whether the timer is running, whereas Update()
    // compares with the stored end date.
    return WallClock::Now().ToEpochMilliseconds() >=
           _startDate.AddSeconds(duration).ToEpochMilliseconds();
}

void BaseTimer::Start() {
    if (_startDate.year <= 1970) {
        _startDate = WallClock::Now();
    }
    // Computed once, so set the duration before calling Start(); a later change does not move the
    // end date until the next Start() or RefreshStartDate().
    _endDate = _startDate.AddSeconds(duration);
    _isRunning = true;
}

void BaseTimer::Update() {
    if (!_isRunning) {
        return;
    }
    if (WallClock::Now().ToEpochMilliseconds() >= _endDate.ToEpochMilliseconds()) {
        if (_isLoop) {
            // Refreshed before the hook, so the hook sees the new period. Missed periods are not
            // made up: with a duration of 180, an update 500 seconds late triggers once.
            RefreshStartDate();
            if (OnTrigger) {
                OnTrigger(*this);
            }
        } else {
            // Stopped before the hook so that a hook which restarts the timer keeps it running.
            _isRunning = false;
            if (OnComplete) {
                OnComplete(*this);
            }
        }
    }
    // Also runs on the tick that completed the timer or whose hook stopped it, since the running
    // flag is tested only on entry.
    if (OnUpdate) {
        OnUpdate(*this);
    }
}

void BaseTimer::RefreshStartDate() {
    _startDate = WallClock::Now();
    _endDate = _startDate.AddSeconds(duration);
    if (_data) {
        _data->SetStartDate(_startDate);
    }
}

std::string BaseTimer::GetCountDownString(std::string_view fmt) const {
    double left = DateTime::SecondsBetween(_endDate, WallClock::Now());
    return fmt == COUNTDOWN_FORMAT_MMSS ? FormatSpanMmSs(left) : FormatSpanHhMmSs(left);
}

int BaseTimer::GetTriggerTimes(const DateTime& endTime) {
    if (duration <= 0) {
        duration = kDefaultPeriodSeconds;
    }
    double span = std::trunc(DateTime::SecondsBetween(endTime, _startDate));
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    // Clamped first because converting a double outside the int range is undefined.
    int seconds = static_cast<int>(span > kMax ? kMax : span < kMin ? kMin : span);
    // Division drops the fraction: 400 seconds at 180 give 2. An end time before the start gives
    // zero or a negative count.
    return seconds / duration;
}

}  // namespace bb
