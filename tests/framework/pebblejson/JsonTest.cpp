/*
 * Checks the typed side of the JSON library: what the writer produces for each kind of value, how
 * a typed read treats members that do not fit, and that written values read back equal. The small
 * records above the tests describe themselves through Fields, which hands each member's name and
 * reference to a visitor, so one list serves both writing and reading. A misfit inside a record
 * mostly leaves the default or reads as 0, while one at the top level or in a list element can
 * raise. The fixture also lets a test choose the time zone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/pebblejson/Json.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

using namespace PebbleJSON;
using engine::DateTime;
using engine::DateTimeKind;

namespace {

// The values skip from 1 to 5, so an enum's number cannot be mistaken for its position in the name
// list.
enum class Kind : int { Bear = 0, Penguin = 1, Seal = 5 };
// The unnamed parameter only selects the overload for this enum. The span points into a static
// array and so stays valid after the return.
inline std::span<const engine::EnumEntry<Kind>> EnumNames(Kind) {
    static constexpr engine::EnumEntry<Kind> names[] = {
        {Kind::Bear, "Bear"}, {Kind::Penguin, "Penguin"}, {Kind::Seal, "Seal"}};
    return names;
}

// Narrower than int and without a name list, for the case where an enum cannot be written as a
// plain number.
enum class Small : std::int16_t { A = 1 };

struct Sample {
    int a = 0;
    // When empty, the member is left out of the text instead of being written as null.
    std::optional<std::string> b;
    std::string c;
    template <class V>
    void Fields(V& v) {
        v("a", a);
        v("b", b);
        v("c", c);
    }
};

// Defaults that a read must keep when a member does not fit.
struct Keeper {
    std::string text = "keep";
    // The numbers start away from 0, so a field that was left alone (7) can be told from one that
    // was read as 0.
    int number = 7;
    std::uint8_t byte = 9;
    std::int64_t big = 1;
    float ratio = 0.5f;
    double precise = 0.25;
    Kind kind = Kind::Penguin;
    engine::Guid id;
    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("number", number);
        v("byte", byte);
        v("big", big);
        v("ratio", ratio);
        v("precise", precise);
        v("kind", kind);
        v("id", id);
    }
};

struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
    }
};

// One member for each kind of field the library handles. The unique_ptr makes the type move-only,
// and it has no equality, so the round trip test compares member by member. A new member needs a
// line in Fields and also a value and a check in that test.
struct Everything {
    std::int32_t i = 0;
    std::int64_t big = 0;
    std::uint16_t u16 = 0;
    char letter = 0;
    float f = 0;
    double d = 0;
    bool flag = false;
    std::string text;
    Kind kind = Kind::Bear;
    engine::Guid id;
    DateTime when;
    engine::AnimationCurve curve;
    engine::Keyframe key;
    engine::Vector2 pos;
    engine::Color32 tint;
    std::vector<int> list;
    std::array<float, 2> pair{};
    std::map<int, std::string> byNumber;
    std::map<Kind, int> byKind;
    std::unordered_map<std::string, std::vector<Kind>> byName;
    std::optional<Point> maybe;
    std::unique_ptr<Point> owned;
    std::vector<Point> points;
    std::vector<DateTime> times;
    std::vector<std::optional<int>> holes;
    JsonValue any;
    template <class V>
    void Fields(V& v) {
        v("i", i);
        v("big", big);
        v("u16", u16);
        v("letter", letter);
        v("f", f);
        v("d", d);
        v("flag", flag);
        v("text", text);
        v("kind", kind);
        v("id", id);
        v("when", when);
        v("curve", curve);
        v("key", key);
        v("pos", pos);
        v("tint", tint);
        v("list", list);
        v("pair", pair);
        v("byNumber", byNumber);
        v("byKind", byKind);
        v("byName", byName);
        v("maybe", maybe);
        v("owned", owned);
        v("points", points);
        v("times", times);
        v("holes", holes);
        v("any", any);
    }
};

// The enum switch is process-wide state.
class JsonTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        EngineTest::TearDown();
    }
    // Changing the variable is not enough by itself; tzset makes the C library take up the new
    // zone for its time conversions.
    void SetTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ"); old && !savedTz_) savedTz_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

private:
    std::optional<std::string> savedTz_;
};

// [SECTION] Writer

TEST_F(JsonTest, WriterForms) {
    struct Case {
        const char* what;
        std::string written;
        std::string expected;
    };
    std::map<int, std::string> numberKeys{{1, "a"}, {2, "b"}};
    // Untyped counterpart of the integer-keyed map: its keys are numbers too and are written
    // without quotes.
    JsonValue::NumberObject bare{{-3, JsonValue(true)}};
    const std::vector<Case> cases = {
        {"null field left out", Json::Serialize(Sample{1, std::nullopt, "x"}), R"({"a":1,"c":"x"})"},
        {"field order", Json::Serialize(Sample{2, "y", "x"}), R"({"a":2,"b":"y","c":"x"})"},
        {"float round trip", Json::Serialize(0.1f), "0.1"},
        {"double round trip", Json::Serialize(0.1), "0.1"},
        {"large float", Json::Serialize(1e20f), "1E+20"},
        {"accent", Json::Serialize(std::string("\xC3\xA9")), R"("\u00e9")"},
        {"beyond the basic plane", Json::Serialize(std::string("\xF0\x9F\x98\x80")), R"("\ud83d\ude00")"},
        {"escapes", Json::Serialize(std::string("\"\\/\b\t\n\f\r")), R"("\"\\/\b\t\n\f\r")"},
        {"other controls and DEL", Json::Serialize(std::string("\x01\x7F", 2)), R"("\u0001\u007f")"},
        {"broken UTF-8", Json::Serialize(std::string("a\xFF")), R"("a\ufffd")"},
        {"number keys bare", Json::Serialize(numberKeys), R"({1:"a",2:"b"})"},
        {"untyped number keys", Json::Serialize(JsonValue(bare)), "{-3:true}"},
        {"enum as number", Json::Serialize(Kind::Seal), "5"},
        {"engine struct as record", Json::Serialize(engine::Vector2(1.5f, -2)), R"({"x":1.5,"y":-2})"},
        {"list", Json::Serialize(std::vector<bool>{true, false}), "[true,false]"},
        {"null pointer", Json::Serialize(std::unique_ptr<Point>()), "null"},
        {"guid", Json::Serialize(engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e")),
         R"("0f8fad5b-d9cb-469f-a165-70867728950e")"},
        {"keyframe", Json::Serialize(engine::Keyframe(1, 2, 3, 4)),
         R"({"inTangent":3,"outTangent":4,"inWeight":0.33333334,"outWeight":0.33333334,"weightedMode":0,"time":1,"value":2})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected) << c.what;
}

TEST_F(JsonTest, EnumNamesWhileTheSwitchIsOnThenOffAgain) {
    // The switch covers a single Serialize call, which turns it off again, so it must be set anew
    // before each call that should write names.
    JSONSerializer::SerializeEnumAsString = true;
    EXPECT_EQ(Json::Serialize(std::vector<Kind>{Kind::Seal, Kind::Bear}), R"(["Seal","Bear"])");
    EXPECT_FALSE(JSONSerializer::SerializeEnumAsString);
    EXPECT_EQ(Json::Serialize(Kind::Seal), "5");
}

TEST_F(JsonTest, EnumOfAnotherWidthNeedsTheNameSwitch) {
    // With the switch off an enum is written as a number, which this 16-bit one does not allow.
    EXPECT_THROW(Json::Serialize(Small::A), JSONException);
    JSONSerializer::SerializeEnumAsString = true;
    // There is no name for the value, so its number is written in quotes.
    EXPECT_EQ(Json::Serialize(Small::A), R"("1")");
}

TEST_F(JsonTest, DateTimeIsWrittenInUtcAndReadBackAsTheSameInstant) {
    SetTimeZone("UTC-3");  // three hours east of UTC
    DateTime local(2026, 3, 1, 10, 20, 30, 400, DateTimeKind::Local);
    std::string text = Json::Serialize(local);
    // 10:20 three hours east of UTC is 07:20Z. The 400 milliseconds are not written, which is why
    // the value expected below has none.
    EXPECT_EQ(text, R"({"__type":"DateTime","iso":"2026-03-01T07:20:30Z"})");
    auto back = Json::Deserialize<DateTime>(text);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back, DateTime(2026, 3, 1, 10, 20, 30, DateTimeKind::Local));
}

// [SECTION] Typed reads

TEST_F(JsonTest, RecordFieldRules) {
    struct Case {
        const char* what;
        std::string text;
        Keeper expected;
    };
    // Starts from the defaults and applies one change, so each case also states that every other
    // field stays as it was.
    auto with = [](auto change) {
        Keeper k;
        change(k);
        return k;
    };
    // There are three outcomes. A value of another kind, such as text for a number, leaves the
    // field alone. A number that does not fit becomes 0: 3000000000 is above the int's 2147483647,
    // and -1 in a byte gives 0 and not 255. A number that fits is stored whatever its form, so 1e5
    // goes into an int as 100000 while 2.5 does not. In the last case an opening brace stands
    // where a comma is due and is passed over.
    const std::vector<Case> cases = {
        {"integer into text leaves it", R"({"text":5})", Keeper{}},
        {"null leaves a field", R"({"number":null,"text":null})", Keeper{}},
        {"text into a number leaves it", R"({"number":"5"})", Keeper{}},
        {"unknown members are dropped", R"({"nope":{"x":[1,{"y":2}]},"number":3})",
         with([](Keeper& k) { k.number = 3; })},
        {"exponent into a float", R"({"ratio":1e5,"precise":-2.5E-3})", with([](Keeper& k) {
             k.ratio = 100000;
             k.precise = -0.0025;
         })},
        {"exponent into an int", R"({"number":1e5,"big":3e10})", with([](Keeper& k) {
             k.number = 100000;
             k.big = 30000000000;
         })},
        {"wide integer", R"({"big":-9223372036854775808})",
         with([](Keeper& k) { k.big = std::numeric_limits<std::int64_t>::min(); })},
        {"beyond the int's range reads 0", R"({"number":3000000000,"byte":256})", with([](Keeper& k) {
             k.number = 0;
             k.byte = 0;
         })},
        {"a fraction into an int reads 0", R"({"number":2.5})", with([](Keeper& k) { k.number = 0; })},
        {"negative into unsigned reads 0", R"({"byte":-1})", with([](Keeper& k) { k.byte = 0; })},
        {"a word that is no number reads 0", R"({"number":12abc})", with([](Keeper& k) { k.number = 0; })},
        {"enum by number", R"({"kind":5})", with([](Keeper& k) { k.kind = Kind::Seal; })},
        {"enum by name", R"({"kind":"Bear"})", with([](Keeper& k) { k.kind = Kind::Bear; })},
        {"guid", R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e"})",
         with([](Keeper& k) { k.id = engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e"); })},
        {"second brace is passed", R"({"number":1 {"text":"t"})", with([](Keeper& k) {
             k.number = 1;
             k.text = "t";
         })},
    };
    for (const auto& c : cases) {
        Keeper k = Json::Deserialize<Keeper>(c.text);
        // All fields are compared in every case, so a read that touches a neighbouring field shows
        // up too.
        EXPECT_EQ(k.text, c.expected.text) << c.what;
        EXPECT_EQ(k.number, c.expected.number) << c.what;
        EXPECT_EQ(k.byte, c.expected.byte) << c.what;
        EXPECT_EQ(k.big, c.expected.big) << c.what;
        EXPECT_EQ(k.ratio, c.expected.ratio) << c.what;
        EXPECT_EQ(k.precise, c.expected.precise) << c.what;
        EXPECT_EQ(k.kind, c.expected.kind) << c.what;
        EXPECT_EQ(k.id, c.expected.id) << c.what;
    }
}

struct Floats {
    float f = 0;
    double d = 0;
    template <class V>
    void Fields(V& v) {
        v("f", f);
        v("d", d);
    }
};

TEST_F(JsonTest, NonFiniteFloatsReadBack) {
    using F = Floats;
    // The same infinity goes through a float and a double member, since each has its own type to
    // read into.
    for (float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        auto back = Json::Deserialize<F>(Json::Serialize(F{value, value}));
        EXPECT_EQ(back.f, value);
        EXPECT_EQ(back.d, value);
    }
    EXPECT_TRUE(std::isnan(Json::Deserialize<F>(Json::Serialize(F{NAN, 0})).f));
}

TEST_F(JsonTest, ParseErrorsOfTypedReads) {
    // Failed conversions raise their own exception types: an unknown enum name gives an
    // ArgumentException, a bad guid or a dictionary key that is no number a FormatException. Text
    // for an int raises here at the top level and in a list, although the same mismatch in a
    // record's field is ignored.
    EXPECT_THROW(Json::Deserialize<Keeper>(R"({"kind":"Walrus"})"), engine::ArgumentException);
    EXPECT_THROW(Json::Deserialize<Keeper>(R"({"id":"not a guid"})"), engine::FormatException);
    EXPECT_THROW(Json::Deserialize<int>(R"("x")"), JSONException);                   // another type
    EXPECT_THROW(Json::Deserialize<Keeper>("   "), JSONException);                   // null into a value
    EXPECT_THROW(Json::Deserialize<std::vector<int>>(R"([1,"x"])"), JSONException);  // element of another type
    EXPECT_THROW((Json::Deserialize<std::map<int, int>>(R"({"x":1})")), engine::FormatException);
}

// Blank text and a missing colon both read as null. An optional takes that as empty, while a plain
// Keeper raises for the blank text.
TEST_F(JsonTest, NullReadsIntoNullableTypes) {
    EXPECT_FALSE(Json::Deserialize<std::optional<Keeper>>("   ").has_value());
    EXPECT_FALSE(Json::Deserialize<std::optional<Keeper>>(R"({"text" 1})").has_value());  // missing colon
    EXPECT_EQ(Json::Deserialize<std::shared_ptr<Point>>("null"), nullptr);
    EXPECT_TRUE(Json::Deserialize<JsonValue>("null").IsNull());
    // A null element keeps its place in the list, so the elements after it do not shift.
    auto holes = Json::Deserialize<std::vector<std::optional<int>>>("[1,null,3]");
    EXPECT_EQ(holes, (std::vector<std::optional<int>>{1, std::nullopt, 3}));
}

TEST_F(JsonTest, NumberKeyedDictionaryReadsBothForms) {
    using Map = std::map<int, std::string>;
    const Map expected{{1, "a"}, {2, "b"}};
    // The third text mixes quoted and bare keys and repeats key 2; the later value "b" replaces
    // "x".
    for (std::string text : {R"({1:"a",2:"b"})", R"({"1":"a","2":"b"})", R"({"2":"x",1:"a","2":"b"})"}) {
        EXPECT_EQ(Json::Deserialize<Map>(text), expected) << text;
    }
    EXPECT_EQ(Json::Deserialize<Map>(Json::Serialize(expected)), expected);
}

// An element that does not fit becomes 0 in its own place and is neither dropped nor raised, so
// positions stay aligned: 3000000000 and 2.5 give 0, while 1e2 gives 100. The largest uint64 reads
// exactly although it is beyond int64.
TEST_F(JsonTest, IntegersThatDoNotFitTheWidthReadAsZeroInLists) {
    EXPECT_EQ(Json::Deserialize<std::vector<int>>("[1,3000000000,2.5,-4,1e2]"), (std::vector<int>{1, 0, 0, -4, 100}));
    EXPECT_EQ(Json::Deserialize<std::vector<std::uint8_t>>("[-1,256,7]"), (std::vector<std::uint8_t>{0, 0, 7}));
    EXPECT_EQ(Json::Deserialize<std::vector<std::uint64_t>>("[-1,18446744073709551615]"),
              (std::vector<std::uint64_t>{0, std::numeric_limits<std::uint64_t>::max()}));
    EXPECT_EQ((Json::Deserialize<std::map<int, int>>("{1:3000000000,2:0.5}")), (std::map<int, int>{{1, 0}, {2, 0}}));
}

TEST_F(JsonTest, FloatsWrittenByTheWriterReadBackUntyped) {
    const float max = std::numeric_limits<float>::max();
    // The smallest positive float and the largest one mark the two ends of the range that must
    // survive.
    const float tiny = std::numeric_limits<float>::denorm_min();
    // A whole float is written without a point and reads back as an integer.
    auto number = [](const JsonValue& v) -> double {
        if (const auto* i = v.TryAs<std::int32_t>()) return *i;
        if (const auto* l = v.TryAs<std::int64_t>()) return static_cast<double>(*l);
        if (const auto* f = v.TryAs<float>()) return *f;
        // NaN equals nothing, so a value of any other kind fails the comparison.
        return std::nan("");
    };
    for (float f : {tiny, 1e-38f, 1e-10f, 1.5e-5f, 0.1f, 1.0f, 123456.7f, 1e8f, 3e9f, 1e20f, max}) {
        for (float value : {f, -f}) {
            const std::string text = Json::Serialize(value);
            EXPECT_EQ(number(Json::Deserialize(text)), value) << text;
            // Inside a list the number is ended by a bracket instead of by the end of the text.
            const JsonValue list = Json::Deserialize(Json::Serialize(std::vector<float>{value}));
            ASSERT_TRUE(list.Is<JsonValue::Array>()) << text;
            EXPECT_EQ(number(list.As<JsonValue::Array>().at(0)), value) << text;
        }
    }
}

struct Pair {
    // The default differs from the values read, so an untouched array is easy to tell.
    std::array<int, 2> pair{7, 7};
    template <class V>
    void Fields(V& v) {
        v("pair", pair);
    }
};

TEST_F(JsonTest, AFixedArrayNeedsItsLength) {
    using A = Pair;
    EXPECT_EQ(Json::Deserialize<A>(R"({"pair":[1,2]})").pair, (std::array<int, 2>{1, 2}));
    // With three elements for two places the whole field keeps 7, 7; the first two elements are
    // not taken over, and nothing raises.
    EXPECT_EQ(Json::Deserialize<A>(R"({"pair":[1,2,3]})").pair, (std::array<int, 2>{7, 7}));
}

// [SECTION] Round trips

TEST_F(JsonTest, EveryFieldKindRoundTrips) {
    Everything e;
    e.i = -42;
    e.big = 1234567890123LL;
    // The largest uint16.
    e.u16 = 65535;
    e.letter = 'q';
    e.f = 1e-5f;
    // This sum is 0.30000000000000004 and not 0.3, so it comes back equal only if the writer
    // spends all 17 digits.
    e.d = 0.1 + 0.2;
    e.flag = true;
    // Mixes a two-byte character, a four-byte one, quotes and a newline, so each kind of escape
    // has to be undone.
    e.text = "caf\xC3\xA9 \xF0\x9F\x90\xA7 \"q\"\n";
    e.kind = Kind::Seal;
    e.id = engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    // Whole seconds only, since the written form drops fractions and the comparison would fail.
    e.when = DateTime(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    // Exponent forms and infinite tangents (steps) must survive the curve's own form.
    e.curve = engine::AnimationCurve({engine::Keyframe(0, 0, 0, std::numeric_limits<float>::infinity()),
                                      engine::Keyframe(1e-5f, 3e9f, -1e20f, 2.5f)});
    // Both weights differ from the default of one third, so a read that lost them would be
    // noticed.
    e.key = engine::Keyframe(0.5f, 1, 2, 3, 0.1f, 0.9f);
    e.key.weightedMode = engine::WeightedMode::Both;
    e.pos = engine::Vector2(1.25f, -3);
    e.tint = engine::Color32(1, 2, 3, 255);
    e.list = {3, -1, 0};
    e.pair = {0.5f, 2};
    e.byNumber = {{-1, "minus"}, {10, "ten"}};
    e.byKind = {{Kind::Penguin, 1}, {Kind::Seal, 2}};
    e.byName = {{"x", {Kind::Bear, Kind::Seal}}};
    e.maybe = Point{1, 2};
    e.owned = std::make_unique<Point>(Point{3, 4});
    e.points = {{1, 1}, {2, 2}};
    e.times = {DateTime(2020, 2, 29, 23, 59, 59, DateTimeKind::Utc)};
    e.holes = {1, std::nullopt};
    // An int32 and a string come back as the same kinds. A whole float would not do here, because
    // it is written without a point and reads back as an integer.
    e.any = JsonValue(JsonValue::Array{std::int32_t{1}, "two"});

    const std::string text = Json::Serialize(e);
    Everything back = Json::Deserialize<Everything>(text);

    EXPECT_EQ(back.i, e.i);
    EXPECT_EQ(back.big, e.big);
    EXPECT_EQ(back.u16, e.u16);
    EXPECT_EQ(back.letter, e.letter);
    EXPECT_EQ(back.f, e.f);
    EXPECT_EQ(back.d, e.d);
    EXPECT_EQ(back.flag, e.flag);
    EXPECT_EQ(back.text, e.text);
    EXPECT_EQ(back.kind, e.kind);
    EXPECT_EQ(back.id, e.id);
    // Dates come back in local time while the original is in UTC, so the value is converted before
    // comparing.
    EXPECT_EQ(back.when.ToUniversalTime(), e.when);
    EXPECT_EQ(back.curve, e.curve);
    EXPECT_EQ(back.key, e.key);
    EXPECT_EQ(back.pos, e.pos);
    EXPECT_EQ(back.tint, e.tint);
    EXPECT_EQ(back.list, e.list);
    EXPECT_EQ(back.pair, e.pair);
    EXPECT_EQ(back.byNumber, e.byNumber);
    EXPECT_EQ(back.byKind, e.byKind);
    EXPECT_EQ(back.byName, e.byName);
    EXPECT_EQ(back.maybe, e.maybe);
    // Stops the test on null, because the next line dereferences the pointer.
    ASSERT_NE(back.owned, nullptr);
    EXPECT_EQ(*back.owned, *e.owned);
    EXPECT_EQ(back.points, e.points);
    // The size has to be certain before the first element is accessed.
    ASSERT_EQ(back.times.size(), 1u);
    EXPECT_EQ(back.times[0].ToUniversalTime(), e.times[0]);
    EXPECT_EQ(back.holes, e.holes);
    EXPECT_EQ(back.any, e.any);
}

TEST_F(JsonTest, UntypedRoundTripKeepsOrderAndKinds) {
    // The keys are not in alphabetical order, so getting the same text back proves that insertion
    // order is kept. The fractions stay floats, and the tagged object goes through a real curve
    // and is written with its tag again.
    const std::string text =
        R"({"z":1,"a":[2.5,"\u00e9",false,null,{}],"m":{"__type":"AnimationCurve","keys":[]},"n":-0.5})";
    JsonValue value = Json::Deserialize(text);
    // Find gives a pointer that is null for an absent key, so it is tested before the kind is
    // asked for.
    ASSERT_TRUE(value.Find("m") && value.Find("m")->Is<engine::AnimationCurve>());
    EXPECT_EQ(Json::Serialize(value), text);
}

}  // namespace
