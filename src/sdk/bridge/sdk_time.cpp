#include "sdk/bridge/sdk_time.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace bb::sdk_time {
namespace {

std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}

std::function<std::int64_t()>& Clock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Seconds east of UTC in force at Unix second `t`.
std::int64_t OffsetAt(std::time_t t) {
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return 0;
    return local.tm_gmtoff;
}

}  // namespace

std::int64_t NowUnixMilliseconds() {
    {
        std::lock_guard lock(ClockMutex());
        if (Clock())
            return Clock()();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SetClockForTests(std::function<std::int64_t()> unixMilliseconds) {
    std::lock_guard lock(ClockMutex());
    Clock() = std::move(unixMilliseconds);
}

DateTime LocalNow() {
    return UnixMillisecondsToLocal(NowUnixMilliseconds());
}

std::int64_t LocalToUnixMilliseconds(const DateTime& local) {
    // A zone changes its offset at most once within a day, so the offsets in force a day before
    // and a day after are the only candidates; a candidate is right when it reads back as the
    // same wall clock.
    const std::int64_t wallMs = local.ToEpochMilliseconds();
    const std::int64_t wallSec = FloorDiv(wallMs, 1000);
    const std::int64_t before = OffsetAt(static_cast<std::time_t>(wallSec - 86'400));
    const std::int64_t after = OffsetAt(static_cast<std::time_t>(wallSec + 86'400));
    std::int64_t chosen = wallSec - before;  // also the answer inside a gap
    bool found = false;
    for (std::int64_t offset : {before, after}) {
        std::int64_t t = wallSec - offset;
        if (t + OffsetAt(static_cast<std::time_t>(t)) != wallSec)
            continue;
        if (!found || t < chosen)
            chosen = t;
        found = true;
    }
    return chosen * 1000 + (wallMs - wallSec * 1000);
}

DateTime UnixMillisecondsToLocal(std::int64_t unixMilliseconds) {
    const std::int64_t sec = FloorDiv(unixMilliseconds, 1000);
    const std::int64_t offset = OffsetAt(static_cast<std::time_t>(sec));
    return DateTime::FromEpochMilliseconds(unixMilliseconds + offset * 1000);
}

}  // namespace bb::sdk_time
