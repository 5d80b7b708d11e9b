#pragma once
#include <string>
#include <string_view>

namespace engine {

class Uri {
public:
    // Escapes a text for use as one URL component (a query value, a path
    // segment): every byte of its UTF-8 form except the unreserved
    // characters A-Z a-z 0-9 - . _ ~ becomes %XX with upper-case hex.
    static std::string EscapeDataString(std::string_view text);
    // The reverse: %XX sequences become bytes; a malformed one stays as it is.
    static std::string UnescapeDataString(std::string_view text);
};

}  // namespace engine
