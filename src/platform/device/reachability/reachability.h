#pragma once
// Whether the device has any way to reach the internet: some network interface that is up,
// not the loopback, and has an address. It says nothing about whether a server answers.
#include <string>
#include <vector>

namespace bb::reachability {

struct Interface {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or IPv6 address
};

// The rule on a list of interfaces (pure, for tests).
bool AnyReachable(const std::vector<Interface>& interfaces);
// The interfaces the system reports now.
std::vector<Interface> SystemInterfaces();
// AnyReachable(SystemInterfaces()).
bool IsInternetReachable();

}  // namespace bb::reachability
