#pragma once
// Network reachability as the device reports it: no network, a carrier data network, or a
// local area network (Wi-Fi or cable). It reads the machine's interfaces and sends nothing, so
// a network without a working internet still counts as reachable.
//   if (Network::Reachability() == NetworkReachability::NotReachable) ShowOffline();
//   Network::SetReachabilityOverride(NetworkReachability::NotReachable);   // tests
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalAreaNetwork = 2 };

// One interface of the machine, with what matters for reachability.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or IPv6 address that is not link-local
};

class Network {
public:
    // The override when set, otherwise read from the interfaces now.
    static NetworkReachability Reachability();
    // std::nullopt goes back to the interfaces; Engine::resetting() clears it too.
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);

    static std::vector<NetworkInterface> Interfaces();
    // Any usable interface that is not a carrier modem gives local area; failing that, a usable
    // carrier interface gives carrier data. Usable: up, running, not loopback, with an address.
    static NetworkReachability Classify(const std::vector<NetworkInterface>& interfaces);
    // Names modems use for mobile data links (wwan0, rmnet_data0, ppp0, ccmni0).
    static bool IsCarrierName(std::string_view name);
};

}  // namespace engine
