/*
 * Performs single web requests that callers poll for completion, in memory or straight to a file.
 * SendWebRequest answers local file URLs on the spot and puts http and https ones on a shared curl
 * multi handle. From then on the frame hook, PumpAll or any isDone call advances all active
 * transfers together, and Complete records how each one ended. The WebRequest and the driver's
 * active list share ownership of the Transfer, and the driver's mutex guards its progress and
 * results, so polling may happen on other threads.
 */
#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/device/FrameHookBinding.h"
#include "platform/net/CurlResponse.h"
#include "platform/serialization/Files.h"

namespace engine {

// Everything one request needs, from its inputs to its result. curl holds raw pointers to it and
// to errorDetail while the transfer runs, so it must not move or die before it is detached.
struct WebRequest::Transfer {
    std::string url;
    std::string method;
    std::string contentType;
    std::string outputPath;
    std::vector<std::uint8_t> upload;
    std::vector<std::pair<std::string, std::string>> requestHeaders;
    // In milliseconds; 0 means that no limit is set on the handle.
    std::int64_t timeoutMs = std::chrono::milliseconds(WebRequest::DefaultTimeout).count();
    std::uint64_t maxResponseBytes = WebRequest::DefaultMaxResponseBytes;
    // Unset means that StartRemote decides from the method and the headers.
    std::optional<bool> followRedirects;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    CurlResponse response;
    char errorDetail[CURL_ERROR_SIZE] = {};

    bool sent = false;
    bool done = false;
    bool inMulti = false;
    WebRequestResult result = WebRequestResult::InProgress;
    long code = 0;
    std::string error;

    // Pointers are reset as they are freed, so Dispose and the destructor may both call it. The
    // transfer must already be out of the multi handle.
    void FreeHandle() {
        response.CloseFile();
        if (headerList) curl_slist_free_all(headerList);
        headerList = nullptr;
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
    }
    ~Transfer() { FreeHandle(); }
};

namespace {

using Transfer = WebRequest::Transfer;

// [SECTION] The transfer driver: one multi handle, advanced without blocking.

struct Driver {
    // A multi handle must not be used by two threads at once, so sending, pumping and aborting all
    // hold this. It is not recursive: code that holds it must not call a public method that locks
    // it again.
    std::mutex mutex;
    CURLM* multi = nullptr;
    // Holds only transfers that are in the multi handle. The shared pointer keeps one alive for
    // curl even if its WebRequest goes away.
    std::vector<std::shared_ptr<Transfer>> active;
    FrameHookBinding hook{FramePhase::Input, [] { WebRequest::PumpAll(); }};

