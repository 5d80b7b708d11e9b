/*
 * Checks how JSON becomes typed values and back, and how text becomes JSON. One struct with a
 * field of each supported kind is read from small texts, and the tests compare its values or the
 * errors gathered in a read context. The writer is tested by reading its output again. The last
 * tests turn to the parser below the readers: its nesting limit, and its agreement with nlohmann's
 * own parser on hand-picked texts and on the game's JSON files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "platform/resources/AssetReference.h"
#include "platform/serialization/Files.h"
#include "platform/serialization/JsonReader.h"
#include "platform/serialization/JsonWriter.h"

namespace datatest {

enum class Mode : int { Idle = 0, Run = 1, Fly = 2 };
// The names listed here are the only texts a Mode field accepts; "Walk" is reported as not a
// member.
inline std::span<const engine::EnumEntry<Mode>> EnumNames(Mode) {
    static constexpr engine::EnumEntry<Mode> names[] = {{Mode::Idle, "Idle"}, {Mode::Run, "Run"}, {Mode::Fly, "Fly"}};
    return names;
}

// The values are single bits so that members can be combined; Snow and Sea together are 1 + 4 = 5.
enum class Places : int { None = 0, Snow = 1, Ice = 2, Sea = 4 };
inline std::span<const engine::EnumEntry<Places>> EnumNames(Places) {
    static constexpr engine::EnumEntry<Places> names[] = {
        {Places::None, "None"}, {Places::Snow, "Snow"}, {Places::Ice, "Ice"}, {Places::Sea, "Sea"}};
    return names;
}
// This overload is what sets Places apart from Mode: its fields are read from and written as a
// list of names, not a single name.
constexpr bool EnumIsFlags(Places) { return true; }

// Stands in for a value kind that brings its own reader (a curve, say).
struct Ramp {
    float from = 0;
    float to = 0;
    friend bool operator==(const Ramp&, const Ramp&) = default;
};
// Failing leaves out unchanged and returns the reason in error; the caller's context adds the file
// and path, as in "at 'ramp': 'fast' is not a ramp".
bool ReadJsonValue(const nlohmann::json& j, Ramp& out, std::string& error) {
    if (!j.is_string()) {
        error = "expected a ramp like \"0..1\"";
        return false;
    }
    auto s = j.get<std::string>();
    auto dots = s.find("..");
    if (dots == std::string::npos) {
        error = "'" + s + "' is not a ramp";
        return false;
    }
    // For "2..8" dots is 1, so the first part is "2" and the second starts at index 3, past both
    // dots, giving "8".
    out = {std::stof(s.substr(0, dots)), std::stof(s.substr(dots + 2))};
    return true;
}
// The casts drop any fraction, so only whole bounds survive a round trip: {1, 3} becomes "1..3".
void WriteJsonValue(nlohmann::json& out, const Ramp& r) {
    out = std::to_string(static_cast<int>(r.from)) + ".." + std::to_string(static_cast<int>(r.to));
}

// The defaults are not zero or empty, so a test can tell a field left out of the text from one
// that was reset.
struct Inner {
    int count = 1;
    std::string tag = "inner";
    friend bool operator==(const Inner&, const Inner&) = default;
    template <class V>
    void Fields(V& v) {
        v("count", count);
        v("tag", tag);
    }
};

// Several defaults (-1, 0.5, "default", {9}, 5) are chosen to be recognisable, which is how the
// tests see whether an absent field was left alone.
struct AllKinds {
    int i = -1;
    std::int64_t big = 0;
    std::uint8_t byte = 0;
    float f = 0.5f;
    double d = 0;
    bool b = false;
    std::string s = "default";
    Mode mode = Mode::Idle;
    Places places = Places::None;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Vector4 v4;
    engine::Color color;
    engine::Color32 color32;
    engine::Rect rect;
    // One element to begin with, so reading a list must replace it; appending would leave 9 in
    // front.
    std::vector<int> list{9};
    std::map<std::string, float> map;
    std::map<Mode, int> byMode;
    std::optional<int> maybe = 5;
    Inner inner;
    std::vector<Inner> inners;
    Ramp ramp;
    engine::AssetReference asset;
    template <class V>
    void Fields(V& v) {
        v("i", i);
        v("big", big);
        v("byte", byte);
        v("f", f);
        v("d", d);
        v("b", b);
        v("s", s);
        v("mode", mode);
        v("places", places);
        v("v2", v2);
        v("v3", v3);
        v("v4", v4);
        v("color", color);
        v("color32", color32);
        v("rect", rect);
        v("list", list);
        v("map", map);
        v("byMode", byMode);
        v("maybe", maybe);
        v("inner", inner);
        v("inners", inners);
        v("ramp", ramp);
        v("asset", asset);
    }
};

// nlohmann's parse throws on malformed text, so the returned errors concern only fields and
// values. They are returned by value because ctx ends with this function.
std::vector<std::string> Read(const std::string& text, AllKinds& out) {
    engine::ReadContext ctx("test.json");
    engine::ReadFields(nlohmann::json::parse(text), out, ctx);
    return ctx.errors();
}

TEST(JsonReader, ReadsEveryValueKind) {
    AllKinds k;
    auto errors = Read(R"({
        "i": 42, "big": 9007199254740993, "byte": 255, "f": 1.25, "d": 0.1, "b": true, "s": "text",
        "mode": "Fly", "places": ["Snow", "Sea"],
        "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4],
        "color": [1, 0.5, 0], "color32": "#10203040", "rect": [1, 2, 30, 40],
        "list": [3, 4], "map": {"a": 1.5}, "byMode": {"Run": 2}, "maybe": null,
        "inner": {"count": 3}, "inners": [{"tag": "x"}, {}], "ramp": "2..8",
        "asset": {"asset": "abc"}
    })",
                       k);
    // The streamed part is evaluated only when the assertion fails, and then the list has at least
    // one entry, so front() is valid.
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(k.i, 42);
    // This is 2^53 + 1, which a double cannot hold; passing through one would give a neighbouring
    // number.
    EXPECT_EQ(k.big, 9007199254740993LL);
    EXPECT_EQ(k.byte, 255);
    EXPECT_FLOAT_EQ(k.f, 1.25f);
    EXPECT_DOUBLE_EQ(k.d, 0.1);
    EXPECT_TRUE(k.b);
    EXPECT_EQ(k.s, "text");
    EXPECT_EQ(k.mode, Mode::Fly);
    EXPECT_EQ(static_cast<int>(k.places), 5);
    EXPECT_EQ(k.v2, engine::Vector2(1, 2));
    EXPECT_EQ(k.v3, engine::Vector3(1, 2, 3));
    EXPECT_EQ(k.v4, engine::Vector4(1, 2, 3, 4));
    EXPECT_EQ(k.color, engine::Color(1, 0.5f, 0, 1));  // alpha 1 when left out
    // Two hex digits per byte, in the order red, green, blue, alpha.
    EXPECT_EQ(k.color32, engine::Color32(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(k.rect.width, 30);
    EXPECT_EQ(k.list, (std::vector<int>{3, 4}));  // replaces the default list
    EXPECT_EQ(k.map.at("a"), 1.5f);
    EXPECT_EQ(k.byMode.at(Mode::Run), 2);
    // An explicit null clears the default 5, whereas leaving the field out keeps it, as the next
    // test shows.
    EXPECT_FALSE(k.maybe.has_value());
    EXPECT_EQ(k.inner, (Inner{3, "inner"}));  // a missing nested field keeps its default
    ASSERT_EQ(k.inners.size(), 2u);
    EXPECT_EQ(k.inners[0], (Inner{1, "x"}));
    EXPECT_EQ(k.ramp, (Ramp{2, 8}));
    EXPECT_EQ(k.asset.guid, "abc");
}

TEST(JsonReader, MissingFieldsKeepDefaults) {
    AllKinds k;
    EXPECT_TRUE(Read("{}", k).empty());
    EXPECT_EQ(k.i, -1);
    EXPECT_EQ(k.s, "default");
    EXPECT_EQ(k.list, std::vector<int>{9});
    EXPECT_EQ(k.maybe, 5);
}

TEST(JsonReader, ColourForms) {
    struct Case {
        const char* json;
        engine::Color expected;
    };
    // Six hex digits mean full alpha; with eight, the last pair is the alpha, so 80 is 128 and
    // gives 128 / 255. The comparison is exact, so the expected value uses the same division.
    const Case cases[] = {
        {R"("#FF000080")", {1, 0, 0, 128 / 255.0f}},
        {R"("#00FF00")", {0, 1, 0, 1}},
        {R"([0.1, 0.2, 0.3, 0.4])", {0.1f, 0.2f, 0.3f, 0.4f}},
    };
    for (const auto& c : cases) {
        engine::ReadContext ctx("c.json");
        engine::Color out;
        engine::ReadValue(nlohmann::json::parse(c.json), out, ctx);
        EXPECT_TRUE(ctx.ok()) << c.json;
        EXPECT_EQ(out, c.expected) << c.json;
    }
}

// Each bad value is reported with the file, the path to it and what is wrong.
TEST(JsonReader, BadValuesAreReportedWithFilePathAndField) {
    // The first cases spell out the whole message. The rest begin at the path, since the message
    // is searched for as a substring. List positions in paths count from zero, so the second entry
    // of "places" is 'places[1]'.
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"ii": 1})", "Data error in 'test.json' at '(top)': unknown field 'ii'"},
        {R"({"inner": {"cnt": 1}})", "Data error in 'test.json' at 'inner': unknown field 'cnt'"},
        {R"({"inners": [{}, {"count": "x"}]})",
         "Data error in 'test.json' at 'inners[1].count': expected a whole number, found a text"},
        {R"({"i": 1.5})", "at 'i': expected a whole number, found number"},
        {R"({"i": 3000000000})", "at 'i': number out of range"},
        {R"({"byte": -1})", "at 'byte': number out of range"},
        {R"({"f": "1"})", "at 'f': expected a number, found a text"},
        {R"({"b": 1})", "at 'b': expected true or false, found number"},
        {R"({"s": 3})", "at 's': expected a text, found number"},
        {R"({"mode": "Walk"})", "at 'mode': 'Walk' is not a member of Mode"},
        {R"({"mode": 1})", "at 'mode': expected the name of a member, found number"},
        {R"({"places": ["Snow", "Lava"]})", "at 'places[1]': 'Lava' is not a member of Places"},
        {R"({"v3": [1, 2]})", "at 'v3': expected a list of 3 numbers, found array"},
        {R"({"color": "#GG0000"})", "at 'color': '#GG0000' is not a colour"},
        {R"({"list": {"a": 1}})", "at 'list': expected a list, found object"},
        {R"({"byMode": {"Swim": 1}})", "at 'byMode.Swim': 'Swim' is not a member of Mode"},
        {R"({"inner": 3})", "at 'inner': expected an object, found number"},
        {R"({"ramp": "fast"})", "at 'ramp': 'fast' is not a ramp"},
        {R"({"asset": "abc"})", "at 'asset': expected an asset"},
    };
    for (const auto& c : cases) {
        AllKinds k;
        auto errors = Read(c.json, k);
        // Exactly one error: a bad value must not trigger follow-up reports. The assertion also
        // guards the index below.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

TEST(JsonReader, ReportsEveryErrorInOnePass) {
    AllKinds k;
    auto errors = Read(R"({"x": 1, "i": "a", "inner": {"y": 2}})", k);
    // One each for the unknown 'x', the text in 'i' and the unknown 'y' inside 'inner'. Reading
    // goes on after every one, so an author sees all faults at once.
    EXPECT_EQ(errors.size(), 3u);
}

struct WithRef {
    engine::Ref<engine::GameObject> target;
    template <class V>
    void Fields(V& v) {
        v("target", target);
    }
};

TEST(JsonReader, ReferencesAreRefusedOutsideTemplates) {
    // A plain context has no object tree in which "Body" could be looked up, so even a well-formed
    // reference is an error here.
    WithRef w;
    engine::ReadContext ctx("s.json");
    engine::ReadFields(nlohmann::json::parse(R"({"target": {"ref": "Body"}})"), w, ctx);
    ASSERT_EQ(ctx.errors().size(), 1u);
    EXPECT_NE(ctx.errors()[0].find("only allowed inside templates"), std::string::npos);
}

TEST(JsonWriter, WritesWhatTheReaderReadsBack) {
    AllKinds original;
    original.i = 7;
    original.mode = Mode::Run;
    // 3 is Snow (1) plus Ice (2) and has no name of its own, so it must be written as the two
    // names.
    original.places = static_cast<Places>(3);
    original.v3 = {1, 2, 3};
    original.color32 = {1, 2, 3, 4};
    original.map = {{"k", 2.5f}};
    original.byMode = {{Mode::Fly, 9}};
    // The default is 5, so an empty optional has to be written as null. If it were left out,
    // reading back would keep the 5 and the round trip would fail.
    original.maybe.reset();
    original.inners = {Inner{2, "a"}};
    original.ramp = {1, 3};
    original.asset.guid = "g";
    nlohmann::json j = engine::ToJson(original);
    EXPECT_EQ(j["mode"], "Run");
    EXPECT_EQ(j["places"], nlohmann::json({"Snow", "Ice"}));
    EXPECT_TRUE(j["maybe"].is_null());

    AllKinds back;
    engine::ReadContext ctx("round.json");
    engine::ReadFields(j, back, ctx);
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    // AllKinds has no equality operator, so the copy is written again and the two JSON values are
    // compared, which covers each field named in Fields.
    EXPECT_EQ(engine::ToJson(back), j);
}

TEST(JsonWriter, NonFiniteFloatsAreWrittenAsWordsAndReadBack) {
    const float inf = std::numeric_limits<float>::infinity();
    nlohmann::json j;
    // JSON has no notation for infinity or NaN, so these become fixed words, while 1.5 in the same
    // list stays a number.
    engine::WriteValue(j, std::vector<float>{inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1.5f});
    EXPECT_EQ(j, nlohmann::json::parse(R"(["Infinity","-Infinity","NaN",1.5])"));
    std::vector<float> back;
    engine::ReadContext ctx("floats.json");
    engine::ReadValue(j, back, ctx);
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0], inf);
    EXPECT_EQ(back[1], -inf);
    // NaN is not equal to itself, so EXPECT_EQ would fail even on a correct result.
    EXPECT_TRUE(std::isnan(back[2]));
    EXPECT_EQ(back[3], 1.5f);

    engine::Vector3 v;
    engine::WriteValue(j, engine::Vector3{inf, 0, 2});
    engine::ReadValue(j, v, ctx);
    EXPECT_EQ(v.x, inf);
    EXPECT_EQ(v.z, 2);
    // Other texts are still no number.
    double d = 3;
    // The spelling must match exactly: "nan" is refused though "NaN" is read. The target keeps its
    // 3, so a failed read does not overwrite the value.
    engine::ReadValue(nlohmann::json("nan"), d, ctx);
    EXPECT_FALSE(ctx.ok());
    EXPECT_EQ(d, 3);
}

TEST(ParseJson, RefusesNestingDeeperThanTheLimit) {
    // Gives depth opening brackets followed by as many closing ones, so nested(2) is [[]].
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    nlohmann::json j;
    std::string error;
    // The limit itself is still allowed; one level more is the first to be refused.
    EXPECT_TRUE(engine::ParseJson(nested(engine::MaxJsonDepth), j, error)) << error;
    // The two huge texts are never closed. They must come back as an ordinary failure and not
    // exhaust the stack through recursion.
    for (const std::string& text :
         {nested(engine::MaxJsonDepth + 1), std::string(100000, '['), std::string(60000, '{') + "\"a\":1"}) {
        error.clear();
        EXPECT_FALSE(engine::ParseJson(text, j, error));
        EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    }
    // Brackets inside strings, escaped quotes among them, are no nesting.
    const std::string brackets(engine::MaxJsonDepth + 1, '[');
    error.clear();
    // The key contains an escaped quote before its brackets. A depth count that took that quote
    // for the end of the string would go on to count the brackets and refuse a valid text.
    ASSERT_TRUE(engine::ParseJson("{\"a\\\"" + brackets + "\": \"" + brackets + "\"}", j, error)) << error;
    EXPECT_EQ(j.begin()->get<std::string>(), brackets);
    // A fault met before the deep part is the one reported.
    error.clear();
    // The comma missing after 1 comes before the deep part, so the message must be about syntax
    // and not about nesting.
    EXPECT_FALSE(engine::ParseJson("[1 2, " + nested(engine::MaxJsonDepth + 1) + "]", j, error));
    EXPECT_EQ(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

// ParseJson reads most texts without the general parser; what it gives must
// be the general parser's value (kinds of numbers included), or its failure.
TEST(ParseJson, GivesTheGeneralParsersValueOrFailure) {
    // The general parser serves as the reference: whatever it returns or refuses is the expected
    // result, so the texts below need no expected values beside them.
    auto same = [](const std::string& text) {
        nlohmann::json expected;
        bool valid = true;
        try {
            expected = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception&) {
            valid = false;
        }
        nlohmann::json j;
        // Both JSON types are tested because json sorts its keys while ordered_json keeps their
        // order in the text, which matters for the case that repeats "k".
        nlohmann::ordered_json o;
        std::string error;
        EXPECT_EQ(engine::ParseJson(text, j, error), valid) << text;
        EXPECT_EQ(engine::ParseJson(text, o, error), valid) << text;
        if (!valid) return;
        EXPECT_EQ(j, expected) << text;
        EXPECT_EQ(j.dump(), expected.dump()) << text;  // kinds: 1 and 1.0 compare equal
        EXPECT_EQ(o.dump(), nlohmann::ordered_json::parse(text).dump()) << text;
    };
    // The number cases sit on the edges of the kinds: 18446744073709551615 is the largest unsigned
    // 64-bit value and one more has to become a float; -9223372036854775808 is the smallest signed
    // one. The zero character is written as an escape, so these C strings do not end early.
    for (const char* text :
         {" {\"b\": [1, -1, 0, -0, 1.5, -0.0, 1e3, 2E-2, 1.0e+2], \"a\": {}, \"c\": [], \"d\": null} ",
          "{\"k\": 1, \"k\": [2], \"j\": 3, \"k\": \"last\"}",
          "18446744073709551615",
          "18446744073709551616",
          "-9223372036854775808",
          "-9223372036854775809",
          "1e400",
          "1e-400",
          "4.9406564584124654e-324",
          "0.1",
          "123456789012345678901234567890",
          "\"a\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0041\\u00e9\\u20ac\\ud83d\\ude00\\u0000z\"",
          "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"",
          "\"\xc3\"",
          "\"\xed\xa0\x80\"",
          "\"\xf4\x90\x80\x80\"",
          "\"\\ud83d\"",
          "\"\\ude00\"",
          "\"\\ud83dx\"",
          "\"\\u12g4\"",
          "\"\\x\"",
          "\"tab\there\"",
          "\"open",
          "\xef\xbb\xbf{}",
          "",
          "  ",
          "01",
          "1.",
          ".5",
          "-",
          "+1",
          "1e",
          "[1,]",
          "{\"a\":1,}",
          "[1 2]",
          "{\"a\" 1}",
          "{1: 2}",
          "tru",
          "nul",
          "true false",
          "[true, false, null]",
          "{} x",
          "// c\n{}",
          "[\"\x7f\"]"}) {
        same(text);
    }
    // The game's own data, file by file.
    namespace fs = std::filesystem;
    const fs::path root = fs::path(GAME_SOURCE_DIR) / "assets";
    // Checked first because the directory iterator throws when the folder does not exist, and an
    // absent folder should fail with its path in the message.
    ASSERT_TRUE(fs::is_directory(root)) << root;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::optional<std::string> text = engine::ReadAllText(entry.path().string());
        // An unreadable file must fail the test here, before the optional is dereferenced.
        ASSERT_TRUE(text) << entry.path();
        same(*text);
    }
}

}  // namespace datatest
