/*
 * Answers how the device is connected. A query returns the override if one is set; otherwise it
 * lists the interfaces, merges their addresses and flags by name, and classifies the result, while
 * the browser build asks the page instead. Nothing is cached, so each query without an override
 * reads the current state. The override is shared between threads under one mutex, and an engine
 * reset clears it.
 */
#include "engine/net/network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <mutex>

#include "engine/core/engine.h"

namespace engine {
namespace {

// Guards both variables below.
std::mutex overrideMu;
std::optional<NetworkReachability> overrideValue;
bool resetHooked = false;

#ifndef __EMSCRIPTEN__
bool IsRoutable(const sockaddr* addr) {
    if (!addr) return false;
    if (addr->sa_family == AF_INET) {
        const uint32_t a = ntohl(reinterpret_cast<const sockaddr_in*>(addr)->sin_addr.s_addr);
        return a != 0 && (a & 0xFFFF0000u) != 0xA9FE0000u;  // 169.254/16 is link-local
    }
    if (addr->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&a) && !IN6_IS_ADDR_UNSPECIFIED(&a);
    }
    return false;  // link-layer entries carry no address
}
#endif

}  // namespace

NetworkReachability Network::Reachability() {
    {
        // Held only for this block, so the slower interface scan runs unlocked.
        std::lock_guard lock(overrideMu);
        if (overrideValue) return *overrideValue;
    }
#ifdef __EMSCRIPTEN__
    // A page sees no network interfaces; the browser knows whether it is online.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::ViaLocalAreaNetwork
                                                            : NetworkReachability::NotReachable;
#else
    return Classify(Interfaces());
#endif
}

void Network::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    std::lock_guard lock(overrideMu);
    overrideValue = value;
    // Subscribes once, on the first call, however often the override changes.
    if (!resetHooked) {
        resetHooked = true;
        Engine::resetting().Subscribe([] {
            std::lock_guard l(overrideMu);
            overrideValue.reset();
        });
    }
}

std::vector<NetworkInterface> Network::Interfaces() {
    std::vector<NetworkInterface> out;
#ifndef __EMSCRIPTEN__  // a page sees none
    ifaddrs* list = nullptr;
    // On failure the list is empty, which Classify turns into NotReachable.
    if (getifaddrs(&list) != 0) return out;
    // getifaddrs lists an interface once per address: merge by name.
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_name) continue;
        auto found =
            std::find_if(out.begin(), out.end(), [&](const auto& n) { return n.name == it->ifa_name; });
        if (found == out.end()) {
            out.emplace_back().name = it->ifa_name;
            // emplace_back may reallocate, so the iterator is taken anew.
            found = out.end() - 1;
        }
        found->up = found->up || (it->ifa_flags & IFF_UP);
        found->running = found->running || (it->ifa_flags & IFF_RUNNING);
        found->loopback = found->loopback || (it->ifa_flags & IFF_LOOPBACK);
        found->hasAddress = found->hasAddress || IsRoutable(it->ifa_addr);
    }
    freeifaddrs(list);
#endif
    return out;
}

NetworkReachability Network::Classify(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (const auto& n : interfaces) {
        if (!n.up || !n.running || n.loopback || !n.hasAddress) continue;
        if (!IsCarrierName(n.name)) return NetworkReachability::ViaLocalAreaNetwork;
        // Only noted, since a later interface may still be local: rmnet0 then wlan0 gives
        // ViaLocalAreaNetwork, rmnet0 alone ViaCarrierData.
        carrier = true;
    }
    return carrier ? NetworkReachability::ViaCarrierData : NetworkReachability::NotReachable;
}

bool Network::IsCarrierName(std::string_view name) {
    for (std::string_view prefix : {"wwan", "rmnet", "ppp", "ccmni"})
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace engine
