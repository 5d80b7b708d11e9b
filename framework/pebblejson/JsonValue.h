#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "framework/pebblejson/JSONException.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/time/DateTime.h"

namespace PebbleJSON {

// What an untyped read gives back (the general object type): null, bool,
// 32-bit integer, 64-bit integer (whole numbers beyond 32 bits), 32-bit
// float, text, array, object (text keys in reading order), object with
// number keys (written with bare keys), and the values of the three
// converters.
class JsonValue {
public:
    struct Member;
    struct NumberMember;
    using Array = std::vector<JsonValue>;
    using Object = std::vector<Member>;
    using NumberObject = std::vector<NumberMember>;

    enum class Kind : int {
        Null,
        Bool,
        Int,
        Long,
        Float,
        String,
        Array,
        Object,
        NumberObject,
        DateTime,
        AnimationCurve,
        Keyframe
    };

    // Defined below the member types: the variant needs them complete.
    JsonValue();
    JsonValue(std::nullptr_t);
    JsonValue(bool v);
    JsonValue(std::int32_t v);
    JsonValue(std::int64_t v);
    JsonValue(float v);
    JsonValue(std::string v);
    JsonValue(std::string_view v);
    JsonValue(const char* v);
    JsonValue(Array v);
    JsonValue(Object v);
    JsonValue(NumberObject v);
    JsonValue(engine::DateTime v);
    JsonValue(engine::AnimationCurve v);
    JsonValue(engine::Keyframe v);

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }

    // One of bool, std::int32_t, std::int64_t, float, std::string, Array, Object,
    // NumberObject, engine::DateTime, engine::AnimationCurve, engine::Keyframe.
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(v_);
    }
    template <class T>
    const T* TryAs() const {
        return std::get_if<T>(&v_);
    }
    template <class T>
    T* TryAs() {
        return std::get_if<T>(&v_);
    }
    // Throws JSONException when the value holds another kind.
    template <class T>
    const T& As() const {
        if (const T* p = TryAs<T>()) return *p;
        throw JSONException("JSON value is not of the requested kind");
    }

    // Objects with text keys: the member's value, or null when absent or
    // when this is not such an object.
    const JsonValue* Find(std::string_view key) const;
    // Adds the member, or replaces the value of an equal key in its place.
    // Makes this an object first when it is null.
    void Set(std::string key, JsonValue value);

    bool operator==(const JsonValue& other) const;

private:
    std::variant<std::nullptr_t, bool, std::int32_t, std::int64_t, float, std::string, Array, Object, NumberObject,
                 engine::DateTime, engine::AnimationCurve, engine::Keyframe>
        v_;  // null: the first kind
};

struct JsonValue::Member {
    std::string key;
    JsonValue value;
    bool operator==(const Member&) const = default;
};

struct JsonValue::NumberMember {
    std::int64_t key = 0;
    JsonValue value;
    bool operator==(const NumberMember&) const = default;
};

inline JsonValue::JsonValue() = default;
inline JsonValue::JsonValue(std::nullptr_t) {}
inline JsonValue::JsonValue(bool v) : v_(v) {}
inline JsonValue::JsonValue(std::int32_t v) : v_(v) {}
inline JsonValue::JsonValue(std::int64_t v) : v_(v) {}
inline JsonValue::JsonValue(float v) : v_(v) {}
inline JsonValue::JsonValue(std::string v) : v_(std::move(v)) {}
inline JsonValue::JsonValue(std::string_view v) : v_(std::string(v)) {}
inline JsonValue::JsonValue(const char* v) : v_(std::string(v)) {}
inline JsonValue::JsonValue(Array v) : v_(std::move(v)) {}
inline JsonValue::JsonValue(Object v) : v_(std::move(v)) {}
inline JsonValue::JsonValue(NumberObject v) : v_(std::move(v)) {}
inline JsonValue::JsonValue(engine::DateTime v) : v_(v) {}
inline JsonValue::JsonValue(engine::AnimationCurve v) : v_(std::move(v)) {}
inline JsonValue::JsonValue(engine::Keyframe v) : v_(v) {}

}  // namespace PebbleJSON

#include <nlohmann/json_fwd.hpp>

namespace PebbleJSON {

// The data layer's hooks (platform/serialization/JsonReader.h, JsonWriter.h), so a
// record field of the general object type reads and writes there too.
// Whole numbers outside 32 bits become 64-bit integers, and floats only
// beyond 64 bits.
bool ReadJsonValue(const nlohmann::json& j, JsonValue& out, std::string& error);
void WriteJsonValue(nlohmann::json& out, const JsonValue& value);

}  // namespace PebbleJSON
