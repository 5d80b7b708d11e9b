/*
 * Checks three ways of holding settings as data: a value tagged with its kind, a value kept as
 * JSON text with a type name, and a list of changed fields that can be applied to another object.
 * The stored form and the live value are separate, and hooks before writing and after reading
 * carry one over to the other. Tests that fill the stored form by hand must call the hook
 * themselves; the last test shows the engine's reader and writer doing so.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/serialization/JSONSerializedValue.h"
#include "framework/serialization/SerializableDictionary.h"
#include "framework/serialization/SerializeUtility.h"
#include "framework/serialization/SerializedValue.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/JsonWriter.h"
#include "support/EngineTest.h"

using namespace Serialization;

namespace Fixture {

struct Tracked {};  // the attribute that marks compared fields

enum class Mode : int { A = 0, B = 1 };

struct Tuning {
    float speed = 1.5f;
    int lives = 3;
    std::vector<int> steps{1, 2};
    std::string label = "x";  // not marked
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("lives", lives);
        v("steps", steps);
        v("label", label);
    }
    // Marks every name except label, so a comparison by Tracked leaves that one field out.
    static bool HasAttribute(std::string_view field, std::type_index attribute) {
        return attribute == typeid(Tracked) && field != "label";
    }
};

}  // namespace Fixture

namespace {

using Fixture::Tuning;

class SerializedValueTest : public testsupport::EngineTest {};

TEST_F(SerializedValueTest, KindsComeFromTheValueTypeAndSelectTheSlot) {
    SerializedValue flag(true, "on");
    EXPECT_EQ(flag.parameterType, SerializedType::Boolean);
    EXPECT_EQ(flag.parameterName, "on");
    EXPECT_EQ(std::get<bool>(flag.GetValue()), true);

    SerializedValue text(std::string("hi"), "t");
    EXPECT_EQ(std::get<std::string>(text.GetValue()), "hi");
    SerializedValue number(7, "n");
    EXPECT_EQ(std::get<std::int32_t>(number.GetValue()), 7);
    // The kind is fixed when the value is made, so a number does not turn into a text; the
    // mismatch throws.
    EXPECT_THROW(number.SetValue(std::string("no")), engine::InvalidCastException);

    // Only the stand-in for all enums is in the table, not a concrete enum.
    EXPECT_THROW(SerializedValue(Fixture::Mode::B, "m"), engine::KeyNotFoundException);
    EXPECT_EQ(SerializedValue(typeid(SerializedValue::EnumType), "e").parameterType, SerializedType::Integer);

    SerializedValue rect;
    rect.parameterType = SerializedType::Rect;
    // A Rect has no slot to hold a value, so the set is dropped without an error and reading gives
    // the empty alternative.
    rect.SetValue(3.0f);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(rect.GetValue()));
}

TEST_F(SerializedValueTest, JsonValueRoundTripsThroughItsTextByRegisteredTypeName) {
    JSONSerializedValue held;
    held.SetValue(std::vector<int>{1, 2});
    EXPECT_EQ(held.json, "[1,2]");
    EXPECT_EQ(held.type, "std.vector<int>");

    JSONSerializedValue read;
    // Only the text and the type name are carried over; the live value does not exist until the
    // hook has parsed them.
    read.json = held.json;
    read.type = held.type;
    read.OnAfterDeserialize();
    EXPECT_EQ(std::any_cast<std::vector<int>>(read.Value()), (std::vector<int>{1, 2}));

    // Names outside the compiled-in registry are never resolved.
    JSONSerializedValue unknown;
    unknown.json = "{}";
    unknown.type = "Some.Other.Type";
    unknown.OnAfterDeserialize();
    // A name that cannot be resolved does not throw. The value stays empty and the error log names
    // the type.
    EXPECT_FALSE(unknown.Value().has_value());
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Some.Other.Type"));

    JSONSerializedValue untyped;
    untyped.json = "[1]";
    untyped.OnAfterDeserialize();
    // Without a type name the text is still parsed, but it is kept as a general JSON value.
    EXPECT_TRUE(std::any_cast<PebbleJSON::JsonValue>(&untyped.Value()));
}

TEST_F(SerializedValueTest, DiffFieldsListsChangedMarkedFieldsAndApplyValueSetsThem) {
    Tuning original, same, changed;
    EXPECT_TRUE((SerializeUtility::DiffFields<Fixture::Tracked>(original, same).empty()));
    // Speed goes from 1.5 to 2.25 and is marked, so it gives the one entry in the list. The label
    // changes as well but is passed over.
    changed.speed = 2.25f;
    changed.label = "y";  // unmarked: never compared
    auto diff = SerializeUtility::DiffFields<Fixture::Tracked>(original, changed);
    ASSERT_EQ(diff.size(), 1u);
    EXPECT_EQ(diff[0].field, "speed");
    EXPECT_EQ(diff[0].jsonValue, "2.25");
    EXPECT_TRUE(log->Contains(engine::LogType::Log, "speed : 2.25"));
    EXPECT_TRUE(SerializeUtility::FindFields(changed).empty());

    Tuning target;
    diff[0].ApplyValue(&target);
    EXPECT_EQ(target.speed, 2.25f);
    // A quoted text cannot be read as an int, so the field keeps its old value of 3 and nothing is
    // thrown.
    SerializedField{"lives", "\"many\""}.ApplyValue(&target);  // reads as another type
    EXPECT_EQ(target.lives, 3);
    SerializedField{"steps", "[5]"}.ApplyValue(&target);
    EXPECT_EQ(target.steps, std::vector<int>{5});
    // A null target is ignored. The type has to be spelled out because it cannot be deduced from
    // nullptr.
    SerializedField{"speed", "1"}.ApplyValue<Tuning>(nullptr);

    // Lists the fields in the order in which Fields visits them, marked or not.
    EXPECT_EQ(SerializeUtility::GetDeepFields<Tuning>(),
              (std::vector<std::string>{"speed", "lives", "steps", "label"}));
    EXPECT_EQ(SerializeUtility::GetDeepField<Tuning>("lives"), "lives");
    EXPECT_EQ(SerializeUtility::GetDeepField<Tuning>("none"), std::nullopt);
}

}  // namespace

namespace {

// Nests both hooked types in a plain record, so the engine has to reach their hooks through the
// fields.
struct HeldData {
    Modules::General::SerializableDictionary<std::string, int> table;
    JSONSerializedValue value;
    template <class V>
    void Fields(V& v) {
        v("table", table);
        v("value", value);
    }
};

// The engine's data reader finishes each type after reading it, and its
// writer brings the stored form up to date first: a record holding a
// dictionary and a serialized value reads whole and writes back equal.
TEST_F(SerializedValueTest, TheEngineReaderAndWriterCallTheHooks) {
    const nlohmann::json source = nlohmann::json::parse(
        R"({"table":{"keysList":["a","b"],"valuesList":[1,2]},"value":{"json":"[3,4]","type":"std.vector<int>"}})");
    HeldData held;
    engine::ReadContext ctx("held.json");
    engine::ReadFields(source, held, ctx);
    ASSERT_TRUE(ctx.ok());
    // Nothing in the test calls a hook here; a count of 2 shows that the reader did so after
    // filling the lists.
    EXPECT_EQ(held.table.Count(), 2);
    EXPECT_EQ(held.table.Get("b"), 2);
    EXPECT_EQ(std::any_cast<std::vector<int>>(held.value.Value()), (std::vector<int>{3, 4}));
    EXPECT_EQ(engine::ToJson(held), source);

    // A value changed at run time is written from the value, not the stale text.
    held.value.SetValue(std::vector<int>{5});
    // Spoils the text after the value has been set. The writer makes the text anew from the value
    // first, so [5] is written and the spoiled text is lost.
    held.value.json = "stale";
    EXPECT_EQ(engine::ToJson(held)["value"]["json"], "[5]");
}

}  // namespace
