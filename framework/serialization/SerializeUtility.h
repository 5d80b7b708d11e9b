#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/CustomDebug.h"
#include "framework/pebblejson/Json.h"

namespace Serialization {

// One field name with its value as JSON text, to apply to an object later.
struct SerializedField {
    std::string field;
    std::string jsonValue;

    // Reads the text into the named field when it reads as the field's type;
    // otherwise (or for none) the object is left as it is.
    template <class T>
    void ApplyValue(T* object) const;
};

// Field access by name over the one field description of a record
// (`template <class V> void Fields(V& v)`, base fields through the base's
// Fields). A record marks fields with attributes (any tag types) through
//   static bool HasAttribute(std::string_view field, std::type_index attribute);
class SerializeUtility {
public:
    template <class T>
    static std::vector<std::string> GetDeepFields() {
        std::vector<std::string> names;
        T probe{};
        auto visit = [&](std::string_view name, auto&) { names.emplace_back(name); };
        probe.Fields(visit);
        return names;
    }
    // The field's name when the record has it.
    template <class T>
    static std::optional<std::string> GetDeepField(std::string_view name) {
        for (auto& f : GetDeepFields<T>())
            if (f == name) return f;
        return std::nullopt;
    }

    template <class T>
    static bool HasAttribute(std::string_view field, std::type_index attribute) {
        if constexpr (requires { T::HasAttribute(field, attribute); })
            return T::HasAttribute(field, attribute);
        else
            return false;
    }

    // Name to current value (as JSON text) of every field carrying the
    // attribute, in field order.
    template <class A, class T>
    static std::vector<std::pair<std::string, std::string>> FindFields(const T& object) {
        std::vector<std::pair<std::string, std::string>> out;
        auto visit = [&](std::string_view name, auto& value) {
            if (HasAttribute<T>(name, typeid(A)))
                out.emplace_back(name, PebbleJSON::JsonConvert::SerializeObject(value));
        };
        // Fields() only reads through this visitor.
        const_cast<T&>(object).Fields(visit);
        return out;
    }
    // With no attribute there are no fields.
    template <class T>
    static std::vector<std::pair<std::string, std::string>> FindFields(const T&) {
        return {};
    }

    // The marked fields of instance that original has too and whose JSON
    // texts differ, in the instance's field order; each is logged.
    template <class A, class T, class U>
    static std::vector<SerializedField> DiffFields(const T& original, const U& instance) {
        auto before = FindFields<A>(original);
        std::vector<SerializedField> out;
        for (auto& [name, text] : FindFields<A>(instance)) {
            for (auto& [oldName, oldText] : before) {
                if (oldName != name) continue;
                if (oldText != text) {
                    CustomDebug::Log(name + " : " + text);
                    out.push_back({name, text});
                }
                break;
            }
        }
        return out;
    }
};

template <class T>
void SerializedField::ApplyValue(T* object) const {
    if (!object) return;
    auto visit = [&](std::string_view name, auto& value) {
        if (name != field) return;
        using F = std::remove_reference_t<decltype(value)>;
        try {
            value = PebbleJSON::Json::Deserialize<F>(jsonValue);
        } catch (const PebbleJSON::JSONException&) {
            // Text of another type: the field keeps its value.
        }
    };
    object->Fields(visit);
}

}  // namespace Serialization
