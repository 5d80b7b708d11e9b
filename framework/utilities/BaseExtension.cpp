/*
 * Turns a dotted version text into four ints and back. ToVersion cuts the text at the dots, checks
 * the number of parts and hands each one to ParsePart. Failures go through Fail, whose message
 * quotes the whole text rather than the bad part.
 */
#include "framework/utilities/BaseExtension.h"

#include <limits>

#include "platform/core/Exceptions.h"

namespace BaseExtension {

namespace {
[[noreturn]] void Fail(std::string_view whole) {
    throw engine::FormatException("Not a version of two to four numbers: '" + std::string(whole) + "'");
}

int ParsePart(std::string_view part, std::string_view whole) {
    if (part.empty()) Fail(whole);
    std::int64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') Fail(whole);
        value = value * 10 + (c - '0');
        // Tested after each digit, so value stays far below the 64-bit limit however long the part
        // is; 2147483648 fails at its last digit.
        if (value > std::numeric_limits<int>::max()) Fail(whole);
    }
    return static_cast<int>(value);
}
}  // namespace

std::string Version::ToString() const {
    std::string s = std::to_string(major) + "." + std::to_string(minor);
    if (build >= 0) {
        s += "." + std::to_string(build);
        if (revision >= 0) s += "." + std::to_string(revision);
    }
    return s;
}

Version ToVersion(std::string_view v) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = v.find('.', start);
        // A dot at either end or two in a row yields an empty part, which ParsePart refuses:
        // "1..2" has three parts and still fails.
        parts.push_back(v.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) Fail(v);
    Version version;
    int* fields[] = {&version.major, &version.minor, &version.build, &version.revision};
    for (std::size_t i = 0; i < parts.size(); ++i) *fields[i] = ParsePart(parts[i], v);
    return version;
}

}  // namespace BaseExtension
