#pragma once
// A timer's record: its id and the start of its current period. Records are shared between a
// timer and the player data's record list (std::shared_ptr), so a timer rebuilt on the same id
// finds the same start date.
#include <memory>
#include <string>
#include <vector>

#include "platform/text/format/date_time.h"

namespace bb {

enum class TimerType { Default = 0, Second = 1, Energy = 2, BuffEnergy = 3, BuffCoin = 4 };

class TimerData {
  public:
    TimerData() = default;
    explicit TimerData(std::string timerId) : id(std::move(timerId)) {}

    std::string id;

    // The year 1970 means "not set": the first read stamps the wall clock's now.
    DateTime StartDate();
    void SetStartDate(const DateTime& start) { _startDate = start; }
    bool HasStartDate() const { return _startDate.year != 1970; }

  private:
    DateTime _startDate{};  // 1970-01-01 00:00:00
};

// Where timer records live for one run of the app (the player data manager implements it;
// TimerRecordList is the plain form).
class ITimerRecordStore {
  public:
    virtual ~ITimerRecordStore() = default;
    // A record with the same id already listed takes over data's start date (data itself is
    // not added); otherwise data is appended.
    virtual void AddTimerData(std::shared_ptr<TimerData> data) = 0;
    // The first record with that id, or null.
    virtual std::shared_ptr<TimerData> GetTimerData(const std::string& id) const = 0;
    virtual std::size_t TimerDataCount() const = 0;
};

class TimerRecordList : public ITimerRecordStore {
  public:
    void AddTimerData(std::shared_ptr<TimerData> data) override;
    std::shared_ptr<TimerData> GetTimerData(const std::string& id) const override;
    std::size_t TimerDataCount() const override { return _records.size(); }

    const std::vector<std::shared_ptr<TimerData>>& Records() const { return _records; }
    void Clear() { _records.clear(); }

  private:
    std::vector<std::shared_ptr<TimerData>> _records;
};

}  // namespace bb
