/*
 * Checks AnimationCurve in three respects: evaluating between keys, editing the key list, and
 * reading and writing its JSON form. Expected values are worked out by hand from the Hermite or
 * Bezier formulas. Editing keeps keys sorted by time with no two at the same time, and the indexes
 * the tests expect follow from that. Data tests go through Read, which runs ReadValue with its own
 * ReadContext and turns the collected errors into one text, empty on success.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/JsonReader.h"

using namespace engine;
using nlohmann::json;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Reads a curve as a data file's field would; the errors, joined, or "".
std::string Read(const json& j, AnimationCurve& curve) {
    // The name given here appears in each message, as in "Data error in 'curve.json' at ...".
    ReadContext ctx("curve.json");
    ReadValue(j, curve, ctx);
    std::string errors;
    for (const auto& e : ctx.errors()) errors += (errors.empty() ? "" : "\n") + e;
    return errors;
}

TEST(AnimationCurveTest, HermiteValuesAtAndBetweenKeys) {
    // Two segments: [0,1] leaving with slope 2, and [1,3] (dt = 2) with slopes 1 and -1.
    AnimationCurve curve({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 1), Keyframe(3, 0, -1, 0)});
    // In the sums below s is the position within the segment, from 0 to 1, and each tangent is
    // multiplied by the segment's length: slope 1 over the two-unit segment counts as 2.
    struct Case {
        float t, expected;
    };
    // s = 0.5 on [0,1]: h10*2 + h01*1 = 0.125*2 + 0.5 = 0.75
    // s = 0.25 on [0,1]: 0.140625*2 + 0.15625 = 0.4375
    // s = 0.5 on [1,3]: 0.5*1 + 0.125*(1*2) + 0.5*0 - 0.125*(-1*2) = 1.0
    const Case cases[] = {
        {0.0f, 0.0f}, {0.5f, 0.75f}, {0.25f, 0.4375f}, {1.0f, 1.0f},
        {2.0f, 1.0f}, {3.0f, 0.0f},  {-5.0f, 0.0f},    {10.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << c.t;
}

TEST(AnimationCurveTest, EdgeShapes) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve single({Keyframe(2, 7)});
    EXPECT_EQ(single.Evaluate(-1), 7.0f);
    EXPECT_EQ(single.Evaluate(9), 7.0f);
    // Outside the keys the ends hold, whatever the end tangents say.
    AnimationCurve sloped({Keyframe(0, 1, 5, 5), Keyframe(1, 2, 5, 5)});
    EXPECT_EQ(sloped.Evaluate(-1), 1.0f);
    EXPECT_EQ(sloped.Evaluate(2), 2.0f);
    // An infinite tangent on either side of a segment makes a step.
    for (auto keys : {std::vector<Keyframe>{Keyframe(0, 0, 0, kInf), Keyframe(1, 1)},
                      std::vector<Keyframe>{Keyframe(0, 0), Keyframe(1, 1, -kInf, 0)}}) {
        AnimationCurve step(keys);
        // The left key's value holds right up to the second key and changes exactly at its time.
        // The two key lists put the infinite slope once on the outgoing and once on the incoming
        // side.
        EXPECT_EQ(step.Evaluate(0.0f), 0.0f);
        EXPECT_EQ(step.Evaluate(0.999f), 0.0f);
        EXPECT_EQ(step.Evaluate(1.0f), 1.0f);
    }
}

TEST(AnimationCurveTest, WeightedKeys) {
    Keyframe a(0, 0, 0, 1), b(1, 1, 1, 0);
    AnimationCurve plain({a, b});
    // Only the mode is changed, so both keys keep the default weight of one third. That puts the
    // control points at x = 1/3 and 2/3, which makes the Bezier the same curve as the Hermite one.
    a.weightedMode = WeightedMode::Both;
    b.weightedMode = WeightedMode::Both;
    AnimationCurve thirds({a, b});
    for (float t : {0.1f, 0.4f, 0.77f}) EXPECT_NEAR(thirds.Evaluate(t), plain.Evaluate(t), 1e-5f) << t;

    // Out weight 1 with a flat tangent: control points (0,0) (1,0) (2/3,1) (1,1).
    // At u = 0.5 the Bezier is at x = 0.75, y = 0.5 (Hermite would give 0.84375).
    Keyframe heavy(0, 0, 0, 0);
    heavy.outWeight = 1.0f;
    // Out applies the weight to the outgoing side alone; the incoming side of the next key stays
    // at the default third.
    heavy.weightedMode = WeightedMode::Out;
    AnimationCurve weighted({heavy, Keyframe(1, 1, 0, 0)});
    // At u = 0.5, x = 0.375 * 1 + 0.375 * 2/3 + 0.125 = 0.75 and y = 0.375 * 1 + 0.125 = 0.5.
    EXPECT_NEAR(weighted.Evaluate(0.75f), 0.5f, 1e-5f);
}

TEST(AnimationCurveTest, EditingKeys) {
    AnimationCurve curve;
    // AddKey returns the index the key has after sorting, which is why time 0, added second, gets
    // 0 as well. A time already in use gives -1 and keeps the existing key, so the value at time 1
    // stays 10.
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(0, 5), 0);
    EXPECT_EQ(curve.AddKey(2, 20), 2);
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    EXPECT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].value, 10.0f);

    // Moving can change the index: times 0, 1, 2 become 1, 2, 3, and the moved key is now last.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 30)), 2);
    EXPECT_EQ(curve.keys().front().time, 1.0f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 0)), 0);  // time taken: unchanged
    EXPECT_EQ(curve[0].value, 10.0f);
    // Takes out the key at time 2, leaving times 1 and 3. Index 2 is then one past the end and has
    // to throw.
    curve.RemoveKey(1);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_THROW(curve.RemoveKey(2), ArgumentOutOfRangeException);
    EXPECT_THROW(curve.MoveKey(-1, Keyframe()), ArgumentOutOfRangeException);
    EXPECT_THROW((void)curve[5], ArgumentOutOfRangeException);

    // The list may come unsorted and with repeated times. Of the two keys at time 5 the one listed
    // first wins, so value 1 stays and 3 is dropped.
    curve.SetKeys({Keyframe(5, 1), Keyframe(-1, 2), Keyframe(5, 3)});
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[0].time, -1.0f);
    EXPECT_EQ(curve[1].value, 1.0f);
}

TEST(AnimationCurveTest, ReadsTheDataForm) {
    json j = json::parse(R"({"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
                                      {"time": 1, "value": 1},
                                      {"time": 0.5, "value": 3, "outTangent": "Infinity", "inWeight": 0.5,
                                       "weightedMode": "In"}]})");
    AnimationCurve curve;
    ASSERT_EQ(Read(j, curve), "");
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0].outTangent, 2.0f);
    // The key listed last in the data has time 0.5 and so lands in the middle after reading.
    EXPECT_EQ(curve[1].time, 0.5f);
    // JSON has no literal for infinity, so an infinite tangent is written as a text.
    EXPECT_EQ(curve[1].outTangent, kInf);
    EXPECT_EQ(curve[1].inWeight, 0.5f);
    EXPECT_EQ(curve[1].outWeight, Keyframe::DefaultWeight);
    EXPECT_EQ(curve[1].weightedMode, WeightedMode::In);
    EXPECT_EQ(curve[2].inTangent, 0.0f);

    AnimationCurve back;
    ASSERT_EQ(Read(WriteJsonValue(curve), back), "");
    EXPECT_EQ(back, curve);
    // Weights and mode are left out while they have their defaults. The time must print as 0.1,
    // not as the longer digits a float shows once widened to double.
    EXPECT_EQ(WriteJsonValue(AnimationCurve({Keyframe(0.1f, 1, 0, -kInf)})).dump(),
              R"({"keys":[{"inTangent":0.0,"outTangent":"-Infinity","time":0.1,"value":1.0}]})");
    // An object without "keys" is valid and empties the curve, which held three keys until here.
    ASSERT_EQ(Read(json::object(), curve), "");
    EXPECT_EQ(curve.length(), 0);
}

TEST(AnimationCurveTest, ReadErrorsNameTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Limits worth knowing: 1e39 is a valid double but lies beyond the float range, so it does not
    // count as finite. "Infinity" is accepted for tangents but not for a time or value, and "NaN"
    // is not accepted for a tangent either.
    const Case cases[] = {
        {R"([])", R"(at '(top)': expected an object with "keys", found array)"},
        {R"({"kyes": []})", "at '(top)': unknown field 'kyes'"},
        {R"({"keys": {}})", "at 'keys': expected a list, found object"},
        {R"({"keys": [1]})", "at 'keys[0]': expected an object, found number"},
        {R"({"keys": [{"time": "a"}]})", "at 'keys[0].time': expected a number, found a text"},
        {R"({"keys": [{"time": 0}, {"time": 1, "valu": 1}]})", "at 'keys[1]': unknown field 'valu'"},
        {R"({"keys": [{"time": 1}, {"time": 1}]})", "at 'keys[1].time': another key has the same time"},
        {R"({"keys": [{"weightedMode": "Sideways"}]})",
         "at 'keys[0].weightedMode': 'Sideways' is not a member of WeightedMode"},
        {R"({"keys": [{"weightedMode": 4}]})", "at 'keys[0].weightedMode': 4 is not a member of WeightedMode"},
        {R"({"keys": [{"time": 1e39}]})", "at 'keys[0].time': must be a finite number"},
        {R"({"keys": [{"value": "Infinity"}]})", "at 'keys[0].value': must be a finite number"},
        {R"({"keys": [{"inTangent": "NaN"}]})", R"(at 'keys[0].inTangent': must be a number or "Infinity")"},
        {R"({"keys": [{"inTangent": "inf"}]})", "at 'keys[0].inTangent': expected a number, found a text"},
        {R"({"keys": [{"value": null}]})", "at 'keys[0].value': expected a number, found null"},
    };
    for (const auto& c : cases) {
        // The curve starts with a key of its own so that a partial read would show. In the rows
        // where keys[0] is fine and keys[1] is wrong, the good key must not get through either.
        AnimationCurve curve({Keyframe(9, 9)});
        EXPECT_EQ(Read(json::parse(c.text), curve), std::string("Data error in 'curve.json' ") + c.error) << c.text;
        EXPECT_EQ(curve, AnimationCurve({Keyframe(9, 9)})) << "left unchanged: " << c.text;
    }
    // A mode by its number, as curves are written.
    AnimationCurve curve;
    ASSERT_EQ(Read(json::parse(R"({"keys": [{"weightedMode": 3}]})"), curve), "");
    EXPECT_EQ(curve[0].weightedMode, WeightedMode::Both);
}

}  // namespace