    Driver() {
        EnsureCurlGlobal();
        multi = curl_multi_init();
    }
    ~Driver() {
        DropAll();
        curl_multi_cleanup(multi);
    }
    // Erasing may drop the last reference, so the flag is reset first, and a caller without its
    // own reference must not touch t afterwards.
    void Detach(Transfer& t) {
        if (t.inMulti) curl_multi_remove_handle(multi, t.easy);
        t.inMulti = false;
        std::erase_if(active, [&t](const auto& p) { return p.get() == &t; });
    }
    // Does not use Detach, which would erase from the list during the loop. Owners that still hold
    // a request see it done with "Request aborted". It takes no lock itself.
    void DropAll() {
        for (auto& t : active) {
            if (t->inMulti) curl_multi_remove_handle(multi, t->easy);
            t->inMulti = false;
            if (!t->done) {
                t->done = true;
                t->result = WebRequestResult::ConnectionError;
                t->error = "Request aborted";
                t->response.CloseFile();
            }
        }
        active.clear();
    }
};

Driver& driver() {
    static Driver d;
    return d;
}

StaticReset reset_{"engine::WebRequest", [] {
                       Driver& d = driver();
                       std::lock_guard lock(d.mutex);
                       d.DropAll();
                   }};

// Turns curl's result into the request's final state. The easy handle must still be open, since
// the status code is read from it.
void Complete(Transfer& t, CURLcode rc) {
    t.response.CloseFile();
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.code);
    t.done = true;
    if (rc == CURLE_OK && !t.response.writeFailed) {
        // Codes below 400 are a Success, so an unfollowed 302 is one too; 404 with the reason "Not
        // Found" gives "HTTP/1.1 404 Not Found".
        if (t.code >= 400) {
            t.result = WebRequestResult::ProtocolError;
            t.error = "HTTP/1.1 " + std::to_string(t.code) + (t.response.reason.empty() ? "" : " " + t.response.reason);
        } else {
            t.result = WebRequestResult::Success;
        }
    } else if (t.response.tooLarge) {
        // Tested ahead of the general write failure, so that an answer over the limit gets its own
        // message.
        t.result = WebRequestResult::DataProcessingError;
        t.error = "The answer is longer than " + std::to_string(t.response.limit) + " bytes";
    } else if (rc == CURLE_WRITE_ERROR || t.response.writeFailed) {
        t.result = WebRequestResult::DataProcessingError;
        t.error = "Failed to write the downloaded data";
    } else {
        t.result = WebRequestResult::ConnectionError;
        t.error = CurlErrorText(rc, t.errorDetail);
    }
}

// The caller must hold the driver's mutex. One call advances every active transfer, not just the
// one being asked about.
void PumpLocked(Driver& d) {
    if (d.active.empty()) return;
    int running = 0;
    curl_multi_perform(d.multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(d.multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        // Read before Detach, which removes the handle and so invalidates the message.
        const CURLcode rc = m->data.result;
        if (!t) continue;
        Complete(*t, rc);
        d.Detach(*t);  // may free t when nobody holds the request any more
    }
}

// [SECTION] Local files

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be passed in lower case.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsRemote(std::string_view url) { return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"); }

// "file://" and "jar:file://" name a local path as written after the prefix.
bool LocalPath(std::string_view url, std::string& path) {
    if (StartsWithNoCase(url, "jar:")) url.remove_prefix(4);
    if (!StartsWithNoCase(url, "file://")) return false;
    path = std::string(url.substr(7));
    return true;
}

// Sets the final state only. A transfer that is in the multi handle must be detached first, as
// Abort does.
void Fail(Transfer& t, WebRequestResult result, std::string error) {
    t.done = true;
    t.result = result;
    t.error = std::move(error);
}

// Reads the whole file before returning, with the driver's mutex held, so a local request is done
// by the time SendWebRequest returns.
void ServeLocal(Transfer& t, const std::string& path) {
    std::error_code ec;
    if (t.method != "GET") return Fail(t, WebRequestResult::ConnectionError, "Unsupported protocol");
    if (!std::filesystem::is_regular_file(path, ec)) {
        return Fail(t, WebRequestResult::ConnectionError, "Cannot connect to destination host: " + path);
    }
    std::string error;
    std::optional<std::string> text = ReadAllText(path, error);
    if (!text) return Fail(t, WebRequestResult::ConnectionError, "Cannot read file: " + path + ": " + error);
    std::vector<std::uint8_t> bytes(text->begin(), text->end());
    if (!t.outputPath.empty()) {
        std::ofstream out(t.outputPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the stream, so a failure that appears only then is still caught by the
        // test below.
        out.close();
        if (!out) return Fail(t, WebRequestResult::DataProcessingError, "Failed to write the downloaded data");
        t.response.received = bytes.size();
    } else {
        t.response.received = bytes.size();
        t.response.body = std::move(bytes);
    }
    // Gives local files the status of a successful HTTP answer, so callers can treat both alike.
    t.code = 200;
    t.done = true;
    t.result = WebRequestResult::Success;
}

// [SECTION] Remote transfers

void StartRemote(Driver& d, const std::shared_ptr<Transfer>& tp) {
    Transfer& t = *tp;
    t.easy = curl_easy_init();
    if (!t.easy) return Fail(t, WebRequestResult::ConnectionError, "Cannot create the transfer");
    CURL* e = t.easy;
    ApplySafeCurlDefaults(e, t.url);
    const bool credentials = std::any_of(t.requestHeaders.begin(), t.requestHeaders.end(),
                                         [](const auto& h) { return CarriesCredentials(h.first); });
    // An explicit SetFollowRedirects wins. Otherwise only a GET without a credential header
    // follows, so that a token is not carried to another address.
    if (!t.followRedirects.value_or(t.method == "GET" && !credentials)) curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    t.response.limit = t.maxResponseBytes;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorDetail);
    // PumpLocked gets the Transfer back from this pointer when curl reports the end.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    if (t.timeoutMs > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeoutMs));

    bool userContentType = false;
    for (const auto& [name, value] : t.requestHeaders) {
        // A content type set as a header takes precedence over the one given to Post.
        if (SameHeaderName(name, "Content-Type")) userContentType = true;
        // "Name;" is curl's form for a header with an empty value.
        t.headerList = curl_slist_append(t.headerList, (value.empty() ? name + ";" : name + ": " + value).c_str());
    }
    if (t.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // Must come before the copy, or curl would take the body as a C string and stop at its
        // first zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.upload.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS,
                         t.upload.empty() ? "" : reinterpret_cast<const char*>(t.upload.data()));
        // Without a content type none goes out (curl would add a form type).
        if (!userContentType) {
            // curl_slist_append copies the text, so the temporary string may go away after the
            // call.
            t.headerList = curl_slist_append(
                t.headerList, t.contentType.empty() ? "Content-Type:" : ("Content-Type: " + t.contentType).c_str());
        }
        // Stops curl from asking for a "100 Continue" and waiting for it before it sends a larger
        // body.
        t.headerList = curl_slist_append(t.headerList, "Expect:");
    }
    if (t.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    if (!t.outputPath.empty()) {
        // Opening empties an existing file right away, before any answer has arrived.
        t.response.file = std::fopen(t.outputPath.c_str(), "wb");
        if (!t.response.file)
            return Fail(t, WebRequestResult::DataProcessingError, "Cannot write file: " + t.outputPath);
    }
    t.response.Attach(e);
    if (curl_multi_add_handle(d.multi, e) != CURLM_OK) {
        t.response.CloseFile();
        return Fail(t, WebRequestResult::ConnectionError, "Cannot start the transfer");
    }
    t.inMulti = true;
    // Added only once curl has accepted the handle, so the failures above leave nothing in the
    // list.
    d.active.push_back(tp);
}

}  // namespace

// [SECTION] WebRequest

WebRequest::WebRequest(std::string url, std::string method) : t_(std::make_shared<Transfer>()) {
    t_->url = std::move(url);
    t_->method = std::move(method);
}

// Destroying a request that is still running aborts it.
WebRequest::~WebRequest() { Dispose(); }

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<std::uint8_t> body, std::string contentType) {
    std::unique_ptr<WebRequest> r(new WebRequest(std::move(url), "POST"));
    r->t_->upload = std::move(body);
    r->t_->contentType = std::move(contentType);
    return r;
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string_view body, std::string contentType) {
    return Post(std::move(url), std::vector<std::uint8_t>(body.begin(), body.end()), std::move(contentType));
}

std::unique_ptr<WebRequest> WebRequest::GetToFile(std::string url, std::string outputPath) {
    std::unique_ptr<WebRequest> r(new WebRequest(std::move(url), "GET"));
    r->t_->outputPath = std::move(outputPath);
    return r;
}

const std::string& WebRequest::url() const { return t_->url; }
const std::string& WebRequest::method() const { return t_->method; }

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (!IsValidHeaderName(name)) throw std::invalid_argument("Invalid header name: " + std::string(name));
    if (!IsValidHeaderValue(value)) throw std::invalid_argument("Invalid value for header " + std::string(name));
    // Taken after the checks, so a refused header throws without having changed anything.
    std::lock_guard lock(driver().mutex);
    auto& headers = t_->requestHeaders;
    auto it =
        std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return SameHeaderName(h.first, name); });
    if (it != headers.end()) {
        // Replacing keeps the header's position and first spelling. The list for curl is built on
        // sending, so later changes do not reach the wire.
        it->second = std::string(value);
    } else {
        headers.emplace_back(std::string(name), std::string(value));
    }
}

