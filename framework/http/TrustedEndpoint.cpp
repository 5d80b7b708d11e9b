/*
 * Accepts an https address that names a host, or a plain http one whose host is loopback, and
 * refuses the rest. The scheme is matched on a lowercased copy, then the host is cut out of the
 * original text and lowercased by itself. No name is resolved; the decision rests on the text
 * alone.
 */
#include "framework/http/TrustedEndpoint.h"

#include <cctype>
#include <string>

namespace Modules::Http {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters: std::tolower is undefined for negative char values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The host of an address after its scheme, up to the port, path, query or
// fragment.
std::string HostOf(std::string_view rest) {
    // The path goes first, so an "@" inside it cannot pass for the end of a user part.
    if (auto at = rest.find_first_of("/?#"); at != std::string_view::npos) rest = rest.substr(0, at);
    if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        auto close = rest.find(']');
        // Brackets are kept, since the colons inside are not a port mark. An unclosed one gives an
        // empty host, which both schemes refuse.
        return close == std::string_view::npos ? std::string() : Lower(rest.substr(0, close + 1));
    }
    return Lower(rest.substr(0, rest.find(':')));
}

// 127.x.y.z written as four decimal parts, "localhost" or [::1].
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    int parts = 0;
    std::size_t at = 0;
    while (at <= host.size()) {
        std::size_t end = host.find('.', at);
        if (end == std::string::npos) end = host.size();
        const std::string part = host.substr(at, end - at);
        // At most three digits get through, so std::stoi cannot throw. An empty part also fails,
        // which rejects an empty host and "127.0.0.1."; "127.1" fails later with only two parts.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        at = end + 1;
    }
    return parts == 4;
}

}  // namespace

bool IsTrustedEndpoint(std::string_view url) {
    const std::string lower = Lower(url);
    if (lower.rfind("https://", 0) == 0) return !HostOf(std::string_view(url).substr(8)).empty();
    if (lower.rfind("http://", 0) == 0) return IsLoopbackHost(HostOf(std::string_view(url).substr(7)));
    return false;
}

}  // namespace Modules::Http
