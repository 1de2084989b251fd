/*
 * Checks the rule that decides reachability from a list of network interfaces, first on made-up
 * lists and then on the machine's own.
 */
#include "platform/device/reachability/reachability.h"

#include <gtest/gtest.h>

namespace bb::reachability {
namespace {

struct Case {
    const char* name;
    std::vector<Interface> interfaces;
    bool reachable;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Reachability : public ::testing::TestWithParam<Case> {};

TEST_P(Reachability, NeedsAnUpNonLoopbackInterfaceWithAnAddress) {
    EXPECT_EQ(AnyReachable(GetParam().interfaces), GetParam().reachable);
}

// The three flags after an interface's name are up, loopback and has an address; the Down and
// NoAddress cases each clear just one that is needed.
INSTANTIATE_TEST_SUITE_P(
    Lists, Reachability,
    ::testing::Values(
        Case{"None", {}, false}, Case{"LoopbackOnly", {{"lo", true, true, true}}, false},
        Case{"Down", {{"eth0", false, false, true}}, false},
        Case{"NoAddress", {{"wlan0", true, false, false}}, false},
        Case{"Ethernet", {{"lo", true, true, true}, {"eth0", true, false, true}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReachabilitySystem, ListsTheLoopbackInterface) {
    bool sawLoopback = false;
    for (const Interface& i : SystemInterfaces())
        sawLoopback = sawLoopback || i.loopback;
    EXPECT_TRUE(sawLoopback);
    // The interfaces are listed afresh for this comparison, so it assumes that none changes state
    // between the two calls.
    EXPECT_EQ(IsInternetReachable(), AnyReachable(SystemInterfaces()));
}

}  // namespace
}  // namespace bb::reachability
