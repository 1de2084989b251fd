// The desktop's answer: the network interfaces the system reports.
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

#include "platform/device/reachability/reachability.h"

namespace bb::reachability {

std::vector<Interface> SystemInterfaces() {
    std::vector<Interface> result;
    ifaddrs* list = nullptr;
    // After a failed call there is no list to free; the empty result makes DeviceReachable answer
    // false.
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        // getifaddrs lists one entry per address; fold them into one per interface.
        auto it = std::find_if(result.begin(), result.end(),
                               [&](const Interface& i) { return i.name == a->ifa_name; });
        if (it == result.end()) {
            result.push_back(Interface{a->ifa_name, false, false, false});
            // push_back may have moved the vector's storage, so the iterator is taken afresh.
            it = result.end() - 1;
        }
        it->up = it->up || (a->ifa_flags & IFF_UP) != 0;
        it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
        // An entry may carry no address at all, and other families leave the flag as it was: a
        // link-level entry followed by an IPv4 one ends as one interface with hasAddress true.
        if (a->ifa_addr != nullptr &&
            (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) {
            it->hasAddress = true;
        }
    }
    freeifaddrs(list);
    return result;
}

bool DeviceReachable() {
    return AnyReachable(SystemInterfaces());
}

}  // namespace bb::reachability
