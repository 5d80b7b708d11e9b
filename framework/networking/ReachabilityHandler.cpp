/*
 * Holds the single network status and raises an event when it changes. The polling source it owns
 * calls SetNetworkStatus, which filters out repeats before telling listeners.
 */
#include "framework/networking/ReachabilityHandler.h"

#include "framework/networking/ReachabilityEditor.h"
#include "platform/core/StaticState.h"

namespace Modules::Networking {
namespace {

std::unique_ptr<ReachabilityHandler>& Holder() {
    static std::unique_ptr<ReachabilityHandler> handler;
    return handler;
}

// Destroys the handler with its source and its listeners; references taken from Instance() end
// here, and the next call makes a new one.
engine::StaticReset reset_{"ReachabilityHandler", [] { Holder().reset(); }};

}  // namespace

ReachabilityHandler& ReachabilityHandler::Instance() {
    auto& handler = Holder();
    // Plain new, because make_unique cannot reach the private constructor.
    if (!handler) handler.reset(new ReachabilityHandler());
    return *handler;
}

ReachabilityHandler::ReachabilityHandler()
    : reachability_(
          std::make_unique<ReachabilityEditor>([this](Networking::NetworkStatus s) { SetNetworkStatus(s); })) {
    networkStatus = reachability_->GetNetworkStatus();
}

void ReachabilityHandler::SetNetworkStatus(Networking::NetworkStatus status) {
    if (status == networkStatus) return;
    // Stored before the event, so a listener that calls NetworkStatus() already sees the new
    // value.
    networkStatus = status;
    NetworkReachabilityStatusChanged(status);
}

}  // namespace Modules::Networking
