#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "host/Serialization/SerializableType.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

// The general JSON library's object serializer over nlohmann-json: records
// are types with `template <class V> void Fields(V& v)` (the one field
// description of the data layer), written as objects in field order and read
// by member name. Members the JSON lacks keep their values; unknown members
// are ignored. Errors of the JSON library (wrong kinds, malformed text) are
// not caught here.
namespace Modules::Trellis::Serialization {

// What reading does with a member that already holds an object or a list:
// Auto and Reuse fill it (a list gets the stored items appended), Replace
// puts a new one in its place.
enum class ObjectCreationHandling : int { Auto = 0, Reuse = 1, Replace = 2 };

namespace detail {
// A JSON number as T; a number T cannot hold raises the library's
// out-of-range error (a plain get<T> wraps it: 4294967297 would read as 1,
// and 1e39 as a float infinity, which JSON text writes back as null). A
// stored infinity or NaN (binary JSON holds them) stays what it was.
template <class T>
T ReadNumber(const Json& json) {
    using Limits = std::numeric_limits<T>;
    bool fits = true;
    if constexpr (std::is_floating_point_v<T>) {
        if (json.is_number_float()) {
            double d = json.template get<double>();
            fits = !std::isfinite(d) || std::fabs(d) <= static_cast<double>(Limits::max());
        }
    } else if (json.is_number_float()) {
        // Fractions are cut toward zero, as before.
        double d = json.template get<double>();
        fits = std::isfinite(d) && d > static_cast<double>(Limits::min()) - 1.0 &&
               d < static_cast<double>(Limits::max()) + 1.0;
    } else {
        if (json.is_number_unsigned()) {
            fits = json.template get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
        } else if (json.is_number_integer()) {
            auto v = json.template get<std::int64_t>();
            fits = std::cmp_greater_equal(v, Limits::min()) && std::cmp_less_equal(v, Limits::max());
        }
    }
    if (!fits) throw Json::out_of_range::create(406, "number out of range: " + json.dump(), &json);
    return json.template get<T>();
}
}  // namespace detail

// Teaches the serializer one kind of value.
class JsonConverter {
public:
    virtual ~JsonConverter() = default;
    virtual bool CanConvert(std::type_index type) const = 0;
    // `value` is a pointer to the type given, or null.
    virtual void WriteJson(Json& out, const void* value, std::type_index type) const = 0;
    virtual void ReadJson(const Json& in, std::type_index type, void* value) const = 0;
};

struct JsonSerializerSettings {
    ObjectCreationHandling objectCreationHandling = ObjectCreationHandling::Auto;
    std::vector<std::shared_ptr<JsonConverter>> converters;
};

namespace detail {
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class V, class C, class A>
struct IsTextMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

struct Probe {
    template <class F>
    void operator()(const char*, F&) {}
};
template <class T>
concept HasFields = requires(T& t, Probe& p) {
    t.Fields(p);
};

template <class T, class V>
void VisitEngineStruct(T& t, V& v) {
    if constexpr (std::is_same_v<T, engine::Vector2>) {
        v("x", t.x), v("y", t.y);
    } else if constexpr (std::is_same_v<T, engine::Vector3>) {
        v("x", t.x), v("y", t.y), v("z", t.z);
    } else if constexpr (std::is_same_v<T, engine::Vector4>) {
        v("x", t.x), v("y", t.y), v("z", t.z), v("w", t.w);
    } else {
        v("r", t.r), v("g", t.g), v("b", t.b), v("a", t.a);
    }
}
template <class T>
inline constexpr bool IsEngineStruct =
    std::is_same_v<T, engine::Vector2> || std::is_same_v<T, engine::Vector3> || std::is_same_v<T, engine::Vector4> ||
    std::is_same_v<T, engine::Color> || std::is_same_v<T, engine::Color32>;
}  // namespace detail

class JsonSerializer {
public:
    explicit JsonSerializer(JsonSerializerSettings settings) : settings_(std::move(settings)) {}
    const JsonSerializerSettings& Settings() const { return settings_; }

