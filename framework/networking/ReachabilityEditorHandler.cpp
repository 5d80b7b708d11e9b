/*
 * Runs a timed check from the frame loop's input phase. Poll is called by the frame hook and
 * starts Check once the wait is over; Check reports a change through the owning source and sets
 * the next time.
 */
#include "framework/networking/ReachabilityEditorHandler.h"

#include "framework/networking/ReachabilityEditor.h"
#include "platform/core/Time.h"

namespace Modules::Networking {

ReachabilityEditorHandler::ReachabilityEditorHandler(ReachabilityEditor& reachability)
    : reachability(&reachability),
      applicationNetworkReachability(engine::Application::internetReachability()),
      hook_(engine::FramePhase::Input, [this] { Poll(); }) {
    Check();
}

void ReachabilityEditorHandler::StopChecking() {
    // Check binds the hook again as its last step, so a stop made from inside a report relies on
    // this flag to keep Poll idle.
    cancelled_ = true;
    hook_.Unbind();
}

// One step of the loop: read, report a change, then wait a second.
void ReachabilityEditorHandler::Check() {
    engine::NetworkReachability now = engine::Application::internetReachability();
    if (now != applicationNetworkReachability) {
        applicationNetworkReachability = now;
        reachability->Report(ReachabilityEditor::NetworkStatusByType(now));
    }
    // Counted from this check, not from the planned time: due at 11.0 but run at 11.3, the next is
    // due at 12.3, with no catching up.
    nextCheckTime_ = engine::Time::realtimeSinceStartupAsDouble() + NetworkReachabilityCheckFrequency;
    hook_.Bind();
}

void ReachabilityEditorHandler::Poll() {
    if (cancelled_) return;
    if (engine::Time::realtimeSinceStartupAsDouble() >= nextCheckTime_) Check();
}

}  // namespace Modules::Networking
