#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/core/EnumNames.h"

namespace engine {

class ReadContext;

// Which sides of a key use their weight; unweighted sides act as weight 1/3,
// which makes the segment a plain cubic Hermite.
enum class WeightedMode : std::int16_t { None = 0, In = 1, Out = 2, Both = 3 };
inline std::span<const EnumEntry<WeightedMode>> EnumNames(WeightedMode) {
    static constexpr EnumEntry<WeightedMode> names[] = {{WeightedMode::None, "None"},
                                                        {WeightedMode::In, "In"},
                                                        {WeightedMode::Out, "Out"},
                                                        {WeightedMode::Both, "Both"}};
    return names;
}
// Curves are written with the mode's number.
constexpr bool EnumReadsNumbers(WeightedMode) { return true; }

struct Keyframe {
    static constexpr float DefaultWeight = 1.0f / 3.0f;

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key; infinite makes a step
    float outTangent = 0.0f;  // slope leaving the key; infinite makes a step
    float inWeight = DefaultWeight;
    float outWeight = DefaultWeight;
    WeightedMode weightedMode = WeightedMode::None;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : time(time), value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent, float inWeight, float outWeight)
        : time(time),
          value(value),
          inTangent(inTangent),
          outTangent(outTangent),
          inWeight(inWeight),
          outWeight(outWeight) {}

    bool operator==(const Keyframe&) const = default;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
        v("inWeight", inWeight);
        v("outWeight", outWeight);
        v("weightedMode", weightedMode);
    }
};

// Keys sorted by time, evaluated by cubic Hermite between neighbours and
// clamped to the first and last value outside them.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // 0 for a curve without keys.
    float Evaluate(float time) const;

    // Inserts in time order; -1 (and no change) when a key already has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    // Replaces the key at index and re-sorts; returns its new index. When
    // another key already has the new time the curve is unchanged and the
    // old index is returned. Throws ArgumentOutOfRangeException for a bad index.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Sorted by time; of keys with equal times the first is kept.
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

// Data form: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]}.
// Missing key fields default (weights to 1/3); "weightedMode" is a name or
// its number; an infinite tangent is the text "Infinity" or "-Infinity";
// times, values and weights are finite and no two keys share a time. On an
// error `out` is left unchanged and the context holds the error at its
// field ("keys[1].value").
void ReadJsonValue(const nlohmann::json& j, AnimationCurve& out, ReadContext& ctx);
nlohmann::json WriteJsonValue(const AnimationCurve& curve);

}  // namespace engine