    template <class T>
    Json ToJson(const T& value) const;
    // Reads the JSON into an existing value.
    template <class T>
    void Populate(const Json& json, T& value) const;

    const JsonConverter* FindConverter(std::type_index type) const {
        for (const auto& c : settings_.converters)
            if (c && c->CanConvert(type)) return c.get();
        return nullptr;
    }

private:
    template <class T>
    void ReadFields(const Json& json, T& value) const;

    JsonSerializerSettings settings_;
};

template <class T>
Json JsonSerializer::ToJson(const T& value) const {
    if (const JsonConverter* c = FindConverter(typeid(T))) {
        Json out;
        c->WriteJson(out, &value, typeid(T));
        return out;
    }
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? ToJson(*value) : Json(nullptr);
    } else if constexpr (detail::IsList<T>::value) {
        Json out = Json::array();
        for (const auto& item : value) out.push_back(ToJson(item));
        return out;
    } else if constexpr (detail::IsTextMap<T>::value) {
        Json out = Json::object();
        for (const auto& [k, v] : value) out[k] = ToJson(v);
        return out;
    } else {
        static_assert(detail::HasFields<T> || detail::IsEngineStruct<T>, "give the type Fields() to serialize it");
        Json out = Json::object();
        auto write = [&](const char* name, auto& field) { out[name] = ToJson(field); };
        // Fields() only reads through this visitor.
        if constexpr (detail::HasFields<T>)
            const_cast<T&>(value).Fields(write);
        else
            detail::VisitEngineStruct(const_cast<T&>(value), write);
        return out;
    }
}

template <class T>
void JsonSerializer::Populate(const Json& json, T& value) const {
    if (const JsonConverter* c = FindConverter(typeid(T))) {
        c->ReadJson(json, typeid(T), &value);
        return;
    }
    bool replace = settings_.objectCreationHandling == ObjectCreationHandling::Replace;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        value = json.template get<T>();
    } else if constexpr (std::is_arithmetic_v<T>) {
        value = detail::ReadNumber<T>(json);
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(detail::ReadNumber<std::underlying_type_t<T>>(json));
    } else if constexpr (detail::IsOptional<T>::value) {
        if (json.is_null()) {
            value.reset();
        } else {
            if (!value || replace) value.emplace();
            Populate(json, *value);
        }
    } else if constexpr (detail::IsList<T>::value) {
        if (!json.is_array()) throw Json::type_error::create(302, "a list needs a JSON array", &json);
        if (replace) value.clear();
        for (const auto& item : json) {
            typename T::value_type v{};
            Populate(item, v);
            value.push_back(std::move(v));
        }
    } else if constexpr (detail::IsTextMap<T>::value) {
        if (!json.is_object()) throw Json::type_error::create(302, "a map needs a JSON object", &json);
        if (replace) value.clear();
        for (const auto& [k, item] : json.items()) {
            typename T::mapped_type v{};
            Populate(item, v);
            value[k] = std::move(v);
        }
    } else {
        if (json.is_null() || replace) value = T{};
        if (!json.is_null()) ReadFields(json, value);
    }
}

template <class T>
void JsonSerializer::ReadFields(const Json& json, T& value) const {
    if (!json.is_object()) throw Json::type_error::create(302, "a record needs a JSON object", &json);
    auto read = [&](const char* name, auto& field) {
        auto it = json.find(name);
        if (it != json.end()) Populate(*it, field);
    };
    if constexpr (detail::HasFields<T>)
        value.Fields(read);
    else
        detail::VisitEngineStruct(value, read);
}

template <class T>
const SerializableType& SerializableType::Of() {
    static const SerializableType type(
        typeid(T), [](const void* v, const JsonSerializer& s) { return s.ToJson(*static_cast<const T*>(v)); },
        [](const Json& j, const JsonSerializer& s) -> std::shared_ptr<void> {
            if (j.is_null()) return nullptr;
            auto value = std::make_shared<T>();
            s.Populate(j, *value);
            return value;
        });
    return type;
}

}  // namespace Modules::Trellis::Serialization
