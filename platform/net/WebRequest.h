#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpHeaderMap.h"

namespace engine {

enum class WebRequestResult : int {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,
    ProtocolError = 3,
    DataProcessingError = 4
};
const char* ToString(WebRequestResult result);

// The engine's web request. Remote (http, https) transfers run on the
// engine's transfer driver without blocking: each frame advances them, and
// so does every isDone() poll, so a caller that waits by polling from a loop
// of its own also sees them finish. Local "file://" and "jar:file://" URLs
// (the streaming-assets folder; "jar:file:///x" is the file /x) are read at
// SendWebRequest, so they are done when it returns.
//
// Certificates are always verified; proxies from the environment are not
// used; bodies are taken as sent (no content encodings are asked for or
// decoded); a redirect never leaves https. A remote request is bounded
// unless its caller asks otherwise: its answer's body to 1 MiB, its whole
// transfer to 30 s, and a redirect is followed only by a GET that carries no
// credential. The request is released by Dispose or by its destructor, which
// abort a transfer still running.
class WebRequest {
public:
    static std::unique_ptr<WebRequest> Get(std::string url);
    // POST with a raw body sent as it is, with `contentType` as its type.
    static std::unique_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body, std::string contentType);
    static std::unique_ptr<WebRequest> Post(std::string url, std::string_view body, std::string contentType);
    // GET whose body is written to `outputPath` (created or truncated when
    // the request is sent).
    static std::unique_ptr<WebRequest> GetToFile(std::string url, std::string outputPath);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const;
    const std::string& method() const;

    // Before sending. Throws std::invalid_argument for a name or value that
    // is not a valid header (line breaks included).
    void SetRequestHeader(std::string_view name, std::string_view value);
    static constexpr std::chrono::seconds DefaultTimeout{30};
    static constexpr std::uint64_t DefaultMaxResponseBytes = 1024 * 1024;

    // Whole-transfer time limit in seconds (DefaultTimeout unless set); 0
    // means none.
    void SetTimeout(int seconds);
    void SetTimeout(std::chrono::milliseconds limit);
    int timeout() const;
    // The most body bytes a remote answer may bring (DefaultMaxResponseBytes
    // unless set; 0: no limit); past it the transfer stops with a
    // data-processing error.
    void SetMaxResponseBytes(std::uint64_t limit);
    // Whether a remote answer's redirect is followed; when not, the redirect
    // itself is the answer. Unset, only a GET without a credential header
    // follows.
    void SetFollowRedirects(bool follow);

    // Starts the request once; later calls are ignored with an error log.
    void SendWebRequest();

    bool isDone() const;
    WebRequestResult result() const;
    // No answer came (no connection, aborted, timed out, a local file missing).
    bool isNetworkError() const;
    // An answer with status 400 or above.
    bool isHttpError() const;
    // Empty unless the request failed.
    std::string error() const;
    // The status code of the answer; 0 when none came.
    long responseCode() const;
    HttpHeaderMap GetResponseHeaders() const;
    // Empty when the header is absent.
    std::string GetResponseHeader(std::string_view name) const;
    // The body (complete once isDone); empty for a download into a file.
    std::string text() const;
    const std::vector<std::uint8_t>& data() const;
    std::uint64_t downloadedBytes() const;

    // Stops a running transfer: it is done with a network error.
    void Abort();
    // Aborts and frees the transfer's resources; the results stay readable.
    void Dispose();

    // Advances every running transfer without blocking. The engine calls it
    // each frame; anyone may call it.
    static void PumpAll();
    static int activeCount();

    struct Transfer;

private:
    WebRequest(std::string url, std::string method);
    std::shared_ptr<Transfer> t_;
};

}  // namespace engine
