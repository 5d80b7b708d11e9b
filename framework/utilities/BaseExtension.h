#pragma once
#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/EnumNames.h"

// Enumeration values and version parsing.
namespace BaseExtension {

// A dotted version number; build and revision are -1 when not written.
struct Version {
    int major = 0;
    int minor = 0;
    int build = -1;
    int revision = -1;

    // "major.minor[.build[.revision]]".
    std::string ToString() const;
    friend auto operator<=>(const Version&, const Version&) = default;
};

// Every member of the enum's name table (aliases included), ordered by
// value read as unsigned.
template <engine::NamedEnum T>
std::vector<T> GetEnumValues() {
    using U = std::make_unsigned_t<std::underlying_type_t<T>>;
    std::vector<T> values;
    for (const auto& entry : engine::EnumNameTable<T>()) values.push_back(entry.value);
    std::stable_sort(values.begin(), values.end(), [](T a, T b) { return static_cast<U>(a) < static_cast<U>(b); });
    return values;
}

// Two to four parts of decimal digits, each within the int range; anything
// else throws engine::FormatException.
Version ToVersion(std::string_view v);

}  // namespace BaseExtension
