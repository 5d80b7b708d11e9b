#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// One member of an enum's name table.
template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// An enum gets its text form from one table declared next to it, as a free
// function found by argument-dependent lookup:
//
//   enum class CapsuleDirection2D : int { Vertical = 0, Horizontal = 1 };
//   inline std::span<const engine::EnumEntry<CapsuleDirection2D>> EnumNames(CapsuleDirection2D) {
//       static constexpr engine::EnumEntry<CapsuleDirection2D> names[] = {
//           {CapsuleDirection2D::Vertical, "Vertical"}, {CapsuleDirection2D::Horizontal, "Horizontal"}};
//       return names;
//   }
//
// A flags enum (values combined bit by bit, written in data as a list of
// names) also declares `constexpr bool EnumIsFlags(E) { return true; }`.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

template <class E>
constexpr bool IsFlagsEnum() {
    if constexpr (requires(E e) { EnumIsFlags(e); }) {
        return EnumIsFlags(E{});
    } else {
        return false;
    }
}

// An enum whose data may also give a member by its number (older files
// wrote numbers) declares `constexpr bool EnumReadsNumbers(E) { return true; }`.
template <class E>
constexpr bool ReadsEnumNumbers() {
    if constexpr (requires(E e) { EnumReadsNumbers(e); }) {
        return EnumReadsNumbers(E{});
    } else {
        return false;
    }
}

template <NamedEnum E>
std::span<const EnumEntry<E>> EnumNameTable() {
    return EnumNames(E{});
}

// The member's name as a C string (the tables hold literals), for logs and
// composite formats; "Unknown" for a value without a name.
template <NamedEnum E>
const char* ToString(E value) {
    for (const auto& e : EnumNameTable<E>()) {
        if (e.value == value) return e.name.data();
    }
    return "Unknown";
}

// The member's name; a value without a name gives its number as text.
template <NamedEnum E>
std::string EnumToString(E value) {
    for (const auto& e : EnumNameTable<E>()) {
        if (e.value == value) return std::string(e.name);
    }
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// The member of that name, or none. Names are compared exactly.
template <NamedEnum E>
std::optional<E> EnumFromString(std::string_view name) {
    for (const auto& e : EnumNameTable<E>()) {
        if (e.name == name) return e.value;
    }
    return std::nullopt;
}

}  // namespace engine
