#pragma once
#include "platform/core/Application.h"
#include "platform/device/FrameHookBinding.h"

namespace Modules::Networking {

class ReachabilityEditor;

// The polling loop of ReachabilityEditor: remembers the engine's
// reachability and reports a change after each wait of one second of real
// time. It runs in the frame loop of the running engine, on the main thread.
class ReachabilityEditorHandler {
public:
    static constexpr double NetworkReachabilityCheckFrequency = 1.0;

    explicit ReachabilityEditorHandler(ReachabilityEditor& reachability);
    ReachabilityEditorHandler(const ReachabilityEditorHandler&) = delete;
    ReachabilityEditorHandler& operator=(const ReachabilityEditorHandler&) = delete;

    // Ends the loop for good.
    void StopChecking();

private:
    void Poll();
    void Check();

    ReachabilityEditor* reachability;
    engine::NetworkReachability applicationNetworkReachability;
    double nextCheckTime_ = 0.0;
    bool cancelled_ = false;
    engine::FrameHookBinding hook_;
};

}  // namespace Modules::Networking
