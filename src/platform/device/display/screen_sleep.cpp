/*
 * Holds the flag and its change counter in atomics, so setting and polling may happen on different
 * threads.
 */
#include "platform/device/display/screen_sleep.h"

#include <atomic>

namespace bb::device {
namespace {

std::atomic<bool> g_keepOn{false};
std::atomic<std::uint64_t> g_revision{0};

}  // namespace

void SetKeepScreenOn(bool keepOn) {
    // Setting the same value again does not count. The flag changes before the counter, so whoever
    // sees the new revision also reads the new flag.
    if (g_keepOn.exchange(keepOn) != keepOn)
        ++g_revision;
}

bool KeepScreenOn() {
    return g_keepOn.load();
}

std::uint64_t ScreenSleepRevision() {
    return g_revision.load();
}

}  // namespace bb::device
