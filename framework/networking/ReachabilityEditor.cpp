/*
 * Maps the engine's reachability values to NetworkStatus and owns the handler that polls for
 * changes. A direct query reads the engine at once and does not wait for the next poll.
 */
#include "framework/networking/ReachabilityEditor.h"

#include "framework/networking/ReachabilityEditorHandler.h"

namespace Modules::Networking {

// The base is built before handler_, so the setter is already in place if the handler's
// constructor reports a change.
ReachabilityEditor::ReachabilityEditor(StatusSetter networkStatusSetter)
    : Reachability(std::move(networkStatusSetter)), handler_(std::make_unique<ReachabilityEditorHandler>(*this)) {}

// Defined here, where ReachabilityEditorHandler is a complete type, as unique_ptr needs to delete
// it.
ReachabilityEditor::~ReachabilityEditor() = default;

NetworkStatus ReachabilityEditor::NetworkStatusByType(engine::NetworkReachability reachability) {
    switch (reachability) {
        case engine::NetworkReachability::NotReachable:
            return NetworkStatus::NotReachable;
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
            return NetworkStatus::ReachableViaWwan;
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            return NetworkStatus::ReachableViaWiFi;
    }
    // A value outside the enum counts as no connection.
    return NetworkStatus::NotReachable;
}

NetworkStatus ReachabilityEditor::GetNetworkStatus() {
    return NetworkStatusByType(engine::Application::internetReachability());
}

}  // namespace Modules::Networking
