/*
 * Runs HTTP requests on one curl multi handle and hands the results to finish callbacks from the
 * frame loop. Send turns an HttpRequest into a Transfer record with its own easy handle; Pump
 * advances the transfers, gives the finished ones an end state and then runs their callbacks. A
 * Transfer holds a counted reference to its request, while the request points back with a raw
 * pointer that is cleared before the record dies. Settings, cookie share and record list live in
 * one static Library that has no lock, so everything here must stay on the main thread.
 */
#include "platform/net/HttpLibrary.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/device/FrameHookBinding.h"
#include "platform/net/CurlResponse.h"
#include "platform/net/HttpRequest.h"

namespace engine {

// HttpRequest befriends this struct, so the helpers in the unnamed namespace reach its private
// state through it.
struct detail::HttpAccess {
    static void SetState(HttpRequest& r, HttpRequestState state, std::string exception) {
        r.state_ = state;
        r.exception_ = std::move(exception);
    }
    // A request may outlive its record, and Abort would follow the stale pointer if it were not
    // cleared.
    static void ClearTransfer(HttpRequest& r) { r.transfer_ = nullptr; }
};

namespace {

// Lives on the heap behind a unique_ptr and so keeps its address when the pointer moves between
// vectors. curl and the request both rely on that, since they hold raw pointers to it or into it.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    CurlResponse response;
    char errorDetail[CURL_ERROR_SIZE] = {};
    bool inMulti = false;
    bool ended = false;

    // The easy handle must have left the multi handle by now, so Detach comes before every
    // destruction of a started transfer.
    ~Transfer() {
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }
};

struct Library {
    HttpSettings settings;
    CURLM* multi = nullptr;
    CURLSH* cookies = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;  // sent, not yet called back
    std::vector<std::unique_ptr<Transfer>> ended;      // scratch of one pump
    bool pumping = false;
    FrameHookBinding hook{FramePhase::MainThreadQueue, [] { HttpLibrary::Pump(); }};

    Library() {
        EnsureCurlGlobal();
        multi = curl_multi_init();
        cookies = curl_share_init();
        curl_share_setopt(cookies, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        ApplyMultiSettings();
    }
    // The records go first: their easy handles use both the multi handle and the cookie share, and
    // curl will not free a share that is still in use.
    ~Library() {
        DropAll();
        curl_multi_cleanup(multi);
        curl_share_cleanup(cookies);
    }
    void ApplyMultiSettings() {
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS,
                          static_cast<long>(std::max(1, settings.maxConnectionPerServer)));
    }
    // Takes the transfer off the wire but leaves the easy handle open, so curl_easy_getinfo still
    // works on it. A second call does nothing.
    void Detach(Transfer& t) {
        if (t.inMulti) curl_multi_remove_handle(multi, t.easy);
        t.inMulti = false;
    }
    // Forgets the requests without an end state and without a callback; each keeps the state it
    // had.
    void DropAll() {
        for (auto& t : transfers) {
            Detach(*t);
            detail::HttpAccess::ClearTransfer(*t->request);
        }
        transfers.clear();
    }
    // Cookie commands go through an easy handle, so a temporary one joined to the share empties
    // the jar for every transfer that uses it.
    void ClearCookies() {
        CURL* e = curl_easy_init();
        if (!e) return;
        curl_easy_setopt(e, CURLOPT_SHARE, cookies);
        curl_easy_setopt(e, CURLOPT_COOKIELIST, "ALL");
        curl_easy_cleanup(e);
    }
};

Library& library() {
    static Library l;
    return l;
}

// The defaults are stored before ApplyMultiSettings, which reads them to bring the multi handle's
// connection limit back in line.
StaticReset reset_{"engine::HttpLibrary", [] {
                       Library& l = library();
                       l.DropAll();
                       l.settings = HttpSettings{};
                       l.ApplyMultiSettings();
                       l.ClearCookies();
                   }};

// curl reads a time-out of 0 as "use the default" or "no limit", so 0 and negative values become 1
// ms; 250 stays 250.
long Millis(std::chrono::milliseconds ms) { return static_cast<long>(std::max<std::int64_t>(ms.count(), 1)); }

// Only marks the record. Pump later moves it out of the list and runs the callback, so an Abort or
// a failed Send never calls back from inside itself.
void End(Transfer& t, HttpRequestState state, std::string exception) {
    t.ended = true;
    detail::HttpAccess::SetState(*t.request, state, std::move(exception));
}

}  // namespace

// [SECTION] Responses and requests

std::string HttpResponse::GetFirstHeaderValue(std::string_view name) const {
    // The transparent comparison looks the name up in any case without building a std::string.
    auto it = firstValues_.find(name);
    return it == firstValues_.end() ? std::string() : it->second;
}

