/*
 * Runs file downloads one after another over a shared state block. Enqueue adds a request and
 * starts a run when none is active; the run takes requests from the front, sends each through a
 * repeater around a time-limited try, and completes the request's task with a mapped response, a
 * cancellation or the exception. The run holds the state, not the queue object, whose destructor
 * ends it through the lifetime token. No lock guards the state, so calls must come from one
 * thread.
 */
#include "framework/http/DownloadingQueue.h"

#include "framework/http/HttpExtensions.h"
#include "framework/http/HttpResponseCode.h"
#include "framework/http/UniformRepeater.h"

namespace Modules::Http {

namespace {

class NoAnswer final : public IHttpDownloadFileResponse {
public:
    // Zero lies below the 400 from which BaseRepeater tries again, so a try that ran out of time
    // is a final answer there.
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
        // Needs an owning shared pointer. Passing it as a parameter puts it in the coroutine's
        // frame, which keeps this object alive until the try ends.
        return Run(shared_from_this(), std::move(token));
    }

private:
    static engine::Task<std::shared_ptr<IHttpDownloadFileResponse>> Run(std::shared_ptr<TimeBoundedTry> self,
                                                                        engine::CancellationToken token) {
        engine::CancellationTokenSource limit;
        engine::CancellationTokenSource linked;
        // The caller's token and the time limit both cancel `linked`, so the download watches one
        // token that fires on whichever comes first.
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
            // Tells the two causes apart. With a limit of 60000 ms and a quiet caller, both tests
            // are false after the limit fires and the try ends as NoAnswer. If the caller
            // cancelled, the exception goes on even when the limit has passed too; it also goes on
            // when neither source fired.
            if (token.IsCancellationRequested() || !limit.IsCancellationRequested()) throw;
        }
        co_return std::make_shared<NoAnswer>();
    }

    const std::shared_ptr<IHttpDownloadFileRequest> operation;
    const int milliseconds;
};

// A 200 carries the path and the ETag. A 304 has no path, since no new file was written, but keeps
// the ETag; other codes carry neither.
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
    // A token that can never be cancelled needs no registration. The callback captures a copy of
    // the completion source rather than `this`, so it does not touch the request object.
    if (cancellationToken_.CanBeCanceled()) {
        registration =
            cancellationToken_.Register([source = taskCompletionSource]() mutable { source.TrySetCanceled(); });
    }
}

// The caller's token may outlive the request, so the callback is taken off it here.
DownloadFileRequest::~DownloadFileRequest() { registration.Dispose(); }

bool DownloadFileRequest::TrySetResult(std::shared_ptr<DownloadFileResponse> response) {
    return taskCompletionSource.TrySetResult(std::move(response));
}
bool DownloadFileRequest::TrySetCanceled() { return taskCompletionSource.TrySetCanceled(); }
bool DownloadFileRequest::TrySetException(std::exception_ptr exception) {
    return taskCompletionSource.TrySetException(std::move(exception));
}

// [SECTION] Queue

struct DownloadingQueue::State {
    std::shared_ptr<IHttpClient> httpClient;
    std::deque<std::shared_ptr<DownloadFileRequest>> queue;
    // True while a run works on the queue; Enqueue reads it to decide whether to start one.
    bool inProgress = false;
    int tryTimeoutMilliseconds = DefaultTryTimeoutMilliseconds;
    // Cancelled when the queue is destroyed.
    engine::CancellationTokenSource lifetime;
};

