#pragma once
// Conversions between Unix time stamps and local calendar times, in the device's time zone.
// Stamps are true Unix time (seconds or milliseconds since 1970-01-01 00:00 UTC); a DateTime is a
// local wall-clock reading. The wall clock is replaceable so tests can pin "now".
#include <cstdint>
#include <functional>

#include "platform/text/format/date_time.h"

namespace bb::sdk_time {

// Unix milliseconds now: the system clock unless tests replaced it.
std::int64_t NowUnixMilliseconds();
// Replaces the clock; an empty function restores the system clock.
void SetClockForTests(std::function<std::int64_t()> unixMilliseconds);

// The local time now (from the clock above).
DateTime LocalNow();

// Unix milliseconds of a local time. A wall-clock time that occurs twice (clocks set back) takes
// the earlier moment; one that never occurs (clocks set forward) is read with the offset before
// the change.
std::int64_t LocalToUnixMilliseconds(const DateTime& local);
// Local time of a Unix millisecond stamp (64-bit throughout, so far dates never overflow).
DateTime UnixMillisecondsToLocal(std::int64_t unixMilliseconds);

}  // namespace bb::sdk_time
