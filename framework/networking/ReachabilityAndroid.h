#pragma once
#include "framework/networking/Reachability.h"

namespace Modules::Networking {

// The native library set's reachability source. Nothing in the game makes
// it: the handler polls the engine instead.
class ReachabilityAndroid final : public Reachability {
public:
    static constexpr const char* ClassName = "KXNetworkReachability";
    static constexpr const char* MethodInit = "KXNetworkReachabilityInit";
    static constexpr const char* MethodGetNetworkStatus = "KXNetworkReachabilityNetworkStatus";

    // Registers the class word and hands the native side a callback that
    // reports at once, on the native thread.
    explicit ReachabilityAndroid(StatusSetter networkStatusSetter);

    NetworkStatus GetNetworkStatus() override;
};

}  // namespace Modules::Networking
