/*
 * Sorts C++ types into the groups that the serializer branches on, all at compile time. The traits
 * default to false and are switched on by specializations or exact type comparisons, while records
 * are recognized by a callable Fields() or by being a listed engine struct. Nullable also carries
 * the operations to test, read and fill such a value, and VisitFields gives both sorts of record
 * one shape: a call of the visitor with each field's name and a reference to it.
 */
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/pebblejson/JsonValue.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Guid.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

// How the reader and writer see C++ types: records are types with
// `template <class V> void Fields(V& v)` (the data layer's one field
// description); the engine's small math structs count as records of their
// public fields.
namespace PebbleJSON::detail {

// Matches the exact type only: a const vector or a class derived from std::vector counts as false,
// and the same goes for the array and map traits below.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

// Fields that may be null: left out when written, kept when read as null.
template <class T>
struct Nullable : std::false_type {};
template <class T>
struct Nullable<std::optional<T>> : std::true_type {
    using Inner = T;
    static bool IsNull(const std::optional<T>& v) { return !v; }
    // IsNull must be false before this call, since dereferencing an empty optional is undefined;
    // the two pointer forms below have the same rule.
    static const T& Get(const std::optional<T>& v) { return *v; }
    static void Set(std::optional<T>& v, T&& inner) { v = std::move(inner); }
};
template <class T, class D>
struct Nullable<std::unique_ptr<T, D>> : std::true_type {
    using Inner = T;
    static bool IsNull(const std::unique_ptr<T, D>& v) { return !v; }
    static const T& Get(const std::unique_ptr<T, D>& v) { return *v; }
    // Builds a new object and frees the one held before. make_unique uses the default deleter, so
    // a D that cannot be assigned from it does not compile here.
    static void Set(std::unique_ptr<T, D>& v, T&& inner) { v = std::make_unique<T>(std::move(inner)); }
};
template <class T>
struct Nullable<std::shared_ptr<T>> : std::true_type {
    using Inner = T;
    static bool IsNull(const std::shared_ptr<T>& v) { return !v; }
    static const T& Get(const std::shared_ptr<T>& v) { return *v; }
    // Points v at a new object; other owners of the old one keep it unchanged.
    static void Set(std::shared_ptr<T>& v, T&& inner) { v = std::make_shared<T>(std::move(inner)); }
};

// Value types that go through a converter ("__type" forms).
template <class T>
inline constexpr bool HasConverter = std::is_same_v<T, engine::DateTime> || std::is_same_v<T, engine::AnimationCurve> ||
                                     std::is_same_v<T, engine::Keyframe>;

// Exists only to be named in HasFieldList. That test is never evaluated, so no field is touched,
// and the template accepts a field of any type.
struct FieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};

template <class T>
concept HasFieldList = requires(T& t, FieldProbe& p) {
    // A private Fields() does not satisfy this, so such a type is not taken for a record.
    t.Fields(p);
};

template <class T>
inline constexpr bool IsEngineStruct =
    std::is_same_v<T, engine::Vector2> || std::is_same_v<T, engine::Vector3> || std::is_same_v<T, engine::Vector4> ||
    std::is_same_v<T, engine::Quaternion> || std::is_same_v<T, engine::Color> || std::is_same_v<T, engine::Color32>;

template <class T>
inline constexpr bool IsRecord = HasFieldList<T> || IsEngineStruct<T>;

template <class T, class V>
void VisitFields(T& t, V& v) {
    // A type's own Fields() wins over the built-in lists. The order of the calls is the order of
    // the written members.
    if constexpr (HasFieldList<T>) {
        t.Fields(v);
    } else if constexpr (std::is_same_v<T, engine::Vector2>) {
        v("x", t.x);
        v("y", t.y);
    } else if constexpr (std::is_same_v<T, engine::Vector3>) {
        v("x", t.x);
        v("y", t.y);
        v("z", t.z);
    } else if constexpr (std::is_same_v<T, engine::Vector4> || std::is_same_v<T, engine::Quaternion>) {
        v("x", t.x);
        v("y", t.y);
        v("z", t.z);
        v("w", t.w);
    } else {
        // A struct added to IsEngineStruct without a branch above stops here at compile time
        // instead of being read as a color.
        static_assert(std::is_same_v<T, engine::Color> || std::is_same_v<T, engine::Color32>);
        v("r", t.r);
        v("g", t.g);
        v("b", t.b);
        v("a", t.a);
    }
}

// Narrower than what may be written as a value: a std::string_view can be a value but not a map
// key.
template <class T>
inline constexpr bool IsText = std::is_same_v<T, std::string>;

// bool and char are integral in C++ but have their own JSON forms, so they are kept out. The
// 8-byte limit is what lets the serializer's 24-character buffer suffice.
template <class T>
inline constexpr bool IsInteger =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && sizeof(T) <= 8;

}  // namespace PebbleJSON::detail