std::shared_ptr<HttpRequest> HttpRequest::Create(std::string uri, HttpMethod method, OnFinished onFinished) {
    // The constructor is private, which rules out make_shared. Shared ownership is required
    // because Send calls shared_from_this.
    std::shared_ptr<HttpRequest> r(new HttpRequest());
    r->uri_ = std::move(uri);
    r->method_ = method;
    r->onFinished_ = std::move(onFinished);
    return r;
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::SetHeader(std::string_view name, std::string_view value) {
    if (!IsValidHeaderName(name)) throw std::invalid_argument("Invalid header name: " + std::string(name));
    if (!IsValidHeaderValue(value)) throw std::invalid_argument("Invalid value for header " + std::string(name));
    // Names differing only in case share one entry, which keeps the first spelling: setting
    // "content-type" and then "Content-Type" changes only the value.
    headers_[std::string(name)] = std::string(value);
}

std::string HttpRequest::GetFirstHeaderValue(std::string_view name) const {
    auto it = headers_.find(name);
    return it == headers_.end() ? std::string() : it->second;
}

HttpRequest& HttpRequest::Send() {
    // Any state but Initial means sent, so a request that has ended cannot be sent again either.
    if (state_ != HttpRequestState::Initial) {
        Debug::LogError("HttpRequest has already been sent: " + uri_);
        return *this;
    }
    HttpLibrary::Send(shared_from_this());
    return *this;
}

void HttpRequest::Abort() { HttpLibrary::Abort(*this); }

// [SECTION] The library

const HttpSettings& HttpLibrary::Settings() { return library().settings; }

void HttpLibrary::SetSettings(HttpSettings settings) {
    Library& l = library();
    l.settings = std::move(settings);
    // Only the connection limit lives in the multi handle. Send reads the other settings for each
    // request, so transfers in flight keep what they started with.
    l.ApplyMultiSettings();
}

void HttpLibrary::ClearCookies() { library().ClearCookies(); }

// Ended requests still count until Pump takes them out, just before it runs the callbacks.
int HttpLibrary::PendingCount() { return static_cast<int>(library().transfers.size()); }

void HttpLibrary::Send(const std::shared_ptr<HttpRequest>& request) {
    Library& l = library();
    const HttpSettings& s = l.settings;
    auto t = std::make_unique<Transfer>();
    t->request = request;
    // Stays valid until Pump or DropAll clears it, because the record outlives the move into the
    // list below.
    request->transfer_ = t.get();
    request->state_ = HttpRequestState::Queued;

    const std::string& uri = request->uri_;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    const bool remote = uri.rfind("http://", 0) == 0 || uri.rfind("https://", 0) == 0 || uri.rfind("HTTP://", 0) == 0 ||
                        uri.rfind("HTTPS://", 0) == 0;
    // Even a request that cannot start goes into the list, so its error reaches the callback from
    // Pump like any other ending.
    if (!e || !remote) {
        End(*t, HttpRequestState::Error, e ? "Unsupported protocol: " + uri : "Cannot create the transfer");
    } else {
        ApplySafeCurlDefaults(e, uri);
        curl_easy_setopt(e, CURLOPT_URL, uri.c_str());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorDetail);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_PROXY, s.proxy.c_str());
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(request->connectTimeout.value_or(s.connectTimeout)));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(request->timeout.value_or(s.requestTimeout)));
        curl_easy_setopt(e, CURLOPT_MAXAGE_CONN,
                         static_cast<long>(std::max<std::int64_t>(s.maxConnectionIdleTime.count(), 1)));
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, s.keepAliveDefaultValue ? 0L : 1L);
        if (s.isCookiesEnabled) {
            curl_easy_setopt(e, CURLOPT_SHARE, l.cookies);
            curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
        }

        const auto& body = request->rawData_;
        // A POST counts as having a body even when its data is empty, so a length of 0 is still
        // declared.
        const bool hasBody = !body.empty() || request->method_ == HttpMethod::Post;
        t->response.limit = request->maxResponseBytes.value_or(s.maxResponseBytes);
        const bool credentials = std::any_of(request->headers_.begin(), request->headers_.end(),
                                             [](const auto& h) { return CarriesCredentials(h.first); });
        const bool plainRead = request->method_ == HttpMethod::Get || request->method_ == HttpMethod::Head;
        // Overrides the redirect choice of ApplySafeCurlDefaults, so it must come after that call.
        if (hasBody || credentials || !plainRead) curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        switch (request->method_) {
            case HttpMethod::Get:
                break;
            case HttpMethod::Head:
                curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
                break;
            case HttpMethod::Post:
                curl_easy_setopt(e, CURLOPT_POST, 1L);
                break;
            default:
                // Changes only the method word. A body, if there is one, goes out through the POST
                // fields set below.
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, ToString(request->method_));
                break;
        }
        if (hasBody && request->method_ != HttpMethod::Head) {
            // The size must be set before the copy; without it curl would measure the body as a C
            // string and cut binary data at its first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
            // Removes the "Expect: 100-continue" that curl may add to larger bodies, which would
            // make it wait for the server's go-ahead.
            t->headerList = curl_slist_append(t->headerList, "Expect:");
            // Only the caller's content type goes out, none when it set none.
            if (request->headers_.find("Content-Type") == request->headers_.end())
                t->headerList = curl_slist_append(t->headerList, "Content-Type:");
        }
        for (const auto& [name, value] : request->headers_) {
            // curl takes "Name:" as an order to drop the header, so an empty value is written as
            // "Name;" instead.
            t->headerList =
                curl_slist_append(t->headerList, (value.empty() ? name + ";" : name + ": " + value).c_str());
        }
        // curl keeps the pointer and does not copy the list, which is why the Transfer owns it.
        if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
        t->response.Attach(e);
        if (curl_multi_add_handle(l.multi, e) == CURLM_OK) {
            t->inMulti = true;
            request->state_ = HttpRequestState::Processing;
        } else {
            End(*t, HttpRequestState::Error, "Cannot start the transfer");
        }
    }
    l.transfers.push_back(std::move(t));
    l.hook.Bind();
}

