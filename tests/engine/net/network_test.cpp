/*
 * Checks how reachability is worked out from a list of network interfaces. Classify takes the list
 * as an argument, so its rules are tried on lists made by hand, without a network or a Harness.
 * The machine's own interfaces are read in the other two tests, where Reachability must agree with
 * Classify once no override is set.
 */
#include "engine/net/network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// A fully usable interface. The cases below spoil one property at a time, so each condition is
// shown to be needed by itself.
NetworkInterface Up(std::string name) {
    return {.name = std::move(name), .up = true, .running = true, .hasAddress = true};
}

TEST(Network, ReachabilityComesFromUsableInterfacesAndPrefersLocalArea) {
    NetworkInterface lo = Up("lo");
    lo.loopback = true;
    NetworkInterface wifiDown = Up("wlan0");
    wifiDown.up = false;
    NetworkInterface cableUnplugged = Up("eth0");
    cableUnplugged.running = false;
    NetworkInterface noAddress = Up("wlan0");
    noAddress.hasAddress = false;

    struct Case {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        NetworkReachability expected;
    };
    // Local area wins whatever the order, as with rmnet0 listed before wlan0, but only if it is
    // usable: a wlan0 without an address does not hide the mobile link.
    const std::vector<Case> cases = {
        {"nothing", {}, NetworkReachability::NotReachable},
        {"loopback only", {lo}, NetworkReachability::NotReachable},
        {"unusable local ones", {lo, wifiDown, cableUnplugged, noAddress}, NetworkReachability::NotReachable},
        {"wifi", {lo, Up("wlan0")}, NetworkReachability::ViaLocalAreaNetwork},
        {"cable", {Up("enp3s0")}, NetworkReachability::ViaLocalAreaNetwork},
        {"mobile data", {lo, Up("rmnet_data0")}, NetworkReachability::ViaCarrierData},
        {"modem names", {Up("wwan0"), Up("ppp0"), Up("ccmni1")}, NetworkReachability::ViaCarrierData},
        {"wifi beside mobile data", {Up("rmnet0"), Up("wlan0")}, NetworkReachability::ViaLocalAreaNetwork},
        {"mobile data beside dead wifi", {noAddress, Up("wwan0")}, NetworkReachability::ViaCarrierData},
    };
    for (const auto& c : cases) EXPECT_EQ(Network::Classify(c.interfaces), c.expected) << c.what;
}

TEST(Network, InterfacesOfThisMachineIncludeLoopbackWithItsFlags) {
    const auto list = Network::Interfaces();
    auto lo = std::find_if(list.begin(), list.end(), [](const auto& n) { return n.loopback; });
    // Fatal, because the iterator is dereferenced next.
    ASSERT_NE(lo, list.end());
    EXPECT_TRUE(lo->up);
    // Each interface appears once, whatever number of addresses it has.
    for (const auto& n : list)
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const auto& m) { return m.name == n.name; }), 1)
            << n.name;
}

TEST(Network, OverrideAnswersUntilClearedOrReset) {
    Harness h;
    const NetworkReachability real = Network::Classify(Network::Interfaces());
    // Chosen to differ from the real answer on whatever machine this runs, so the override cannot
    // pass by coincidence.
    const NetworkReachability other = real == NetworkReachability::NotReachable
                                          ? NetworkReachability::ViaCarrierData
                                          : NetworkReachability::NotReachable;

    Network::SetReachabilityOverride(other);
    EXPECT_EQ(Network::Reachability(), other);
    Network::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(Network::Reachability(), real);

    Network::SetReachabilityOverride(other);
    // The reset has to lift the override too, or it would carry over into later tests in the same
    // process.
    Engine::ResetForTests();
    EXPECT_EQ(Network::Reachability(), real);
}

}  // namespace
