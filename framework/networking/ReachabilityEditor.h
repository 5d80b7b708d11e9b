#pragma once
#include <memory>

#include "framework/networking/Reachability.h"
#include "platform/core/Application.h"

namespace Modules::Networking {

class ReachabilityEditorHandler;

// The source that polls the engine's internet reachability once a second
// of real time, on the main thread.
class ReachabilityEditor final : public Reachability {
public:
    explicit ReachabilityEditor(StatusSetter networkStatusSetter);
    ~ReachabilityEditor() override;

    static NetworkStatus NetworkStatusByType(engine::NetworkReachability reachability);

    NetworkStatus GetNetworkStatus() override;
    ReachabilityEditorHandler& Handler() { return *handler_; }

private:
    friend class ReachabilityEditorHandler;
    std::unique_ptr<ReachabilityEditorHandler> handler_;
};

}  // namespace Modules::Networking
