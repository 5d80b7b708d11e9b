/*
 * Implements lookup, insertion and comparison for JsonValue, and converts it to and from
 * nlohmann::json trees by recursion. Objects are plain vectors of members, so Find and Set scan
 * them from the front. The two conversions are not mirror images: number-keyed objects, dates,
 * curves and keyframes can be written, but a read yields only null, bool, numbers, text, arrays
 * and text-keyed objects.
 */
#include "framework/pebblejson/JsonValue.h"

namespace PebbleJSON {

// The result points into the member list, so a later Set that adds a member may leave it dangling.
// A member that holds null is still found and gives a non-null pointer.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const auto* object = TryAs<Object>();
    if (!object) return nullptr;
    for (const auto& m : *object) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

void JsonValue::Set(std::string key, JsonValue value) {
    if (IsNull()) v_ = Object{};
    auto* object = TryAs<Object>();
    if (!object) throw JSONException("JSON value is not an object with text keys");
    // Scanning first keeps keys unique and in first-insertion order: setting a=1, b=2, a=3 leaves
    // a=3, b=2. The scan also makes filling a large object quadratic.
    for (auto& m : *object) {
        if (m.key == key) {
            m.value = std::move(value);
            return;
        }
    }
    object->push_back(Member{std::move(key), std::move(value)});
}

bool JsonValue::operator==(const JsonValue& other) const {
    // DateTime compares ticks only; a value read back must also keep its kind.
    if (const auto* a = TryAs<engine::DateTime>()) {
        const auto* b = other.TryAs<engine::DateTime>();
        return b && *a == *b && a->Kind() == b->Kind();
    }
    // Kinds must match, so 32-bit 1 differs from 64-bit 1, and objects with the same members in
    // another order differ. Nested values come back through this operator, so the date rule above
    // holds at any depth.
    return v_ == other.v_;
}

}  // namespace PebbleJSON

#include <nlohmann/json.hpp>

#include "platform/serialization/JsonReader.h"
#include "platform/serialization/JsonWriter.h"

namespace PebbleJSON {

// On failure out keeps its old value, because arrays and objects are built in locals and moved in
// only once complete.
bool ReadJsonValue(const nlohmann::json& j, JsonValue& out, std::string& error) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            out = JsonValue();
            return true;
        case nlohmann::json::value_t::boolean:
            out = JsonValue(j.get<bool>());
            return true;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: {
            std::int64_t v = 0;
            // The nlohmann parser stores non-negative whole numbers as unsigned and negative ones
            // as signed, so both forms are brought to one signed value here.
            if (!j.is_number_unsigned()) {
                v = j.get<std::int64_t>();
            } else if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
                v = static_cast<std::int64_t>(j.get<std::uint64_t>());
            } else {
                // Above 9223372036854775807 only a float is left, which rounds:
                // 18446744073709551615 becomes 18446744073709551616.
                out = JsonValue(j.get<float>());
                return true;
            }
            // The smallest fitting kind is chosen: 2147483647 becomes an Int, 2147483648 a Long.
            // Code that calls As<std::int32_t>() throws on the latter.
            if (v >= INT32_MIN && v <= INT32_MAX)
                out = JsonValue(static_cast<std::int32_t>(v));
            else
                out = JsonValue(v);
            return true;
        }
        case nlohmann::json::value_t::number_float:
            out = JsonValue(j.get<float>());
            return true;
        case nlohmann::json::value_t::string:
            out = JsonValue(j.get<std::string>());
            return true;
        case nlohmann::json::value_t::array: {
            JsonValue::Array items(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!ReadJsonValue(j[i], items[i], error)) return false;
            }
            out = JsonValue(std::move(items));
            return true;
        }
        case nlohmann::json::value_t::object: {
            JsonValue object{JsonValue::Object{}};
            for (auto it = j.begin(); it != j.end(); ++it) {
                JsonValue item;
                if (!ReadJsonValue(it.value(), item, error)) return false;
                // nlohmann::json keeps its objects sorted by key, so members arrive in that order:
                // {"b":1,"a":2} gives a, then b.
                object.Set(it.key(), std::move(item));
            }
            out = std::move(object);
            return true;
        }
        default:
            // Both the binary and the discarded type of nlohmann::json end up here.
            error = "expected a JSON value, found binary data";
            return false;
    }
}

void WriteJsonValue(nlohmann::json& out, const JsonValue& value) {
    switch (value.kind()) {
        case JsonValue::Kind::Null:
            out = nullptr;
            break;
        case JsonValue::Kind::Bool:
            out = value.As<bool>();
            break;
        case JsonValue::Kind::Int:
            out = value.As<std::int32_t>();
            break;
        case JsonValue::Kind::Long:
            out = value.As<std::int64_t>();
            break;
        case JsonValue::Kind::Float:
            out = value.As<float>();
            break;
        case JsonValue::Kind::String:
            out = value.As<std::string>();
            break;
        case JsonValue::Kind::Array:
            out = nlohmann::json::array();
            // emplace_back returns the new element, which is filled completely before the next one
            // is added, so growth of the array cannot disturb a reference in use.
            for (const auto& item : value.As<JsonValue::Array>()) WriteJsonValue(out.emplace_back(), item);
            break;
        case JsonValue::Kind::Object:
            out = nlohmann::json::object();
            // Should an Object built by hand hold a key twice, the later member overwrites the
            // earlier one.
            for (const auto& m : value.As<JsonValue::Object>()) WriteJsonValue(out[m.key], m.value);
            break;
        case JsonValue::Kind::NumberObject:
            // Keys become text, -5 turning into "-5", so a read gives back an ordinary text-keyed
            // Object.
            out = nlohmann::json::object();
            for (const auto& m : value.As<JsonValue::NumberObject>())
                WriteJsonValue(out[std::to_string(m.key)], m.value);
            break;
        case JsonValue::Kind::DateTime:
            out = value.As<engine::DateTime>().ToString("o");
            break;
        case JsonValue::Kind::AnimationCurve:
            out = engine::WriteJsonValue(value.As<engine::AnimationCurve>());
            break;
        case JsonValue::Kind::Keyframe: {
            const auto& k = value.As<engine::Keyframe>();
            // A braced list of pairs that each start with a text is taken by nlohmann::json as an
            // object, not as an array of arrays.
            out = {{"time", k.time},
                   {"value", k.value},
                   {"inTangent", k.inTangent},
                   {"outTangent", k.outTangent},
                   {"inWeight", k.inWeight},
                   {"outWeight", k.outWeight},
                   {"weightedMode", static_cast<int>(k.weightedMode)}};
            break;
        }
    }
}

}  // namespace PebbleJSON
