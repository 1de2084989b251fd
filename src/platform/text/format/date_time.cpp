/*
 * Converts between calendar fields and a single count of milliseconds, so that adding and
 * subtracting times is plain integer arithmetic. DaysFromCivil and CivilFromDays are inverses
 * working on whole days, and the DateTime methods add the time of day around them. No zone enters
 * the conversions; just Now consults the machine's zone.
 */
#include "platform/text/format/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace bb {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls last.
    y -= m <= 2;
    // Floors for negative years too: y = -1 gives era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 has era 4, yoe 369 and doy 306, so doe is 135080 and 584388 + 135080 - 719468 =
    // 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096, the final
    // term makes it 145999 / 365 = 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// Plain division truncates towards zero, which would leave moments before 1970 with a negative
// time of day. With -1 ms this gives day -1 and 86399999 ms, that is 1969-12-31 23:59:59.999.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

std::int64_t DateTime::ToEpochMilliseconds() const {
    std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * kMsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
}

DateTime DateTime::FromEpochMilliseconds(std::int64_t ms) {
    DateTime t;
    std::int64_t days = FloorDiv(ms, kMsPerDay);
    std::int64_t inDay = ms - days * kMsPerDay;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(inDay / 3'600'000);
    t.minute = static_cast<int>(inDay / 60'000 % 60);
    t.second = static_cast<int>(inDay / 1000 % 60);
    t.millisecond = static_cast<int>(inDay % 1000);
    return t;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // NaN and infinity have no integer value to round to, so they leave the time unchanged.
    if (!std::isfinite(seconds)) {
        return *this;
    }
    return FromEpochMilliseconds(ToEpochMilliseconds() +
                                 static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

double DateTime::SecondsBetween(const DateTime& a, const DateTime& b) {
    return static_cast<double>(a.ToEpochMilliseconds() - b.ToEpochMilliseconds()) / 1000.0;
}

DateTime DateTime::Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = std::min(local.tm_sec, 59);  // a leap second reads as :59
    // Taken from the same clock reading as the fields above, so the milliseconds belong to that
    // second.
    t.millisecond =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}

}  // namespace bb