void HttpLibrary::Abort(HttpRequest& request) {
    auto* t = static_cast<Transfer*>(request.transfer_);
    // Null before sending and once the callback is due; an ended record just waits for Pump. In
    // each case there is nothing left to stop.
    if (!t || t->ended) return;
    library().Detach(*t);
    End(*t, HttpRequestState::Aborted, {});
}

void HttpLibrary::Pump() {
    Library& l = library();
    // A callback that pumps again would run inside this pump's callbacks.
    if (l.transfers.empty() || l.pumping) return;
    l.pumping = true;
    int running = 0;
    // Does what can be done now and returns without waiting for the network.
    curl_multi_perform(l.multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(l.multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        // Copied before Detach, because removing the handle invalidates the message m points to.
        const CURLcode rc = m->data.result;
        l.Detach(*t);
        // The status code plays no part here: a 404 that arrives with CURLE_OK is Finished, and
        // the caller tells it apart by IsSuccess.
        if (rc == CURLE_OK) {
            auto response = std::make_unique<HttpResponse>();
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            response->statusCode_ = static_cast<int>(code);
            response->message_ = std::move(t->response.reason);
            response->data_ = std::move(t->response.body);
            response->headers_ = std::move(t->response.headers);
            response->firstValues_ = std::move(t->response.firstValues);
            t->request->response_ = std::move(response);
            End(*t, HttpRequestState::Finished, {});
        } else if (rc == CURLE_OPERATION_TIMEDOUT) {
            // Nothing was sent yet when the time ran out before the connection.
            curl_off_t pretransfer = 0;
            curl_easy_getinfo(t->easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
            End(*t, pretransfer == 0 ? HttpRequestState::ConnectionTimedOut : HttpRequestState::TimedOut,
                CurlErrorText(rc, t->errorDetail));
        } else if (t->response.tooLarge) {
            End(*t, HttpRequestState::Error,
                "The answer is longer than " + std::to_string(t->response.limit) + " bytes");
        } else {
            End(*t, HttpRequestState::Error, CurlErrorText(rc, t->errorDetail));
        }
    }

    // Callbacks run after the bookkeeping, so they may send new requests.
    for (auto& t : l.transfers) {
        // Leaves a null behind for the erase below. With A and C ended out of A, B, C, ended holds
        // A and C, and transfers keeps B.
        if (t->ended) l.ended.push_back(std::move(t));
    }
    std::erase(l.transfers, nullptr);
    for (auto& t : l.ended) {
        HttpRequest& r = *t->request;
        // Cleared before the callback, so an Abort from inside it does nothing.
        r.transfer_ = nullptr;
        if (!r.onFinished_) continue;
        // An exception is logged here so that the remaining callbacks still run and pumping is
        // reset.
        try {
            r.onFinished_(r, r.response_.get());
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    // Closes the easy handles and drops the library's references, which may destroy requests
    // nobody else holds.
    l.ended.clear();
    l.pumping = false;
}

// For Put, Delete and Patch this text is the method sent on the wire. A value outside the enum
// gives "GET".
const char* ToString(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Head:
            return "HEAD";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
        case HttpMethod::Patch:
            return "PATCH";
    }
    return "GET";
}

const char* ToString(HttpRequestState state) {
    switch (state) {
        case HttpRequestState::Initial:
            return "Initial";
        case HttpRequestState::Queued:
            return "Queued";
        case HttpRequestState::Processing:
            return "Processing";
        case HttpRequestState::Finished:
            return "Finished";
        case HttpRequestState::Error:
            return "Error";
        case HttpRequestState::Aborted:
            return "Aborted";
        case HttpRequestState::ConnectionTimedOut:
            return "ConnectionTimedOut";
        case HttpRequestState::TimedOut:
            return "TimedOut";
    }
    return "Initial";
}

}  // namespace engine
