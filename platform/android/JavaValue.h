#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/android/JavaException.h"

namespace engine::android {

class JavaObject;

using JavaObjectRef = std::shared_ptr<JavaObject>;
using JavaStringArray = std::vector<std::string>;

// A value crossing the bridge: Java's null, its primitives, a String, a
// String[] or an object. Texts are UTF-8.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                               JavaStringArray, JavaObjectRef>;
using JavaArgs = std::vector<JavaValue>;

enum class JavaType : int { Null, Boolean, Int, Long, Float, Double, String, StringArray, Object };

JavaType TypeOf(const JavaValue& value);
// Java's spelling: "int", "java.lang.String", "java.lang.String[]", ...
const char* ToString(JavaType type);
// "(java.lang.String, boolean)"
std::string SignatureText(std::span<const JavaType> types);
std::string SignatureText(const JavaArgs& args);

// Whether the arguments can be passed to parameters of these types: the
// same primitive type, or null for a String, String[] or object.
bool Fits(std::span<const JavaType> parameters, const JavaArgs& args);

// [SECTION] C++ values to Java and back

inline JavaValue ToJava(std::nullptr_t) { return {}; }
inline JavaValue ToJava(bool v) { return v; }
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) JavaValue ToJava(T v) {
    if constexpr (sizeof(T) <= 4 && !(std::is_unsigned_v<T> && sizeof(T) == 4))
        return static_cast<std::int32_t>(v);
    else
        return static_cast<std::int64_t>(v);
}
inline JavaValue ToJava(float v) { return v; }
inline JavaValue ToJava(double v) { return v; }
inline JavaValue ToJava(const char* v) { return v ? JavaValue(std::string(v)) : JavaValue(); }
inline JavaValue ToJava(std::string_view v) { return std::string(v); }
inline JavaValue ToJava(std::string v) { return v; }
inline JavaValue ToJava(JavaStringArray v) { return v; }
inline JavaValue ToJava(JavaValue v) { return v; }
template <class T>
requires std::is_base_of_v<JavaObject, T> JavaValue ToJava(std::shared_ptr<T> v) {
    if (!v) return {};
    return JavaObjectRef(std::move(v));
}

template <class... A>
JavaArgs MakeArgs(A&&... args) {
    JavaArgs out;
    out.reserve(sizeof...(A));
    (out.push_back(ToJava(std::forward<A>(args))), ...);
    return out;
}

template <class R>
constexpr JavaType JavaTypeOf() {
    if constexpr (std::same_as<R, bool>)
        return JavaType::Boolean;
    else if constexpr (std::same_as<R, std::int32_t>)
        return JavaType::Int;
    else if constexpr (std::same_as<R, std::int64_t>)
        return JavaType::Long;
    else if constexpr (std::same_as<R, float>)
        return JavaType::Float;
    else if constexpr (std::same_as<R, double>)
        return JavaType::Double;
    else if constexpr (std::same_as<R, std::string>)
        return JavaType::String;
    else if constexpr (std::same_as<R, JavaStringArray>)
        return JavaType::StringArray;
    else if constexpr (std::same_as<R, JavaObjectRef>)
        return JavaType::Object;
    else
        static_assert(sizeof(R) == 0, "no Java type for this C++ type");
}

// Whether the value can be read as R: one of that type, or null for a
// String, String[] or object.
template <class R>
bool Holds(const JavaValue& value) {
    if (std::holds_alternative<R>(value)) return true;
    if constexpr (std::same_as<R, std::string> || std::same_as<R, JavaStringArray> || std::same_as<R, JavaObjectRef>) {
        return std::holds_alternative<std::monostate>(value);
    }
    return false;
}

// The value as R; a value of another type throws a NoSuchMethodError naming
// `context`, the way a Java call with the wrong return type fails.
template <class R>
R FromJava(const JavaValue& value, std::string_view context) {
    if (const R* r = std::get_if<R>(&value)) return *r;
    if (Holds<R>(value)) return R{};
    throw JavaException(kNoSuchMethod, std::string(context) + " returns " + ToString(TypeOf(value)) + ", not " +
                                           ToString(JavaTypeOf<R>()));
}

}  // namespace engine::android
