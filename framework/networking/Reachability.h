#pragma once
#include <functional>

#include "framework/networking/NetworkStatus.h"

namespace Modules::Networking {

// A source of the network status; it reports changes through the setter it
// was made with.
class Reachability {
public:
    using StatusSetter = std::function<void(NetworkStatus)>;

    explicit Reachability(StatusSetter networkStatusSetter) : networkStatusSetter(std::move(networkStatusSetter)) {}
    virtual ~Reachability() = default;
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    virtual NetworkStatus GetNetworkStatus() = 0;

protected:
    void Report(NetworkStatus status) {
        if (networkStatusSetter) networkStatusSetter(status);
    }

    StatusSetter networkStatusSetter;
};

}  // namespace Modules::Networking
