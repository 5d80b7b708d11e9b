#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "host/Assertions/AssertionException.h"
#include "platform/core/TypeName.h"

namespace Modules::Trellis::Assertions {

namespace detail {
// An object's text form: its ToString(), a text, a number, or else its
// type's full name.
template <class T>
std::string TextOf(const T& value) {
    if constexpr (requires { std::string(value.ToString()); }) {
        return std::string(value.ToString());
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(value);
    } else {
        std::string name = engine::QualifiedTypeName<T>();
        for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
            name.replace(at, 2, ".");
        return name;
    }
}
}  // namespace detail

// Checks that raise AssertionException when an expectation fails. A given
// message (the empty one included) replaces the check's default text.
class Assert {
public:
    using Message = std::optional<std::string>;

    // The checks are inlined into the caller, so only their failing paths
    // have frames, and those are hidden.
    [[gnu::always_inline]] static void IsTrue(bool condition, Message message = std::nullopt) {
        if (!condition) FailIsTrue(message);
    }
    // `obj` is anything that tests as present and dereferences: a pointer,
    // a shared pointer, an optional, an engine Ref.
    template <class P>
    [[gnu::always_inline]] static void IsNull(const P& obj, Message message = std::nullopt) {
        if (obj) FailIsNull(detail::TextOf(*obj), message);
    }
    static void IsNull(std::nullptr_t, Message = std::nullopt) {}
    template <class P>
    [[gnu::always_inline]] static void IsNotNull(const P& obj, Message message = std::nullopt) {
        if (!obj) FailIsNotNull(message);
    }
    [[gnu::always_inline]] static void IsNotNull(std::nullptr_t, Message message = std::nullopt) {
        FailIsNotNull(message);
    }
    [[gnu::always_inline]] static void AreEquals(std::int32_t actual, std::int32_t expected,
                                                 Message message = std::nullopt) {
        if (actual != expected) FailAreEquals(actual, expected, message);
    }
    [[noreturn]] TRELLIS_HIDDEN_FRAME static void Throw(Message message = std::nullopt);

private:
    [[noreturn]] TRELLIS_HIDDEN_FRAME static void FailIsTrue(const Message& message);
    [[noreturn]] TRELLIS_HIDDEN_FRAME static void FailIsNull(const std::string& text, const Message& message);
    [[noreturn]] TRELLIS_HIDDEN_FRAME static void FailIsNotNull(const Message& message);
    [[noreturn]] TRELLIS_HIDDEN_FRAME static void FailAreEquals(std::int32_t actual, std::int32_t expected,
                                                                const Message& message);
};

}  // namespace Modules::Trellis::Assertions