// Widened before multiplying: 3,000,000 seconds is 3,000,000,000 ms, more than a 32-bit int holds.
void WebRequest::SetTimeout(int seconds) { t_->timeoutMs = seconds > 0 ? std::int64_t(seconds) * 1000 : 0; }
void WebRequest::SetTimeout(std::chrono::milliseconds limit) { t_->timeoutMs = limit.count() > 0 ? limit.count() : 0; }
void WebRequest::SetMaxResponseBytes(std::uint64_t limit) { t_->maxResponseBytes = limit; }
void WebRequest::SetFollowRedirects(bool follow) { t_->followRedirects = follow; }
// Rounds up so that a short limit does not read as 0, which means none: 1500 ms gives 2, 1 ms
// gives 1, and 0 stays 0.
int WebRequest::timeout() const { return static_cast<int>((t_->timeoutMs + 999) / 1000); }

void WebRequest::SendWebRequest() {
    Driver& d = driver();
    bool running;
    {
        std::lock_guard lock(d.mutex);
        if (t_->sent) {
            Debug::LogError("WebRequest has already been sent; a request is sent only once");
            return;
        }
        // Set before starting, so a request that fails at once still counts as sent.
        t_->sent = true;
        std::string path;
        if (IsRemote(t_->url)) {
            StartRemote(d, t_);
        } else if (LocalPath(t_->url, path)) {
            ServeLocal(*t_, path);
        } else {
            Fail(*t_, WebRequestResult::ConnectionError, "Unsupported protocol");
        }
        // Read under the lock: once started, a pump on another thread may end it.
        running = !t_->done;
    }
    // Only the main thread binds the frame hook. A request sent from another thread can be
    // advanced by polling isDone.
    if (running && Engine::IsMainThread()) d.hook.Bind();
}

