#pragma once
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Header names compare without regard to case, as HTTP says (and HTTP/2
// sends them in lower case).
struct HeaderNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

using HttpHeaderMap = std::map<std::string, std::string, HeaderNameLess>;

inline bool SameHeaderName(std::string_view a, std::string_view b) {
    return !HeaderNameLess{}(a, b) && !HeaderNameLess{}(b, a);
}

// A header name or value that would split the request (CR, LF or NUL), or a
// name that is empty or holds a colon or blank, is refused.
bool IsValidHeaderName(std::string_view name);
bool IsValidHeaderValue(std::string_view value);

}  // namespace engine
