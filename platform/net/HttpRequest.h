#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpHeaderMap.h"

namespace engine {

namespace detail {
struct HttpAccess;
}

enum class HttpMethod : int { Get = 0, Head = 1, Post = 2, Put = 3, Delete = 4, Patch = 5 };
const char* ToString(HttpMethod method);

// Initial: made, not sent. Queued: sent, waiting for a connection or for
// its start. Processing: on the wire. The rest are end states; each one
// reaches the finish callback exactly once.
enum class HttpRequestState : int {
    Initial = 0,
    Queued = 1,
    Processing = 2,
    Finished = 3,
    Error = 4,
    Aborted = 5,
    ConnectionTimedOut = 6,
    TimedOut = 7,
};
const char* ToString(HttpRequestState state);

// The server's answer: present only for a request that Finished.
class HttpResponse {
public:
    int StatusCode() const { return statusCode_; }
    // The reason phrase of the status line ("Not Found").
    const std::string& Message() const { return message_; }
    bool IsSuccess() const { return statusCode_ >= 200 && statusCode_ <= 299; }
    const std::vector<std::uint8_t>& Data() const { return data_; }
    std::string DataAsText() const { return std::string(data_.begin(), data_.end()); }
    const HttpHeaderMap& Headers() const { return headers_; }
    // Empty when the header is absent.
    std::string GetFirstHeaderValue(std::string_view name) const;

private:
    friend class HttpLibrary;
    int statusCode_ = 0;
    std::string message_;
    std::vector<std::uint8_t> data_;
    HttpHeaderMap headers_;
    HttpHeaderMap firstValues_;
};

// One request of the HTTP client library: method, URL, headers and a raw
// body. Send() hands it to the library, which keeps it alive until its
// finish callback has run; the callback runs on the main thread from the
// frame loop for every end state, with the response for Finished and null
// for Error, Aborted and the time-outs. Main thread only.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using OnFinished = std::function<void(HttpRequest& request, HttpResponse* response)>;

    static std::shared_ptr<HttpRequest> Create(std::string uri, HttpMethod method, OnFinished onFinished);
    static std::shared_ptr<HttpRequest> Create(std::string uri, OnFinished onFinished) {
        return Create(std::move(uri), HttpMethod::Get, std::move(onFinished));
    }

    const std::string& Uri() const { return uri_; }
    HttpMethod MethodType() const { return method_; }

    // Sets or replaces a header. Throws std::invalid_argument for a name or
    // value that is not a valid header (line breaks included).
    void SetHeader(std::string_view name, std::string_view value);
    // Empty when not set.
    std::string GetFirstHeaderValue(std::string_view name) const;
    const HttpHeaderMap& Headers() const { return headers_; }

    // The body, sent as it is.
    void SetRawData(std::vector<std::uint8_t> data) { rawData_ = std::move(data); }
    void SetRawData(std::string_view text) { rawData_.assign(text.begin(), text.end()); }
    const std::vector<std::uint8_t>& RawData() const { return rawData_; }

    // Per-request time-outs; the library's settings apply where unset.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> timeout;
    // The library's maxResponseBytes applies where unset.
    std::optional<std::uint64_t> maxResponseBytes;

    // Sends once; a second call is ignored with an error log.
    HttpRequest& Send();
    // Ends a request in flight as Aborted; its callback follows on the next
    // frame. Nothing happens once it has ended.
    void Abort();

    HttpRequestState State() const { return state_; }
    // Null unless the request Finished.
    HttpResponse* Response() const { return response_.get(); }
    // What went wrong, for Error and the time-outs; empty otherwise.
    const std::string& Exception() const { return exception_; }

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

private:
    friend class HttpLibrary;
    friend struct detail::HttpAccess;
    HttpRequest() = default;

    std::string uri_;
    HttpMethod method_ = HttpMethod::Get;
    OnFinished onFinished_;
    HttpHeaderMap headers_;
    std::vector<std::uint8_t> rawData_;
    HttpRequestState state_ = HttpRequestState::Initial;
    std::unique_ptr<HttpResponse> response_;
    std::string exception_;
    void* transfer_ = nullptr;  // the library's record while in flight
};

}  // namespace engine
