#pragma once
#include <string_view>
#include <typeindex>

#include "framework/pebblejson/JsonValue.h"

namespace PebbleJSON {

// Turns a value kind the writer cannot write itself into a dictionary (with
// a "__type" tag naming the converter), and such a dictionary back.
class JSONCustomConverter {
public:
    virtual ~JSONCustomConverter() = default;
    virtual bool IsCanBeDeserialized(std::string_view typeTag) const = 0;
    virtual bool IsCanBeDeserialized(std::type_index type) const = 0;
    // The replacement value the writer writes instead.
    virtual JsonValue Serialize(const JsonValue& value) const = 0;
    // The value a read dictionary stands for. Throws JSONException when a
    // member it needs is missing or of another kind.
    virtual JsonValue Deserialize(const JsonValue& value) const = 0;
};

// {"__type": "DateTime", "iso": "yyyy-MM-ddTHH:mm:ssZ"}: the instant in UTC,
// whole seconds; read back as the local time of that instant.
class JSONDateTimeConverter : public JSONCustomConverter {
public:
    static constexpr std::string_view Tag = "DateTime";
    bool IsCanBeDeserialized(std::string_view typeTag) const override { return typeTag == Tag; }
    bool IsCanBeDeserialized(std::type_index type) const override { return type == typeid(engine::DateTime); }
    JsonValue Serialize(const JsonValue& value) const override;
    JsonValue Deserialize(const JsonValue& value) const override;
};

// {"__type": "AnimationCurve", "keys": [keyframe, ...]}.
class JSONAnimationCurveConverter : public JSONCustomConverter {
public:
    static constexpr std::string_view Tag = "AnimationCurve";
    bool IsCanBeDeserialized(std::string_view typeTag) const override { return typeTag == Tag; }
    bool IsCanBeDeserialized(std::type_index type) const override { return type == typeid(engine::AnimationCurve); }
    JsonValue Serialize(const JsonValue& value) const override;
    JsonValue Deserialize(const JsonValue& value) const override;
};

// The seven members of a keyframe, without a "__type" member.
class JSONKeyFrameConverter : public JSONCustomConverter {
public:
    static constexpr std::string_view Tag = "Keyframe";
    bool IsCanBeDeserialized(std::string_view typeTag) const override { return typeTag == Tag; }
    bool IsCanBeDeserialized(std::type_index type) const override { return type == typeid(engine::Keyframe); }
    JsonValue Serialize(const JsonValue& value) const override;
    JsonValue Deserialize(const JsonValue& value) const override;
};

}  // namespace PebbleJSON