namespace {

using State = DownloadingQueue::State;

// `request` is a reference, so the caller must keep it alive until this ends; Run does so with its
// own shared pointer.
engine::Task<std::shared_ptr<DownloadFileResponse>> Download(std::shared_ptr<State> state,
                                                             const DownloadFileRequest& request,
                                                             engine::CancellationToken token) {
    auto download = HttpDownloadFileRequestExtensions::IfNonMatch(
        state->httpClient->DownloadFile(request.Url(), request.Path()), request.ETag());
    // The limit sits inside the repeater, so a second try gets the full time again and the wait
    // between tries does not count against it.
    auto repeater = UniformRepeaterExtensions::AddUniformRepeater<IHttpDownloadFileResponse>(
        std::make_shared<TimeBoundedTry>(std::move(download), state->tryTimeoutMilliseconds));
    auto response = co_await repeater->SendAsync(std::move(token));
    co_return Map(*response);
}

engine::Task<> Run(std::shared_ptr<State> state, engine::CancellationToken token) {
    // Set before the first wait, so an Enqueue made while the run is suspended does not start a
    // second one.
    state->inProgress = true;
    const engine::CancellationToken lifetime = state->lifetime.Token();
    auto stopped = [&] { return token.IsCancellationRequested() || lifetime.IsCancellationRequested(); };
    while (!state->queue.empty() && !stopped()) {
        // Taken off the queue before it is sent, so the final loop and the destructor see just the
        // requests that have not started.
        std::shared_ptr<DownloadFileRequest> request = std::move(state->queue.front());
        state->queue.pop_front();
        // A request its caller gave up on is not sent.
        if (request->CancellationToken().IsCancellationRequested()) {
            request->TrySetCanceled();
            continue;
        }
        engine::CancellationTokenSource linked;
        auto fromRun = token.Register([linked]() mutable { linked.Cancel(); });
        auto fromQueue = lifetime.Register([linked]() mutable { linked.Cancel(); });
        auto fromCaller = request->CancellationToken().Register([linked]() mutable { linked.Cancel(); });
        // Cancellation and failure are noted in the handlers and passed to this request's own task
        // after the registrations are gone; the loop then goes on with the next request.
        std::exception_ptr failure;
        bool canceled = false;
        try {
            request->TrySetResult(co_await Download(state, *request, linked.Token()));
        } catch (const engine::OperationCanceledException&) {
            canceled = true;
        } catch (...) {
            failure = std::current_exception();
        }
        fromRun.Dispose();
        fromQueue.Dispose();
        fromCaller.Dispose();
        if (canceled) request->TrySetCanceled();
        if (failure) request->TrySetException(failure);
    }
    // Entries are left here only when one of the two tokens stopped the run; they are cancelled so
    // that their callers do not wait forever.
    while (!state->queue.empty()) {
        state->queue.front()->TrySetCanceled();
        state->queue.pop_front();
    }
    // Cleared after the queue is empty, so an Enqueue during the loop above does not start a
    // second run.
    state->inProgress = false;
}

}  // namespace

DownloadingQueue::DownloadingQueue(std::shared_ptr<IHttpClient> httpClient) : state(std::make_shared<State>()) {
    state->httpClient = std::move(httpClient);
}

DownloadingQueue::~DownloadingQueue() {
    // An active run sees this through its linked token and then cancels the waiting requests
    // itself.
    state->lifetime.Cancel();
    // Without a run nothing else would answer the waiting requests.
    if (!state->inProgress) {
        while (!state->queue.empty()) {
            state->queue.front()->TrySetCanceled();
            state->queue.pop_front();
        }
    }
}

void DownloadingQueue::Enqueue(std::shared_ptr<DownloadFileRequest> request) {
    state->queue.push_back(std::move(request));
    // The returned task is dropped: callers learn the outcome from the task of their own request.
    if (!state->inProgress) ExecuteAsync(executionCancellationToken);
}

engine::Task<> DownloadingQueue::ExecuteAsync(engine::CancellationToken token) { return Run(state, std::move(token)); }

bool DownloadingQueue::InProgress() const { return state->inProgress; }
// Setting true by hand makes Enqueue only collect requests until ExecuteAsync is called.
void DownloadingQueue::SetInProgress(bool value) { state->inProgress = value; }
int DownloadingQueue::TryTimeoutMilliseconds() const { return state->tryTimeoutMilliseconds; }
// Takes effect with the next download; one already running keeps the limit it was built with, its
// second try included.
void DownloadingQueue::SetTryTimeoutMilliseconds(int value) { state->tryTimeoutMilliseconds = value; }

}  // namespace Modules::Http
