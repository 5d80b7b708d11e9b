#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/http/IHttpClient.h"

namespace engine {
class WebRequest;
}

namespace Modules::Http {

// A small HTTP client over the engine's web requests: GET, POST with a text
// body and GET into a file. Each request starts with a copy of the client's
// default headers, so a header set on one request stays on that request.
// Sending polls the engine request every 100 ms and resumes on the main
// thread. Redirects are not followed (a 3xx is the answer); an answer cut
// short, longer than the client's limit or later than the engine request's
// time limit is no answer: code 0, with no body and no headers. A download
// keeps its file only for a 200; any other outcome leaves a copy already at
// the path as it was. A client outlives the requests it made.
class EngineHttpClient final : public IHttpClient {
public:
    static constexpr int PollMilliseconds = 100;
    static constexpr const char* NetworkExceptionText = "Network exception";
    static constexpr const char* DefaultContentType = "application/json";
    // The most body bytes an answer may bring; a longer one is no answer (0).
    static constexpr std::uint64_t DefaultMaxResponseBytes = 1024 * 1024;

    // Trailing "/" characters of the endpoint are dropped.
    explicit EngineHttpClient(std::string endpoint);

    const std::string& Endpoint() const { return endpoint_; }
    HttpDictionary& Headers() override { return headers_; }
    std::uint64_t MaxResponseBytes() const { return maxResponseBytes_; }
    void SetMaxResponseBytes(std::uint64_t limit) { maxResponseBytes_ = limit; }

    // A url that begins with "/" is taken relative to the endpoint, any other
    // as it is; an empty url throws engine::ArgumentException.
    std::shared_ptr<IHttpGetRequest> Get(const std::string& url) override;
    std::shared_ptr<IHttpPostRequest> Post(const std::string& url, std::string postData) override;
    std::shared_ptr<IHttpDownloadFileRequest> DownloadFile(const std::string& url, std::string outputPath) override;

    std::string CompleteUrl(const std::string& url) const;

private:
    std::string endpoint_;
    HttpDictionary headers_;
    std::uint64_t maxResponseBytes_ = DefaultMaxResponseBytes;
};

// The URL with the query string of `parameters`: keys and values
// percent-encoded, joined by "&", after "?" (or after "&" when the URL
// already holds a query).
std::string BuildUrl(const std::string& url, const HttpDictionary& parameters);

// Sends an engine request with the headers and waits for it (polled every
// 100 ms with the cancellation token). Answers the status code, 0 when no whole
// answer came ("Network exception" is logged then). A failure while waiting
// aborts the request and fails the task with it.
engine::Task<int> SendEngineRequest(std::shared_ptr<engine::WebRequest> request, HttpDictionary headers,
                                    engine::CancellationToken cancellation);

}  // namespace Modules::Http
