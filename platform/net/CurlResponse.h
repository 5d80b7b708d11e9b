#pragma once
#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpHeaderMap.h"

namespace engine {

// Once per process, before any curl handle is made.
void EnsureCurlGlobal();

// Settings every handle of the engine gets: HTTP and HTTPS only (also on
// redirects, so a server cannot send a request to a local file; from an
// https `url` only https), peer and host verification on, no signals,
// redirects followed a few times, no content encodings (a small compressed
// answer could inflate without bound).
void ApplySafeCurlDefaults(CURL* easy, std::string_view url);

// True for a header that carries a credential (a token, a password or a
// cookie), which a redirect must not carry to an address nobody chose.
bool CarriesCredentials(std::string_view headerName);

// True when `url` begins with "https://" in any case.
bool IsHttpsUrl(std::string_view url);

// What a transfer received: the status reason, headers of the last response
// (a redirect or an interim answer starts a new set) and the body, kept in
// memory or written to a file.
struct CurlResponse {
    std::vector<std::uint8_t> body;
    HttpHeaderMap headers;
    // Each header's first value as sent (a value may hold commas itself).
    HttpHeaderMap firstValues;
    std::string reason;
    std::FILE* file = nullptr;
    bool writeFailed = false;
    std::uint64_t received = 0;
    // The most body bytes taken (0: no limit); past it the transfer stops.
    std::uint64_t limit = 0;
    bool tooLarge = false;

    // Points the handle's body and header callbacks at this object.
    void Attach(CURL* easy);
    void CloseFile();

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
};

// The error text of a failed transfer: curl's detail when it gave one.
std::string CurlErrorText(CURLcode code, const char* detail);

}  // namespace engine
