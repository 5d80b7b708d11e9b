#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class HttpRequest;

// Settings of the HTTP client library. They apply to requests sent after
// they are set.
struct HttpSettings {
    // Open connections to one host at once; more requests wait their turn.
    int maxConnectionPerServer = 4;
    // Keep connections open for later requests (false: close after each).
    bool keepAliveDefaultValue = true;
    // The library keeps no response cache, so there is nothing to turn on.
    bool isCachingDisabled = true;
    // A kept connection idle for longer is not reused.
    std::chrono::seconds maxConnectionIdleTime{120};
    // Cookies set by servers are kept in memory and sent back.
    bool isCookiesEnabled = true;
    // Kept for callers; the in-memory jar is not bounded by it.
    std::uint32_t cookieJarSize = 10u * 1024u * 1024u;
    // Cookies are never written to disk, so this changes nothing.
    bool enablePrivateBrowsing = false;
    std::chrono::milliseconds connectTimeout{20000};
    // The whole request, connection included.
    std::chrono::milliseconds requestTimeout{60000};
    // The most body bytes an answer may bring (0: no limit); a longer one
    // ends the request as an Error. Answers are held in memory.
    std::uint64_t maxResponseBytes = 1024 * 1024;
    // "http://host:port"; empty: no proxy (the environment's is not used).
    std::string proxy;
};

// The HTTP client library: requests run on libcurl's multi interface,
// advanced from the frame loop without blocking it, certificates always
// verified. Connections are pooled per host and reused while kept alive.
// Redirects are followed only by a GET or HEAD without a body or a
// credential header (a token must not go to an address nobody chose);
// otherwise the redirect is the answer.
// Finish callbacks run on the main thread in the main-thread phase of a
// frame. Main thread only.
class HttpLibrary {
public:
    static const HttpSettings& Settings();
    static void SetSettings(HttpSettings settings);

    // Advances every request and runs the finish callbacks of those that
    // ended. The frame loop calls it; tests may too.
    static void Pump();
    // Requests sent and not yet called back.
    static int PendingCount();
    // Forgets every cookie.
    static void ClearCookies();

private:
    friend class HttpRequest;
    static void Send(const std::shared_ptr<HttpRequest>& request);
    static void Abort(HttpRequest& request);
};

}  // namespace engine
