/*
 * Converts dates, animation curves and keyframes to JSON values and back. Dates and curves are
 * written as objects with a __type tag beside their data; keyframes are written as seven plain
 * members without a tag. Reading goes by the member names and does not look at the tag. The curve
 * converter uses the keyframe converter for keys that arrive as objects, and the helpers above the
 * converters turn absent or unusable members into exceptions.
 */
#include "framework/pebblejson/JSONCustomConverter.h"

#include <limits>

#include "framework/pebblejson/JSONException.h"
#include "platform/core/Exceptions.h"
#include "platform/format/Format.h"

namespace PebbleJSON {
namespace {

const JsonValue& Member(const JsonValue& object, std::string_view name) {
    // The reference points into the object passed in, so it must not be kept longer than that
    // object.
    if (const JsonValue* v = object.Find(name)) return *v;
    throw JSONException("converter input has no member '" + std::string(name) + "'");
}

// A member as a float, the way a general conversion takes numbers, texts
// (invariant form), bools and null.
float ToFloat(const JsonValue& v, std::string_view name) {
    // TryAs is asked for one stored type at a time, so integers need branches of their own and are
    // not found as floats.
    if (const auto* f = v.TryAs<float>()) return *f;
    if (const auto* i = v.TryAs<std::int32_t>()) return static_cast<float>(*i);
    if (const auto* l = v.TryAs<std::int64_t>()) return static_cast<float>(*l);
    if (const auto* b = v.TryAs<bool>()) return *b ? 1.0f : 0.0f;
    if (v.IsNull()) return 0.0f;
    if (const auto* s = v.TryAs<std::string>()) {
        // A text that does not parse throws FormatException, while a value of an unsuitable kind,
        // such as an array, falls through to JSONException.
        if (auto f = engine::Parse::Float(*s)) return *f;
        throw engine::FormatException("keyframe member '" + std::string(name) + "' is not a number");
    }
    throw JSONException("keyframe member '" + std::string(name) + "' is not a number");
}

std::int16_t ToInt16(const JsonValue& v, std::string_view name) {
    float f = ToFloat(v, name);
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    // The test comes before the cast because converting an out-of-range float to an integer is
    // undefined.
    if (!(f >= std::numeric_limits<std::int16_t>::min() && f <= std::numeric_limits<std::int16_t>::max())) {
        throw engine::OverflowException("keyframe member '" + std::string(name) + "' is out of range");
    }
    // The cast drops the fraction: 2.7 becomes 2 and -2.7 becomes -2.
    return static_cast<std::int16_t>(f);
}

}  // namespace

JsonValue JSONDateTimeConverter::Serialize(const JsonValue& value) const {
    const auto& time = value.As<engine::DateTime>();
    JsonValue out;
    out.Set("__type", JsonValue(Tag));
    // The Z in the pattern is a quoted literal, so the time must be converted to UTC first: 10:00
    // at two hours ahead of UTC is written as 08:00:00Z. The pattern has no fraction, so anything
    // below a second is lost in a round trip.
    out.Set("iso", JsonValue(time.ToUniversalTime().ToString("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    return out;
}

JsonValue JSONDateTimeConverter::Deserialize(const JsonValue& value) const {
    const auto* iso = Member(value, "iso").TryAs<std::string>();
    if (!iso) throw JSONException("DateTime member 'iso' is not a text");
    return JsonValue(engine::DateTime::Parse(*iso));
}

JsonValue JSONAnimationCurveConverter::Serialize(const JsonValue& value) const {
    const auto& curve = value.As<engine::AnimationCurve>();
    JsonValue::Array keys;
    keys.reserve(curve.keys().size());
    // Each key is stored as a Keyframe value and not yet as an object of members; Deserialize
    // below accepts both forms.
    for (const auto& key : curve.keys()) keys.emplace_back(key);
    JsonValue out;
    out.Set("__type", JsonValue(Tag));
    out.Set("keys", JsonValue(std::move(keys)));
    return out;
}

JsonValue JSONAnimationCurveConverter::Deserialize(const JsonValue& value) const {
    const auto* keys = Member(value, "keys").TryAs<JsonValue::Array>();
    if (!keys) throw JSONException("AnimationCurve member 'keys' is not an array");
    JSONKeyFrameConverter keyConverter;
    engine::AnimationCurve curve;
    for (const auto& key : *keys) {
        // A key that is already a Keyframe is added as it is; anything else must have the members
        // the keyframe converter asks for.
        if (const auto* ready = key.TryAs<engine::Keyframe>()) {
            curve.AddKey(*ready);
        } else {
            curve.AddKey(keyConverter.Deserialize(key).As<engine::Keyframe>());
        }
    }
    return JsonValue(std::move(curve));
}

JsonValue JSONKeyFrameConverter::Serialize(const JsonValue& value) const {
    const auto& key = value.As<engine::Keyframe>();
    JsonValue out;
    out.Set("inTangent", JsonValue(key.inTangent));
    out.Set("outTangent", JsonValue(key.outTangent));
    out.Set("inWeight", JsonValue(key.inWeight));
    out.Set("outWeight", JsonValue(key.outWeight));
    // Written as a number, which ToInt16 reads back.
    out.Set("weightedMode", JsonValue(static_cast<std::int32_t>(key.weightedMode)));
    out.Set("time", JsonValue(key.time));
    out.Set("value", JsonValue(key.value));
    return out;
}

// All seven members must be present, since Member throws on a missing one. A member that is
// present but null reads as 0, and a bool as 1 or 0.
JsonValue JSONKeyFrameConverter::Deserialize(const JsonValue& value) const {
    engine::Keyframe key;
    key.inTangent = ToFloat(Member(value, "inTangent"), "inTangent");
    key.outTangent = ToFloat(Member(value, "outTangent"), "outTangent");
    key.inWeight = ToFloat(Member(value, "inWeight"), "inWeight");
    key.outWeight = ToFloat(Member(value, "outWeight"), "outWeight");
    // Only the 16-bit range is checked, so a number that matches no WeightedMode enumerator is
    // still stored.
    key.weightedMode = static_cast<engine::WeightedMode>(ToInt16(Member(value, "weightedMode"), "weightedMode"));
    key.time = ToFloat(Member(value, "time"), "time");
    key.value = ToFloat(Member(value, "value"), "value");
    return JsonValue(key);
}

}  // namespace PebbleJSON
