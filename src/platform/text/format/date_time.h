#pragma once
// A local calendar date-time (proleptic Gregorian, no time zone attached) and the arithmetic
// the timers need. Values are normalised: month 1-12, day 1-31, hour 0-23, minute and
// second 0-59, millisecond 0-999.
#include <cstdint>

namespace bb {

struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Milliseconds since 1970-01-01 00:00:00 of the same (local) calendar.
    std::int64_t ToEpochMilliseconds() const;
    static DateTime FromEpochMilliseconds(std::int64_t ms);

    // This moment plus `seconds` (rounded to the nearest millisecond).
    DateTime AddSeconds(double seconds) const;
    // (a - b) in seconds, millisecond resolution.
    static double SecondsBetween(const DateTime& a, const DateTime& b);

    // The machine's local time now.
    static DateTime Now();

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace bb
