#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "framework/pebblejson/JSONCustomConverter.h"
#include "framework/pebblejson/JSONException.h"
#include "framework/pebblejson/JSONParser.h"
#include "framework/pebblejson/JSONSerializer.h"
#include "framework/pebblejson/JsonValue.h"

namespace PebbleJSON {

// The small JSON reader and writer. Records are types with
// `template <class V> void Fields(V& v)`; they are written as their fields
// in that order (null ones left out) and read by exact field name.
//
// Typed reads: a value of another type than requested raises JSONException,
// and so does null unless T can hold it (std::optional, std::unique_ptr,
// std::shared_ptr, JsonValue).
class Json {
public:
    using ConvertersByType = std::unordered_map<std::type_index, const JSONCustomConverter*>;
    using ConvertersByTag = std::map<std::string, const JSONCustomConverter*, std::less<>>;

    // Filled once, on first use, and never changed.
    static const ConvertersByType& JsonConverters();
    static const ConvertersByTag& JsonConvertersString();
    static const JSONCustomConverter* FindConverter(std::type_index type);
    static const JSONCustomConverter* FindConverter(std::string_view typeTag);

    // Sets JSONSerializer::SerializeEnumAsString back to off when done.
    template <class T>
    static std::string Serialize(const T& value) {
        struct EnumSwitchOff {
            ~EnumSwitchOff() { JSONSerializer::SerializeEnumAsString = false; }
        } off;
        JSONSerializer writer;
        writer.SerializeValue(value);
        return writer.Take();
    }

    // An untyped read (numbers are 32-bit integers, or 32-bit floats when
    // they hold a decimal point).
    static JsonValue Deserialize(std::string_view text);

    template <class T>
    static T Deserialize(std::string_view text) {
        JSONParser parser(text);
        std::remove_cv_t<T> out{};
        switch (parser.ParseValue(out)) {
            case ReadResult::Value:
                return out;
            case ReadResult::Null:
                if constexpr (detail::Nullable<T>::value || std::is_same_v<T, JsonValue>) {
                    return out;
                } else {
                    throw JSONException("JSON text reads as null, which the requested type cannot hold");
                }
            default:
                throw JSONException("JSON text holds a value of another type than requested");
        }
    }
};

class JsonConvert {
public:
    template <class T>
    static std::string SerializeObject(const T& value) {
        return Json::Serialize(value);
    }
    static JsonValue DeserializeObject(std::string_view text) { return Json::Deserialize(text); }
    template <class T>
    static T DeserializeObject(std::string_view text) {
        return Json::Deserialize<T>(text);
    }
};

}  // namespace PebbleJSON
