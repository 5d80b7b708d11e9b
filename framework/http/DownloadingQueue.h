#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "framework/http/IHttpClient.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Modules::Http {

class DownloadFileResponse {
public:
    DownloadFileResponse(int responseCode, std::optional<std::string> path, std::optional<std::string> eTag)
        : responseCode_(responseCode), path_(std::move(path)), eTag_(std::move(eTag)) {}
    int ResponseCode() const { return responseCode_; }
    const std::optional<std::string>& Path() const { return path_; }
    const std::optional<std::string>& ETag() const { return eTag_; }

private:
    const int responseCode_;
    const std::optional<std::string> path_;
    const std::optional<std::string> eTag_;
};

// One file to fetch: the caller's ETag is that of the copy it holds.
// Cancelling the caller's token cancels the task at once; the queue then
// skips the request, or aborts it when it is running.
class DownloadFileRequest {
public:
    DownloadFileRequest(std::string url, std::string path, std::optional<std::string> eTag,
                        engine::CancellationToken cancellationToken = {});
    ~DownloadFileRequest();
    DownloadFileRequest(const DownloadFileRequest&) = delete;
    DownloadFileRequest& operator=(const DownloadFileRequest&) = delete;

    const std::string& Url() const { return url_; }
    const std::string& Path() const { return path_; }
    const std::optional<std::string>& ETag() const { return eTag_; }
    const engine::CancellationToken& CancellationToken() const { return cancellationToken_; }
    engine::Task<std::shared_ptr<DownloadFileResponse>> Task() const { return taskCompletionSource.GetTask(); }

    // Only the first completion counts.
    bool TrySetResult(std::shared_ptr<DownloadFileResponse> response);
    bool TrySetCanceled();
    bool TrySetException(std::exception_ptr exception);

private:
    const std::string url_;
    const std::string path_;
    const std::optional<std::string> eTag_;
    const engine::CancellationToken cancellationToken_;
    engine::TaskCompletionSource<std::shared_ptr<DownloadFileResponse>> taskCompletionSource;
    engine::CancellationTokenRegistration registration;
};

// Downloads queued files one at a time, each revalidated with
// "If-None-Match" and tried again once, 1000 ms later, after an error
// answer. Each try is bounded: past the limit it counts as no answer (0).
// Main thread only. Destroying the queue while it runs cancels the running
// and the waiting requests; the run ends on its own afterwards.
class DownloadingQueue {
public:
    static constexpr int DefaultTryTimeoutMilliseconds = 60000;

    explicit DownloadingQueue(std::shared_ptr<IHttpClient> httpClient);
    ~DownloadingQueue();
    DownloadingQueue(const DownloadingQueue&) = delete;
    DownloadingQueue& operator=(const DownloadingQueue&) = delete;

    // Starts a run when none is active; the run is in progress on return.
    void Enqueue(std::shared_ptr<DownloadFileRequest> request);
    void SetExecutionCancellationToken(engine::CancellationToken token) { executionCancellationToken = token; }
    engine::Task<> ExecuteAsync(engine::CancellationToken token);

    bool InProgress() const;
    void SetInProgress(bool value);
    int TryTimeoutMilliseconds() const;
    void SetTryTimeoutMilliseconds(int value);

    // What a run works on: it holds this, never the queue, so the queue may
    // go while a run waits.
    struct State;

private:
    std::shared_ptr<State> state;
    engine::CancellationToken executionCancellationToken;
};

}  // namespace Modules::Http
