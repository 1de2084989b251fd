/*
 * Judges reachability from the machine's own network interfaces, without contacting anything, so
 * true means that a network is attached, not that a server answers. A forced value takes
 * precedence over the interface list until it is cleared.
 */
#include "platform/device/reachability/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

namespace bb::reachability {

bool AnyReachable(const std::vector<Interface>& interfaces) {
    return std::any_of(interfaces.begin(), interfaces.end(),
                       [](const Interface& i) { return i.up && !i.loopback && i.hasAddress; });
}

std::vector<Interface> SystemInterfaces() {
    std::vector<Interface> result;
    ifaddrs* list = nullptr;
    // A failed query gives an empty list, which AnyReachable reports as unreachable.
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        // getifaddrs lists one entry per address; fold them into one per interface.
        auto it = std::find_if(result.begin(), result.end(),
                               [&](const Interface& i) { return i.name == a->ifa_name; });
        if (it == result.end()) {
            result.push_back(Interface{a->ifa_name, false, false, false});
            // push_back may move the elements and invalidate the iterator, so it is taken again.
            it = result.end() - 1;
        }
        it->up = it->up || (a->ifa_flags & IFF_UP) != 0;
        it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
        // An entry may come without an address, and link-layer addresses do not count; IPv4 or
        // IPv6 is required.
        if (a->ifa_addr != nullptr &&
            (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) {
            it->hasAddress = true;
        }
    }
    freeifaddrs(list);
    return result;
}

namespace {
std::optional<bool>& ForcedSlot() {
    static std::optional<bool> forced;
    return forced;
}
}  // namespace

bool IsInternetReachable() {
    // Tests whether a value is set, not whether it is true, so a forced false also skips the
    // system query.
    if (const std::optional<bool>& forced = ForcedSlot())
        return *forced;
    return AnyReachable(SystemInterfaces());
}

// Passing an empty optional returns to the real interface state.
void SetForced(std::optional<bool> reachable) {
    ForcedSlot() = reachable;
}

std::optional<bool> Forced() {
    return ForcedSlot();
}

}  // namespace bb::reachability
