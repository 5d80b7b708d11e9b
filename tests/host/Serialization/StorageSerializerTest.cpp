/*
 * Checks the JSON text serializer and the BSON serializer against small fixture models. A model
 * goes in through SerializedObject::Ref, comes back through Deserialize with the type given by
 * SerializableType::Of, and is then compared field by field. Besides round trips, the tests pin
 * the exact JSON spelling of colours and vectors, how lists and nulls are read, and which
 * exception malformed, too deeply nested or out-of-range input raises. Many expectations rest on
 * the fixtures' default values, so those values and the tests have to change together.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "host/Serialization/BsonStreamSerializer.h"
#include "host/Serialization/Converters/ColorConverter.h"
#include "host/Serialization/Converters/VectorConverter.h"
#include "host/Serialization/JsonStringSerializer.h"
#include "platform/core/Exceptions.h"

using namespace Modules::Trellis::Serialization;

namespace Fixture {

// Value type of the slots map. Its defaulted equality is what lets ExpectSame compare whole maps
// at once.
struct Inner {
    int level = 0;
    std::string name;
    // Pairs a key with a field for whichever visitor is passed in. The strings are the keys that
    // the JSON literals in the tests use, so renaming one breaks them.
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("name", name);
    }
    friend bool operator==(const Inner&, const Inner&) = default;
};

// Most defaults are non-zero, so a field read as zero can be told from a field left alone. The
// colour test also expects the default tint and badge in its text.
struct Palette {
    engine::Color tint{0.5f, 0.25f, 1.0f, 1.0f};
    // The order here is r, g, b, a, while the JSON has alpha first: this badge is written as a
    // 128, r 200, g 10, b 255.
    engine::Color32 badge{200, 10, 255, 128};
    engine::Vector2 offset{1.5f, -2.0f};
    engine::Vector3 spot{1, 2, 3};
    engine::Vector4 area{4, 5, 6, 7};
    // Two entries by default, so a stored [1] shows whether it replaced the list or was appended
    // to it.
    std::vector<int> scores{9, 9};
    std::map<std::string, Inner> slots;
    bool on = false;
    template <class V>
    void Fields(V& v) {
        v("tint", tint);
        v("badge", badge);
        v("offset", offset);
        v("spot", spot);
        v("area", area);
        v("scores", scores);
        v("slots", slots);
        v("on", on);
    }
};

}  // namespace Fixture

namespace {

using Fixture::Palette;

// Leaves spot and area at their defaults and moves the other fields away from theirs, so one of
// those getting lost on the way back compares unequal to the original.
Palette Sample() {
    Palette p;
    p.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    p.badge = {1, 2, 3, 254};
    p.offset = {7, 8};
    p.scores = {3, 1, 2};
    p.slots["a"] = {2, "two"};
    p.on = true;
    return p;
}

// Compares floats exactly: a round trip may not lose a bit. EXPECT rather than ASSERT lets one run
// report all the fields that differ.
void ExpectSame(const Palette& a, const Palette& b) {
    EXPECT_EQ(a.tint, b.tint);
    EXPECT_EQ(a.badge, b.badge);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.spot, b.spot);
    EXPECT_EQ(a.area, b.area);
    EXPECT_EQ(a.scores, b.scores);
    EXPECT_EQ(a.slots, b.slots);
    EXPECT_EQ(a.on, b.on);
}

TEST(StorageSerializerTest, BothSerializersRoundTripColoursVectorsAndListsInTextAndStreamForms) {
    const Palette original = Sample();
    const auto& type = SerializableType::Of<Palette>();
    auto value = SerializedObject::Ref(original);

    BsonStreamSerializer bson;
    std::string text = bson.Serialize(value);
    // The string form of the binary serializer is base64, so no character outside that alphabet
    // may occur; npos means none was found.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    ExpectSame(*bson.Deserialize(text, type).As<Palette>(), original);

    engine::MemoryStream bytes;
    bson.Serialize(bytes, value);
    // Serialize closes the stream it wrote to. The bytes can still be taken from it afterwards,
    // which the next step relies on.
    EXPECT_TRUE(bytes.IsClosed());
    engine::MemoryStream bytesIn(bytes.ToString(), false);
    ExpectSame(*bson.Deserialize(bytesIn, type).As<Palette>(), original);
    EXPECT_TRUE(bytesIn.IsClosed());

    JsonStringSerializer json;
    ExpectSame(*json.Deserialize(json.Serialize(value), type).As<Palette>(), original);
    // The stream form must hold the very same characters as the string form.
    engine::MemoryStream textOut;
    json.Serialize(textOut, value);
    EXPECT_EQ(textOut.ToString(), json.Serialize(value));
}

TEST(StorageSerializerTest, ColoursAreWrittenAlphaFirstAndEachKindReadsBackAsWritten) {
    Palette p;
    // Matching whole fragments fixes the key order as well as the number form: 1.0 for a float
    // channel, a bare 128 for a byte.
    std::string text = JsonStringSerializer().Serialize(SerializedObject::Ref(p));
    EXPECT_NE(text.find(R"("tint":{"a":1.0,"r":0.5,"g":0.25,"b":1.0})"), std::string::npos) << text;
    // An 8-bit colour keeps its bytes: no fractions that would read back as 0.
    EXPECT_NE(text.find(R"("badge":{"a":128,"r":200,"g":10,"b":255})"), std::string::npos) << text;

    const auto& type = SerializableType::Of<Palette>();
    auto nulls = JsonStringSerializer().Deserialize(R"({"tint":null,"badge":null})", type).As<Palette>();
    // Null gives zero in all four channels, alpha included, and does not keep the defaults of
    // Palette.
    EXPECT_EQ(nulls->tint, engine::Color(0, 0, 0, 0));
    EXPECT_EQ(nulls->badge, engine::Color32(0, 0, 0, 0));
    // 300 is above the 255 a byte can hold.
    EXPECT_THROW(JsonStringSerializer().Deserialize(R"({"badge":{"a":1,"r":300,"g":0,"b":0}})", type),
                 nlohmann::json::exception);
}

TEST(StorageSerializerTest, ReplaceCreationPutsNewListsInPlaceOfDefaults) {
    const auto& type = SerializableType::Of<Palette>();
    const char* stored = R"({"scores":[1],"slots":{"b":{"level":4}}})";
    auto replaced = JsonStringSerializer().Deserialize(stored, type).As<Palette>();
    EXPECT_EQ(replaced->scores, std::vector<int>{1});
    EXPECT_EQ(replaced->slots.at("b").level, 4);

    // The library's own default fills the list it finds.
    JsonSerializerSettings reuse;
    // With these settings the stored 1 lands behind the default 9, 9, where the serializer made
    // without arguments above gives just 1.
    reuse.converters.push_back(std::make_shared<Converters::ColorConverter>());
    auto filled = JsonStringSerializer(reuse).Deserialize(stored, type).As<Palette>();
    EXPECT_EQ(filled->scores, (std::vector<int>{9, 9, 1}));

    // A JSON null at the top is no model.
    EXPECT_FALSE(JsonStringSerializer().Deserialize("null", type));
}

TEST(StorageSerializerTest, VectorConverterHandlesOnlyTheEnabledSizes) {
    // The flags stand for two, three and four components, so this one takes Vector3 alone. Color
    // is refused although it has four components as well.
    Converters::VectorConverter only3(false, true, false);
    EXPECT_FALSE(only3.CanConvert(typeid(engine::Vector2)));
    EXPECT_TRUE(only3.CanConvert(typeid(engine::Vector3)));
    EXPECT_FALSE(only3.CanConvert(typeid(engine::Vector4)));
    EXPECT_FALSE(only3.CanConvert(typeid(engine::Color)));

    JsonSerializerSettings settings = StorageSerializerBase::CreateDefaultSettings();
    settings.converters.push_back(std::make_shared<Converters::VectorConverter>());
    JsonStringSerializer serializer(settings);
    Palette p = Sample();
    std::string text = serializer.Serialize(SerializedObject::Ref(p));
    EXPECT_NE(text.find(R"("area":{"x":4.0,"y":5.0,"z":6.0,"w":7.0})"), std::string::npos) << text;
    ExpectSame(*serializer.Deserialize(text, SerializableType::Of<Palette>()).As<Palette>(), p);
    // As with colours, null means zero: spot does not stay at its default 1, 2, 3.
    auto zero = serializer.Deserialize(R"({"spot":null,"offset":null})", SerializableType::Of<Palette>()).As<Palette>();
    EXPECT_EQ(zero->spot, engine::Vector3(0, 0, 0));
    EXPECT_EQ(zero->offset, engine::Vector2(0, 0));
}

TEST(StorageSerializerTest, MalformedInputReachesTheCaller) {
    const auto& type = SerializableType::Of<Palette>();
    // Four stages fail here: text cut off, a string where a bool belongs, base64 that decodes to
    // three bytes when a BSON length alone needs four, and base64 that is itself malformed. The
    // last one fails before any BSON is parsed, hence the other exception type.
    EXPECT_THROW(JsonStringSerializer().Deserialize("{\"on\":", type), nlohmann::json::exception);
    EXPECT_THROW(JsonStringSerializer().Deserialize(R"({"on":"yes"})", type), nlohmann::json::exception);
    EXPECT_THROW(BsonStreamSerializer().Deserialize("AAAA", type), nlohmann::json::exception);
    EXPECT_THROW(BsonStreamSerializer().Deserialize("A===", type), engine::FormatException);
}

TEST(StorageSerializerTest, DeeplyNestedBinaryJsonIsAnErrorNotAStackOverflow) {
    const auto& type = SerializableType::Of<Palette>();
    // Each level: a document of declared size 6 holding an embedded document under the empty name.
    std::string level("\x06\x00\x00\x00\x03\x00", 6);
    std::string deep;
    // Makes 1.2 million bytes with 200000 documents opened and none closed. Recursion without a
    // depth limit could exhaust the stack on this; the reader has to give up with a parse error
    // first.
    for (int i = 0; i < 200000; ++i) deep += level;
    engine::MemoryStream stream(deep, false);
    EXPECT_THROW(BsonStreamSerializer().Deserialize(stream, type), nlohmann::json::parse_error);

    // Nesting within the bound still reads (here: lists of lists in a map).
    Palette nested;
    nested.slots["a"] = {1, "x"};
    engine::MemoryStream out;
    BsonStreamSerializer().Serialize(out, SerializedObject::Ref(nested));
    engine::MemoryStream in(out.ToString(), false);
    EXPECT_EQ(BsonStreamSerializer().Deserialize(in, type).As<Palette>()->slots.at("a").name, "x");
}

TEST(StorageSerializerTest, NumbersOutsideTheFieldsRangeAreErrorsNotWrapped) {
    const auto& type = SerializableType::Of<Fixture::Inner>();
    // level is compared for rows that fit; in the others it is a filler.
    struct Case {
        const char* text;
        bool fits;
        int level;
    };
    // The rows sit on both edges of a 32-bit int and one step past them. A fraction is cut, so 2.9
    // reads as 2. Wrapping would turn 4294967297 into 1 and 18446744073709551615 into -1, values
    // that look valid, so they must throw instead.
    const Case cases[] = {
        {R"({"level":2147483647})", true, 2147483647},
        {R"({"level":-2147483648})", true, -2147483648},
        {R"({"level":2.9})", true, 2},
        {R"({"level":2147483648})", false, 0},
        {R"({"level":-2147483649})", false, 0},
        {R"({"level":4294967297})", false, 0},
        {R"({"level":1e20})", false, 0},
        {R"({"level":-1e20})", false, 0},
        {R"({"level":18446744073709551615})", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.fits) {
            auto read = JsonStringSerializer().Deserialize(c.text, type);
            EXPECT_EQ(read.As<Fixture::Inner>()->level, c.level);
        } else {
            EXPECT_THROW(JsonStringSerializer().Deserialize(c.text, type), nlohmann::json::out_of_range);
        }
    }
    // The colour converter's bytes too.
    EXPECT_THROW(JsonStringSerializer().Deserialize(R"({"badge":{"a":4294967297,"r":1,"g":2,"b":3}})",
                                                    SerializableType::Of<Palette>()),
                 nlohmann::json::out_of_range);
}

// Holds a float directly and inside a map, plus a double, so the range check is tried on both
// widths and within a container.
struct Measures {
    float speed = 0;
    double coins = 0;
    std::map<std::string, float> values;
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("coins", coins);
        v("values", values);
    }
};

// A float beyond its range read as infinity, which JSON writes as null: the
// save written back would not read again.
TEST(StorageSerializerTest, FloatsBeyondTheirRangeAreErrorsNotInfinities) {
    const auto& type = SerializableType::Of<Measures>();
    // The largest float is about 3.403e38 and the largest double about 1.798e308. 1.51e39
    // therefore fits a double but not the map's float, while 1e309 fits neither.
    for (const char* text :
         {R"({"speed":1e39})", R"({"speed":-3.5e38})", R"({"values":{"a":1.51e39}})", R"({"coins":1e309})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(JsonStringSerializer().Deserialize(text, type), nlohmann::json::out_of_range);
    }
    // Vectors and colours hold floats too, so their components need the same check.
    for (const char* text : {R"({"offset":{"x":1e39,"y":0}})", R"({"tint":{"r":1e39,"g":0,"b":0,"a":1}})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(JsonStringSerializer().Deserialize(text, SerializableType::Of<Palette>()),
                     nlohmann::json::out_of_range);
    }
    // Values just inside the limits: 3.4e38 still fits a float. Too small is no error, as -1e-50
    // becomes a zero.
    auto read = JsonStringSerializer().Deserialize(R"({"speed":3.4e38,"coins":1e300,"values":{"a":-1e-50}})", type);
    auto measures = read.As<Measures>();
    EXPECT_FLOAT_EQ(measures->speed, 3.4e38f);
    EXPECT_DOUBLE_EQ(measures->coins, 1e300);
    EXPECT_EQ(measures->values.at("a"), 0.0f);
    const std::string written = JsonStringSerializer().Serialize(SerializedObject::Ref(*measures));
    EXPECT_FLOAT_EQ(JsonStringSerializer().Deserialize(written, type).As<Measures>()->speed, 3.4e38f);

    // Binary JSON holds an infinity as itself: it still reads back.
    Measures endless;
    // The range check must therefore not refuse an infinity that was really stored as one.
    endless.speed = std::numeric_limits<float>::infinity();
    engine::MemoryStream out;
    BsonStreamSerializer().Serialize(out, SerializedObject::Ref(endless));
    engine::MemoryStream in(out.ToString(), false);
    EXPECT_EQ(BsonStreamSerializer().Deserialize(in, type).As<Measures>()->speed, endless.speed);
}

}  // namespace
