/*
 * Sets up curl handles and collects what their transfers receive. Attach registers two callbacks
 * on a handle; curl then feeds header lines to OnHeader and body bytes to OnBody, both of which
 * write into the same CurlResponse. Failures are recorded as flags there, and the callback's
 * return value tells curl whether to go on. The remaining functions check header names, header
 * values and addresses.
 */
#include "platform/net/CurlResponse.h"

#include <cctype>
#include <mutex>

namespace engine {

bool IsValidHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // Where char is signed, bytes above 127 would be negative and fail the test below; as
        // unsigned they pass.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u == 127 || c == ':') return false;
    }
    return true;
}

bool IsValidHeaderValue(std::string_view value) {
    // The explicit length 3 keeps the NUL in the set. A line break in a value would begin another
    // header line.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void EnsureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

bool CarriesCredentials(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The substring test also catches names such as X-Session-Token.
    return lower == "authorization" || lower == "proxy-authorization" || lower == "cookie" ||
           lower.find("token") != std::string::npos;
}

void ApplySafeCurlDefaults(CURL* easy, std::string_view url) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that began encrypted cannot be redirected to plain http.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, IsHttpsUrl(url) ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The body arrives as sent, so a compressed answer is stored still compressed and the limit
    // counts those bytes.
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
}

void CurlResponse::Attach(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlResponse::OnBody);
    // curl keeps this raw pointer, so the object must neither move nor be destroyed while the
    // transfer runs.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlResponse::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
}

void CurlResponse::CloseFile() {
    if (!file) return;
    // Buffered bytes may reach the disk only now, so writeFailed is final only after closing.
    if (std::fclose(file) != 0) writeFailed = true;
    file = nullptr;
}

std::size_t CurlResponse::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<CurlResponse*>(self);
    const std::size_t n = size * count;
    // With limit 100 and 90 received, a chunk of 20 is refused whole; one of 10 still fits.
    if (r->limit > 0 && r->received + n > r->limit) {
        r->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    if (r->file) {
        if (std::fwrite(data, 1, n, r->file) != n) {
            r->writeFailed = true;
            return 0;  // makes curl stop with a write error
        }
    } else {
        r->body.insert(r->body.end(), data, data + n);
    }
    r->received += n;
    return n;
}

std::size_t CurlResponse::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<CurlResponse*>(self);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or a 100 Continue) replaces the last.
        r->headers.clear();
        r->firstValues.clear();
        r->reason.clear();
        // "HTTP/1.1 404 Not Found" yields "Not Found"; a line without a reason leaves it empty.
        if (auto sp = line.find(' '); sp != std::string_view::npos) {
            if (auto sp2 = line.find(' ', sp + 1); sp2 != std::string_view::npos) r->reason = line.substr(sp2 + 1);
        }
        if (!r->file) r->body.clear();
        return n;
    }
    const auto colon = line.find(':');
    // The blank line ending the headers lands here; returning n keeps the transfer going.
    if (colon == std::string_view::npos || colon == 0) return n;
    std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    // A repeated header is joined: values a and b give "a, b" in headers, while firstValues keeps
    // "a".
    auto [it, added] = r->headers.try_emplace(std::string(name), std::string(value));
    if (added) {
        r->firstValues.emplace(std::string(name), std::string(value));
    } else {
        it->second.append(", ").append(value);
    }
    return n;
}

std::string CurlErrorText(CURLcode code, const char* detail) {
    if (detail && *detail) return detail;
    return curl_easy_strerror(code);
}

}  // namespace engine
