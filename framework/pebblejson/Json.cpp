/*
 * Holds the converter tables and the untyped read. A single static set of three converters is
 * built on first use, and both tables, one by C++ type and one by tag, point into it, so either
 * key leads to the same converter object. FindConverter gives null for a key that is not in its
 * table.
 */
#include "framework/pebblejson/Json.h"

#include "platform/core/StaticState.h"

namespace PebbleJSON {
namespace {

struct Converters {
    JSONDateTimeConverter dateTime;
    JSONAnimationCurveConverter curve;
    JSONKeyFrameConverter keyframe;
};

const Converters& All() {
    // Both tables keep raw pointers into this object, so it must outlive them; as a static it is
    // never moved or rebuilt.
    static const Converters converters;
    return converters;
}

engine::StaticReset reset_{"PebbleJSON.SerializeEnumAsString", [] { JSONSerializer::SerializeEnumAsString = false; }};

}  // namespace

const Json::ConvertersByType& Json::JsonConverters() {
    static const ConvertersByType byType = {
        {typeid(engine::DateTime), &All().dateTime},
        {typeid(engine::AnimationCurve), &All().curve},
        {typeid(engine::Keyframe), &All().keyframe},
    };
    return byType;
}

const Json::ConvertersByTag& Json::JsonConvertersString() {
    static const ConvertersByTag byTag = {
        {std::string(JSONDateTimeConverter::Tag), &All().dateTime},
        {std::string(JSONAnimationCurveConverter::Tag), &All().curve},
        {std::string(JSONKeyFrameConverter::Tag), &All().keyframe},
    };
    return byTag;
}

const JSONCustomConverter* Json::FindConverter(std::type_index type) {
    const auto& all = JsonConverters();
    auto it = all.find(type);
    return it == all.end() ? nullptr : it->second;
}

const JSONCustomConverter* Json::FindConverter(std::string_view typeTag) {
    const auto& all = JsonConvertersString();
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    auto it = all.find(typeTag);
    return it == all.end() ? nullptr : it->second;
}

JsonValue Json::Deserialize(std::string_view text) {
    JSONParser parser(text);
    return parser.ParseValue();
}

}  // namespace PebbleJSON
