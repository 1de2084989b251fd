/*
 * Reads CPU times and peak memory from the system's clock and resource calls, answering 0 when a
 * call fails.
 */
#include "app/automation/process_stats.h"

#include <sys/resource.h>

#include <ctime>

namespace bb::automation {
namespace {

double Seconds(clockid_t clock) {
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return 0;
    // Seconds and nanoseconds are joined: 2 s and 500,000,000 ns give 2.5.
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

double ProcessCpuSeconds() {
    return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double ThreadCpuSeconds() {
    return Seconds(CLOCK_THREAD_CPUTIME_ID);
}

std::int64_t PeakRssKiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return usage.ru_maxrss;  // Linux reports KiB
}

}  // namespace bb::automation
