#pragma once
// The device's network reachability as the engine sees it. The host and tests set it; system code reads it.
namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Network {
public:
    static NetworkReachability reachability();
    static void setReachability(NetworkReachability reachability);
};

}  // namespace engine
