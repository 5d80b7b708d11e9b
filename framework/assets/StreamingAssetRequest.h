#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "platform/net/WebRequest.h"

// Reads of the streaming-assets folder through the engine's web request, and
// the bounded blocking wait of the synchronous loads.
class StreamingAssetRequest {
public:
    static constexpr std::chrono::milliseconds DefaultWaitLimit{10000};

    // A GET of the URL, already sent, with WaitLimit() as its time limit.
    // Local "file://" and "jar:file://" reads are done when this returns.
    static std::shared_ptr<engine::WebRequest> Send(const std::string& url);

    // Blocks the calling thread, sleeping 1 ms between polls, until the
    // request is done. A request still running after WaitLimit() is aborted,
    // so it ends with an error instead of blocking for ever.
    static void WaitUntilDone(engine::WebRequest& request);

    static std::chrono::milliseconds WaitLimit();
    static void SetWaitLimit(std::chrono::milliseconds limit);
};
