/*
 * Carries out HTTP requests on top of the engine's web request. The client completes the address
 * and hands out a request object, whose headers and parameters the caller may change before
 * sending. Sends go through SendEngineRequest, which polls until the transfer is done and gives
 * the status code, or 0 when no whole answer came. Bodies are returned as text, while downloads go
 * to a side file that is moved into place on success. Request objects hold a plain reference to
 * the client, so the client must outlive them.
 */
#include "framework/http/EngineHttpClient.h"

#include <filesystem>
#include <system_error>

#include "framework/http/HttpResponseCode.h"
#include "framework/http/TaskExtensions.h"
#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/net/Uri.h"
#include "platform/net/WebRequest.h"

namespace Modules::Http {

// [SECTION] Responses

namespace {

// Null means the header is absent; a header that is present but empty gives an empty string
// instead.
std::optional<std::string> ETagOf(const engine::HttpHeaderMap& headers) {
    auto it = headers.find("ETag");
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

// The answer's headers, with the quotes around an ETag taken off.
engine::HttpHeaderMap ResponseHeaders(const engine::WebRequest& request) {
    engine::HttpHeaderMap headers = request.GetResponseHeaders();
    auto it = headers.find("ETag");
    if (it != headers.end()) {
        std::string& tag = it->second;
        // For "abc" in quotes, first is 1 and last is 3, so substr(1, 3) gives abc. Text that is
        // empty or holds nothing but quotes has no first match and becomes empty.
        std::size_t first = tag.find_first_not_of('"');
        std::size_t last = tag.find_last_not_of('"');
        tag = first == std::string::npos ? std::string() : tag.substr(first, last - first + 1);
    }
    return headers;
}

template <class Interface>
class BodyResponse final : public Interface {
public:
    // ETagOf reads the member headers_, as the parameter has been moved from. Members are
    // initialized in the order of declaration, so headers_ must stay declared before eTag_.
    BodyResponse(int code, engine::HttpHeaderMap headers, std::optional<std::string> body)
        : code_(code), headers_(std::move(headers)), eTag_(ETagOf(headers_)), body_(std::move(body)) {}
    int ResponseCode() const override { return code_; }
    const engine::HttpHeaderMap& Headers() const override { return headers_; }
    const std::optional<std::string>& ETag() const override { return eTag_; }
    const std::optional<std::string>& Body() const override { return body_; }

private:
    const int code_;
    const engine::HttpHeaderMap headers_;
    const std::optional<std::string> eTag_;
    const std::optional<std::string> body_;
};

class FileResponse final : public IHttpDownloadFileResponse {
public:
    // The same order rule as in BodyResponse applies: headers_ has to be declared before eTag_.
    FileResponse(int code, engine::HttpHeaderMap headers, std::string outputPath)
        : code_(code), headers_(std::move(headers)), eTag_(ETagOf(headers_)), outputPath_(std::move(outputPath)) {}
    int ResponseCode() const override { return code_; }
    const engine::HttpHeaderMap& Headers() const override { return headers_; }
    const std::optional<std::string>& ETag() const override { return eTag_; }
    const std::string& OutputPath() const override { return outputPath_; }

private:
    const int code_;
    const engine::HttpHeaderMap headers_;
    const std::optional<std::string> eTag_;
    const std::string outputPath_;
};

// Frees the engine request however the send ends.
struct Release {
    std::shared_ptr<engine::WebRequest> request;
    ~Release() { request->Dispose(); }
};

void DeleteFile(const std::string& path) {
    // The overload with an error code reports failure instead of throwing, so this can be called
    // when no part file was made, and inside a handler without replacing the exception being
    // passed on.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// [SECTION] Sending

template <class Interface>
engine::Task<std::shared_ptr<Interface>> SendForBody(std::shared_ptr<engine::WebRequest> request,
                                                     HttpDictionary headers, engine::CancellationToken cancellation) {
    // Lives in the coroutine's frame, so Dispose runs after the response has been built from the
    // request's headers and text.
    Release release{request};
    int code = co_await SendEngineRequest(request, std::move(headers), std::move(cancellation));
    // No whole answer came: what arrived of it (a body, an ETag) is not the
    // server's answer.
    if (code == 0) co_return std::make_shared<BodyResponse<Interface>>(0, engine::HttpHeaderMap{}, std::nullopt);
    co_return std::make_shared<BodyResponse<Interface>>(code, ResponseHeaders(*request), request->text());
}

// A download is written beside its path and moves over it only when whole
// (200): every other outcome leaves a file already at the path as it was.
std::string PartPath(const std::string& outputPath) { return outputPath + ".part"; }

engine::Task<std::shared_ptr<IHttpDownloadFileResponse>> SendForFile(std::shared_ptr<engine::WebRequest> request,
                                                                     HttpDictionary headers, std::string outputPath,
                                                                     engine::CancellationToken cancellation) {
    Release release{request};
    const std::string part = PartPath(outputPath);
    int code = 0;
    try {
        code = co_await SendEngineRequest(request, std::move(headers), std::move(cancellation));
    } catch (...) {
        // A cancelled send ends here: the partial file is removed before the exception goes on to
        // the caller.
        DeleteFile(part);
        throw;
    }
    if (code == HttpResponseCode::Ok) {
        std::error_code error;
        // Both names lie in the same directory, so this is a rename and not a copy, and it
        // replaces a file already there. On failure the code becomes 0, so a response with 200
        // means the file has been moved into place.
        std::filesystem::rename(part, outputPath, error);
        if (error) {
            DeleteFile(part);
            code = 0;
        }
    } else {
        DeleteFile(part);
    }
    // With code 0, a failed rename included, the headers are left out, so the caller gets no ETag
    // for a file it did not receive.
    co_return std::make_shared<FileResponse>(code, code == 0 ? engine::HttpHeaderMap{} : ResponseHeaders(*request),
                                             outputPath);
}

// [SECTION] Requests

template <class Base>
class Request : public Base {
public:
    // Copies the client's headers at creation: later changes to the client's set do not reach this
    // request, and changes made here stay with this request.
    Request(EngineHttpClient& client, std::string url)
        : client_(client), url_(std::move(url)), headers_(client.Headers()) {}

    IHttpClient& HttpClient() const override { return client_; }
    HttpDictionary& Headers() override { return headers_; }
    HttpDictionary& Parameters() override { return parameters_; }
    const std::string& Url() const override { return url_; }

protected:
    EngineHttpClient& client_;
    const std::string url_;
    HttpDictionary headers_;
    HttpDictionary parameters_;
};

// Sets the size limit before the request is sent, and turns sole ownership into shared, because
// the send coroutine, its Release and SendEngineRequest each hold the request.
std::shared_ptr<engine::WebRequest> Limited(std::unique_ptr<engine::WebRequest> request, std::uint64_t limit) {
    request->SetMaxResponseBytes(limit);
    return request;
}

class HttpGetRequest final : public Request<IHttpGetRequest> {
public:
    using Request::Request;
    engine::Task<std::shared_ptr<IHttpGetResponse>> SendAsync(engine::CancellationToken cancellation) override {
        // A new engine request is built on each call from the current parameters and headers,
        // which lets a repeater send the same object again.
        return SendForBody<IHttpGetResponse>(
            Limited(engine::WebRequest::Get(BuildUrl(url_, parameters_)), client_.MaxResponseBytes()), headers_,
            std::move(cancellation));
    }
};

class HttpPostRequest final : public Request<IHttpPostRequest> {
public:
    HttpPostRequest(EngineHttpClient& client, std::string url, std::string postData)
        : Request(client, std::move(url)), postData_(std::move(postData)) {}
    const std::string& PostData() const override { return postData_; }
    void SetPostData(std::string value) override { postData_ = std::move(value); }

    engine::Task<std::shared_ptr<IHttpPostResponse>> SendAsync(engine::CancellationToken cancellation) override {
        // A Content-Type among the request's headers wins over the default. Find returns a pointer
        // into headers_, and the text is copied before the headers are handed on.
        const std::string* type = headers_.Find("Content-Type");
        auto request = engine::WebRequest::Post(BuildUrl(url_, parameters_), std::string_view(postData_),
                                                type ? *type : std::string(EngineHttpClient::DefaultContentType));
        return SendForBody<IHttpPostResponse>(Limited(std::move(request), client_.MaxResponseBytes()), headers_,
                                              std::move(cancellation));
    }

private:
    std::string postData_;
};

class HttpDownloadFileRequest final : public Request<IHttpDownloadFileRequest> {
public:
    HttpDownloadFileRequest(EngineHttpClient& client, std::string url, std::string outputPath)
        : Request(client, std::move(url)), outputPath_(std::move(outputPath)) {}
    const std::string& OutputPath() const override { return outputPath_; }

    engine::Task<std::shared_ptr<IHttpDownloadFileResponse>> SendAsync(
        engine::CancellationToken cancellation) override {
        // The engine writes to the name PartPath gives, and SendForFile works out the same name
        // again to move or delete it; the two must keep using the same function.
        return SendForFile(Limited(engine::WebRequest::GetToFile(BuildUrl(url_, parameters_), PartPath(outputPath_)),
                                   client_.MaxResponseBytes()),
                           headers_, outputPath_, std::move(cancellation));
    }

private:
    const std::string outputPath_;
};

}  // namespace

// Continues a query the address already has: with n = 5, "/items" becomes "/items?n=5" and
// "/items?x=1" becomes "/items?x=1&n=5". Keys and values are escaped separately, so the joining
// characters stay outside the escaping.
std::string BuildUrl(const std::string& url, const HttpDictionary& parameters) {
    if (parameters.empty()) return url;
    std::string out = url;
    out += url.find('?') == std::string::npos ? '?' : '&';
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) out += '&';
        first = false;
        out += engine::Uri::EscapeDataString(key);
        out += '=';
        out += engine::Uri::EscapeDataString(value);
    }
    return out;
}

// Headers and token are taken by value, so they live in the coroutine's frame across the waits.
// Cancellation leaves as an exception, while a broken transfer is answered as 0.
engine::Task<int> SendEngineRequest(std::shared_ptr<engine::WebRequest> request, HttpDictionary headers,
                                    engine::CancellationToken cancellation) {
    // A redirect is answered as it is: following it would carry the
    // request's headers and body to an address nobody chose.
    request->SetFollowRedirects(false);
    for (const auto& [name, value] : headers) request->SetRequestHeader(name, value);
    request->SendWebRequest();
    try {
        while (!request->isDone()) co_await TaskExtensions::Delay(EngineHttpClient::PollMilliseconds, cancellation);
    } catch (...) {
        // The token is watched by the delay between polls, so a cancellation surfaces there.
        // Without the abort the transfer would go on after its caller gave up.
        request->Abort();
        throw;
    }
    // A transfer cut short (or over its size limit) may have a status line
    // but no whole answer: that is no answer.
    auto result = request->result();
    if (result == engine::WebRequestResult::ConnectionError ||
        result == engine::WebRequestResult::DataProcessingError) {
        engine::Debug::LogError(EngineHttpClient::NetworkExceptionText);
        co_return 0;
    }
    // Other results, an HTTP error status among them, are returned as plain codes and do not
    // throw, which lets a repeater judge them.
    co_return static_cast<int>(request->responseCode());
}

// [SECTION] Client

EngineHttpClient::EngineHttpClient(std::string endpoint) : endpoint_(std::move(endpoint)) {
    while (!endpoint_.empty() && endpoint_.back() == '/') endpoint_.pop_back();
}

// Paths that begin with a slash are put after the endpoint, from which the constructor removed
// trailing slashes, so "/a" is joined with one slash and not two. Other text is used as it stands.
// The empty check must come first, since front() on an empty string is undefined.
std::string EngineHttpClient::CompleteUrl(const std::string& url) const {
    if (url.empty()) throw engine::ArgumentException("url");
    return url.front() == '/' ? endpoint_ + url : url;
}

std::shared_ptr<IHttpGetRequest> EngineHttpClient::Get(const std::string& url) {
    return std::make_shared<HttpGetRequest>(*this, CompleteUrl(url));
}

std::shared_ptr<IHttpPostRequest> EngineHttpClient::Post(const std::string& url, std::string postData) {
    return std::make_shared<HttpPostRequest>(*this, CompleteUrl(url), std::move(postData));
}

std::shared_ptr<IHttpDownloadFileRequest> EngineHttpClient::DownloadFile(const std::string& url,
                                                                         std::string outputPath) {
    // The address is completed here, so an empty one throws from this call and not from the send;
    // no engine request exists until SendAsync.
    return std::make_shared<HttpDownloadFileRequest>(*this, CompleteUrl(url), std::move(outputPath));
}

}  // namespace Modules::Http
