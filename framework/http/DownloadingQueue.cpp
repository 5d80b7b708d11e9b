#include "framework/http/DownloadingQueue.h"

#include "framework/http/HttpExtensions.h"
#include "framework/http/HttpResponseCode.h"
#include "framework/http/UniformRepeater.h"

namespace Modules::Http {

namespace {

class NoAnswer final : public IHttpDownloadFileResponse {
public:
    int ResponseCode() const override { return 0; }
    const engine::HttpHeaderMap& Headers() const override { return headers; }
    const std::optional<std::string>& ETag() const override { return eTag; }
    const std::string& OutputPath() const override { return path; }

private:
    engine::HttpHeaderMap headers;
    std::optional<std::string> eTag;
    std::string path;
};

// One try of a download with a time limit: past it the try ends as no
// answer; the caller's own cancellation still fails it.
class TimeBoundedTry final : public IHttpOperation<IHttpDownloadFileResponse>,
                             public std::enable_shared_from_this<TimeBoundedTry> {
public:
    TimeBoundedTry(std::shared_ptr<IHttpDownloadFileRequest> operation, int milliseconds)
        : operation(std::move(operation)), milliseconds(milliseconds) {}

    engine::Task<std::shared_ptr<IHttpDownloadFileResponse>> SendAsync(engine::CancellationToken token) override {
        return Run(shared_from_this(), std::move(token));
    }

private:
    static engine::Task<std::shared_ptr<IHttpDownloadFileResponse>> Run(std::shared_ptr<TimeBoundedTry> self,
                                                                        engine::CancellationToken token) {
        engine::CancellationTokenSource limit;
        engine::CancellationTokenSource linked;
        auto fromCaller = token.Register([linked]() mutable { linked.Cancel(); });
        auto fromLimit = limit.Token().Register([linked]() mutable { linked.Cancel(); });
        limit.CancelAfter(self->milliseconds);
        try {
            auto response = co_await self->operation->SendAsync(linked.Token());
            fromCaller.Dispose();
            fromLimit.Dispose();
            co_return response;
        } catch (const engine::OperationCanceledException&) {
            fromCaller.Dispose();
            fromLimit.Dispose();
            if (token.IsCancellationRequested() || !limit.IsCancellationRequested()) throw;
        }
        co_return std::make_shared<NoAnswer>();
    }

    const std::shared_ptr<IHttpDownloadFileRequest> operation;
    const int milliseconds;
};

std::shared_ptr<DownloadFileResponse> Map(const IHttpDownloadFileResponse& response) {
    const int code = response.ResponseCode();
    if (code == HttpResponseCode::Ok) {
        return std::make_shared<DownloadFileResponse>(code, response.OutputPath(), response.ETag());
    }
    if (code == HttpResponseCode::NotModified) {
        return std::make_shared<DownloadFileResponse>(code, std::nullopt, response.ETag());
    }
    return std::make_shared<DownloadFileResponse>(code, std::nullopt, std::nullopt);
}

}  // namespace

// [SECTION] Requests

DownloadFileRequest::DownloadFileRequest(std::string url, std::string path, std::optional<std::string> eTag,
                                         engine::CancellationToken cancellationToken)
    : url_(std::move(url)), path_(std::move(path)), eTag_(std::move(eTag)), cancellationToken_(cancellationToken) {
    if (cancellationToken_.CanBeCanceled()) {
        registration =
            cancellationToken_.Register([source = taskCompletionSource]() mutable { source.TrySetCanceled(); });
    }
}

DownloadFileRequest::~DownloadFileRequest() { registration.Dispose(); }

bool DownloadFileRequest::TrySetResult(std::shared_ptr<DownloadFileResponse> response) {
    return taskCompletionSource.TrySetResult(std::move(response));
}
bool DownloadFileRequest::TrySetCanceled() { return taskCompletionSource.TrySetCanceled(); }
bool DownloadFileRequest::TrySetException(std::exception_ptr exception) {
    return taskCompletionSource.TrySetException(std::move(exception));
}

// [SECTION] Queue

DownloadingQueue::DownloadingQueue(std::shared_ptr<IHttpClient> httpClient) : httpClient(std::move(httpClient)) {}

void DownloadingQueue::Enqueue(std::shared_ptr<DownloadFileRequest> request) {
    queue.push_back(std::move(request));
    if (!inProgress) ExecuteAsync(executionCancellationToken);
}

engine::Task<std::shared_ptr<DownloadFileResponse>> DownloadingQueue::Download(const DownloadFileRequest& request,
                                                                               engine::CancellationToken token) {
    auto download = HttpDownloadFileRequestExtensions::IfNonMatch(
        httpClient->DownloadFile(request.Url(), request.Path()), request.ETag());
    auto repeater = UniformRepeaterExtensions::AddUniformRepeater<IHttpDownloadFileResponse>(
        std::make_shared<TimeBoundedTry>(std::move(download), tryTimeoutMilliseconds));
    auto response = co_await repeater->SendAsync(std::move(token));
    co_return Map(*response);
}

engine::Task<> DownloadingQueue::ExecuteAsync(engine::CancellationToken token) {
    inProgress = true;
    while (!queue.empty() && !token.IsCancellationRequested()) {
        std::shared_ptr<DownloadFileRequest> request = std::move(queue.front());
        queue.pop_front();
        // A request its caller gave up on is not sent.
        if (request->CancellationToken().IsCancellationRequested()) {
            request->TrySetCanceled();
            continue;
        }
        engine::CancellationTokenSource linked;
        auto fromRun = token.Register([linked]() mutable { linked.Cancel(); });
        auto fromCaller = request->CancellationToken().Register([linked]() mutable { linked.Cancel(); });
        std::exception_ptr failure;
        bool canceled = false;
        try {
            request->TrySetResult(co_await Download(*request, linked.Token()));
        } catch (const engine::OperationCanceledException&) {
            canceled = true;
        } catch (...) {
            failure = std::current_exception();
        }
        fromRun.Dispose();
        fromCaller.Dispose();
        if (canceled) request->TrySetCanceled();
        if (failure) request->TrySetException(failure);
    }
    while (!queue.empty()) {
        queue.front()->TrySetCanceled();
        queue.pop_front();
    }
    inProgress = false;
}

}  // namespace Modules::Http
