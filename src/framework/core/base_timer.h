#pragma once
// A wall-clock timer from a start date to an end date (start + duration seconds), read against
// the local WallClock at each update, so time passes while the app is paused.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/timer_data.h"
#include "platform/text/format/date_time.h"

namespace bb {

class BaseTimer {
  public:
    using Hook = std::function<void(BaseTimer&)>;

    static constexpr std::string_view COUNTDOWN_FORMAT_MMSS = "mm\\:ss";
    static constexpr std::string_view COUNTDOWN_FORMAT_HHMMSS = "hh\\:mm\\:ss";
    static constexpr std::string_view TIME_STAMP_FMT = "yyyy-MM-dd hh:mm:ss";
    static constexpr int kDefaultPeriodSeconds = 180;  // used when duration is not positive

    BaseTimer() = default;
    // The start date comes from the record (stamping now into it when unset).
    explicit BaseTimer(std::shared_ptr<TimerData> data);
    explicit BaseTimer(std::string id);

    int duration = 0;  // seconds
    Hook OnTrigger;    // a looping timer's period ended
    Hook OnComplete;   // a one-shot timer ended
    Hook OnUpdate;     // every update while running, after the two above

    bool IsLoop() const { return _isLoop; }
    void SetIsLoop(bool loop) { _isLoop = loop; }
    bool IsRunning() const { return _isRunning; }
    TimerType Type() const { return _type; }
    void SetType(TimerType type) { _type = type; }
    // The record's id; empty without a record.
    const std::string& ID() const;
    const std::shared_ptr<TimerData>& Data() const { return _data; }
    const DateTime& StartDate() const { return _startDate; }
    const DateTime& EndDate() const { return _endDate; }

    // now >= start + duration.
    bool IsTriggered() const;

    // Keeps a start date already set (a rebuilt timer ends where it would have); an unset one
    // (year 1970 or earlier) becomes now.
    void Start();
    void Stop() { _isRunning = false; }
    // One tick: ends the period when due (a looping timer restarts from now and triggers, a
    // one-shot one stops and completes), then calls OnUpdate if it was running.
    void Update();
    // The period starts now; the record follows.
    void RefreshStartDate();

    // Time left until the end date as "hh:mm:ss" (or "mm:ss" for COUNTDOWN_FORMAT_MMSS; any
    // other format gives the hours form). A passed end date shows its magnitude.
    std::string GetCountDownString(std::string_view fmt = COUNTDOWN_FORMAT_HHMMSS) const;
    // Whole periods between the start date and endTime. A duration <= 0 becomes 180, kept.
    int GetTriggerTimes(const DateTime& endTime);

  private:
    bool _isLoop = false;
    bool _isRunning = false;
    TimerType _type = TimerType::Default;
    std::shared_ptr<TimerData> _data;
    DateTime _startDate{};
    DateTime _endDate{};
};

}  // namespace bb