bool WebRequest::isDone() const {
    Driver& d = driver();
    std::lock_guard lock(d.mutex);
    // Polling does the work itself, so a loop around isDone finishes even when no frames run. A
    // request that was never sent pumps nothing.
    if (!t_->done && t_->inMulti) PumpLocked(d);
    return t_->done;
}

WebRequestResult WebRequest::result() const {
    std::lock_guard lock(driver().mutex);
    // Does not advance the transfer, unlike isDone, so waiting on this alone relies on something
    // else to pump.
    return t_->result;
}

bool WebRequest::isNetworkError() const { return result() == WebRequestResult::ConnectionError; }
bool WebRequest::isHttpError() const { return result() == WebRequestResult::ProtocolError; }

std::string WebRequest::error() const {
    std::lock_guard lock(driver().mutex);
    return t_->error;
}

long WebRequest::responseCode() const {
    std::lock_guard lock(driver().mutex);
    return t_->code;
}

HttpHeaderMap WebRequest::GetResponseHeaders() const {
    std::lock_guard lock(driver().mutex);
    // Returns a copy made under the lock, so the caller can read it while pumps go on.
    return t_->response.headers;
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    std::lock_guard lock(driver().mutex);
    auto it = t_->response.headers.find(name);
    return it == t_->response.headers.end() ? std::string() : it->second;
}

std::string WebRequest::text() const {
    std::lock_guard lock(driver().mutex);
    // The bytes are copied as they are, with no character set conversion.
    return std::string(t_->response.body.begin(), t_->response.body.end());
}

const std::vector<std::uint8_t>& WebRequest::data() const { return t_->response.body; }

std::uint64_t WebRequest::downloadedBytes() const {
    std::lock_guard lock(driver().mutex);
    return t_->response.received;
}

void WebRequest::Abort() {
    Driver& d = driver();
    std::lock_guard lock(d.mutex);
    // Without this test, aborting a finished request would overwrite its result.
    if (t_->done || !t_->sent) return;
    // t_ still holds a reference, so the Transfer survives its removal from the active list.
    d.Detach(*t_);
    t_->response.CloseFile();
    Fail(*t_, WebRequestResult::ConnectionError, "Request aborted");
}

void WebRequest::Dispose() {
    // Comes first because the easy handle must leave the multi handle before it is freed. Abort
    // releases the mutex on return, so it can be locked again here; result, code and error stay
    // readable.
    Abort();
    std::lock_guard lock(driver().mutex);
    t_->FreeHandle();
}

void WebRequest::PumpAll() {
    Driver& d = driver();
    std::lock_guard lock(d.mutex);
    PumpLocked(d);
}

int WebRequest::activeCount() {
    Driver& d = driver();
    std::lock_guard lock(d.mutex);
    // Local files never enter the list, so this counts only remote transfers still running.
    return static_cast<int>(d.active.size());
}

const char* ToString(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress:
            return "InProgress";
        case WebRequestResult::Success:
            return "Success";
        case WebRequestResult::ConnectionError:
            return "ConnectionError";
        case WebRequestResult::ProtocolError:
            return "ProtocolError";
        case WebRequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    // Reached only by a value outside the enum.
    return "InProgress";
}

}  // namespace engine
