#pragma once
#include <memory>

#include "framework/networking/Reachability.h"
#include "platform/core/Event.h"

namespace Modules::Networking {

// The process's network status, kept by the engine-polling source.
class ReachabilityHandler {
public:
    // Made on first use, on the main thread; the first status comes without an event.
    static ReachabilityHandler& Instance();

    Networking::NetworkStatus NetworkStatus() const { return networkStatus; }
    // The polling source.
    Reachability& Source() { return *reachability_; }

    engine::Event<Networking::NetworkStatus> NetworkReachabilityStatusChanged;

private:
    ReachabilityHandler();
    void SetNetworkStatus(Networking::NetworkStatus status);

    Networking::NetworkStatus networkStatus = Networking::NetworkStatus::NotReachable;
    std::unique_ptr<Reachability> reachability_;
};

}  // namespace Modules::Networking
