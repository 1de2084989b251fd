/*
 * The answer comes from a forced value if one is set, else from the device. Setter and query share
 * one static slot, so a forced answer holds for the whole process until none is set.
 */
#include "platform/device/reachability/reachability.h"

#include <algorithm>

namespace bb::reachability {

bool AnyReachable(const std::vector<Interface>& interfaces) {
    return std::any_of(interfaces.begin(), interfaces.end(),
                       [](const Interface& i) { return i.up && !i.loopback && i.hasAddress; });
}

namespace {
std::optional<bool>& ForcedSlot() {
    static std::optional<bool> forced;
    return forced;
}
}  // namespace

bool IsInternetReachable() {
    // Tests for presence, not value: a forced false is returned as false.
    if (const std::optional<bool>& forced = ForcedSlot())
        return *forced;
    return DeviceReachable();
}

void SetForced(std::optional<bool> reachable) {
    ForcedSlot() = reachable;
}

std::optional<bool> Forced() {
    return ForcedSlot();
}

}  // namespace bb::reachability
