#pragma once
// Whether the device has any way to reach the internet: on the desktop some network interface
// that is up, not the loopback, and has an address; in the browser what the browser knows (it is
// online, and the page's last request did not fail for want of a network). It says nothing about
// whether a server answers.
#include <optional>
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
// The interfaces the system reports now (none in the browser).
std::vector<Interface> SystemInterfaces();
// The device's own answer, without the forced one.
bool DeviceReachable();
// AnyReachable(SystemInterfaces()), unless an answer is forced.
bool IsInternetReachable();
// Forces the answer of IsInternetReachable (automation plays the offline path so); none goes
// back to the device's real state. Main thread only.
void SetForced(std::optional<bool> reachable);
std::optional<bool> Forced();

}  // namespace bb::reachability
