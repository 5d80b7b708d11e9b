#pragma once
#include <string_view>

namespace Modules::Http {

// Whether an address may receive a token, a player's identity or an answer
// that is trusted: https, or plain http to this machine only (127.x.y.z,
// "localhost", [::1]). The scheme is read without case; a user part before
// "@" is not the host ("http://127.0.0.1@example.org" is refused).
bool IsTrustedEndpoint(std::string_view url);

}  // namespace Modules::Http
