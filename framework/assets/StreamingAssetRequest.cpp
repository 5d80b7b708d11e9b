/*
 * Starts web requests and lets a synchronous caller block on them for a limited time. One
 * adjustable limit serves both as the request's own timeout and as the length of the wait.
 */
#include "framework/assets/StreamingAssetRequest.h"

#include <thread>

#include "platform/core/StaticState.h"

namespace {

std::chrono::milliseconds& waitLimit() {
    static std::chrono::milliseconds limit = StreamingAssetRequest::DefaultWaitLimit;
    static engine::StaticReset reset{"StreamingAssetRequest", [] { limit = StreamingAssetRequest::DefaultWaitLimit; }};
    return limit;
}

}  // namespace

std::shared_ptr<engine::WebRequest> StreamingAssetRequest::Send(const std::string& url) {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->SetTimeout(WaitLimit());
    request->SendWebRequest();
    return request;
}

void StreamingAssetRequest::WaitUntilDone(engine::WebRequest& request) {
    // The limit runs from the start of this wait, not from Send, on a clock that wall-time changes
    // do not move.
    const auto deadline = std::chrono::steady_clock::now() + WaitLimit();
    // Completion is tested before the deadline, so a request found finished is not aborted even
    // when time is up.
    while (!request.isDone()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            request.Abort();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::chrono::milliseconds StreamingAssetRequest::WaitLimit() { return waitLimit(); }

void StreamingAssetRequest::SetWaitLimit(std::chrono::milliseconds limit) {
    // Zero or a negative limit restores the default of 10000 ms.
    waitLimit() = limit.count() > 0 ? limit : DefaultWaitLimit;
}
