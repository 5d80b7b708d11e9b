/*
 * Feeds JSON text to the reader and pins what comes back, malformed text included. A table pairs
 * texts with the untyped values they give, and separate tests cover write-back, errors, the
 * nesting limit, the token scanner and tagged objects that become engine types. Much malformed
 * text quietly reads as null, while text that ends where a token is due raises JSONException. Some
 * inputs come from Json::Serialize, which holds the writer and the reader to the same forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/pebblejson/JSONParser.h"
#include "framework/pebblejson/Json.h"

using namespace PebbleJSON;
using Obj = JsonValue::Object;
using Arr = JsonValue::Array;

namespace {

struct UntypedCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    std::string text;
    JsonValue expected;
};

JsonValue Object(std::initializer_list<JsonValue::Member> members) { return JsonValue(Obj(members)); }

class UntypedRead : public ::testing::TestWithParam<UntypedCase> {};

// How far a fault spreads depends on where it stands. An unknown word inside an array turns the
// whole array into null, as in [1,2,x], but as a member's value it nulls only that member, as in
// {"a":x}. A missing colon nulls the whole object. Strings are more lenient: an unknown escape
// such as \q is dropped, a missing end quote is accepted, and half a surrogate pair becomes
// U+FFFD.
TEST_P(UntypedRead, GivesTheValue) {
    const auto& c = GetParam();
    EXPECT_EQ(Json::Deserialize(c.text), c.expected) << c.text;
}

// A number takes the narrowest kind that keeps it: 32 bits, then 64, then float. 3000000001
// exceeds 2147483647 and so becomes an int64, while 18446744073709551616 is 2^64 and falls to
// float. A point or an exponent makes a float at any size, so 1e5 is not an integer. Bare number
// keys are parsed and then turned into text, so 01 becomes "1" and 1.50 becomes "1.5". The key
// 9007199254740993 is 2^53 + 1, which a double could not hold exactly.
INSTANTIATE_TEST_SUITE_P(
    Reader, UntypedRead,
    ::testing::Values(
        UntypedCase{"MixedArray", R"({"a":1,"b":[1,2.5,"x",true,null]})",
                    Object({{"a", std::int32_t{1}}, {"b", Arr{std::int32_t{1}, 2.5f, "x", true, nullptr}}})},
        UntypedCase{"ExponentWithoutPointIsFloat", "1e5", 100000.0f},
        UntypedCase{"WritersExponentFormIsFloat", "-1E-10", -1e-10f},
        // Whole numbers beyond 32 bits keep every digit; beyond 64 bits a float.
        UntypedCase{"BeyondInt32IsExact", "3000000001", std::int64_t{3000000001}},
        UntypedCase{"BelowInt32IsExact", "-2147483649", std::int64_t{-2147483649}},
        UntypedCase{"WritersInt64IsExact", Json::Serialize(std::int64_t{9223372036854775807}),
                    std::int64_t{9223372036854775807}},
        UntypedCase{"BeyondInt64IsFloat", "18446744073709551616", 18446744073709551616.0f},
        UntypedCase{"Int64Key", R"({9007199254740993:1})", Object({{"9007199254740993", std::int32_t{1}}})},
        UntypedCase{"WrittenInfinityIsFloat",
                    Json::Serialize(JsonValue::Array{JsonValue(INFINITY), JsonValue(-INFINITY)}),
                    Arr{INFINITY, -INFINITY}},
        UntypedCase{"PointMakesFloat", "-2.50", -2.5f}, UntypedCase{"Int", "-7", std::int32_t{-7}},
        UntypedCase{"EscapedQIsDropped", R"("a\qb")", "ab"},
        UntypedCase{"Escapes", R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        UntypedCase{"UnicodeEscape", R"("caf\u00e9")", "caf\xC3\xA9"},
        UntypedCase{"SurrogatePair", R"("\ud83d\ude00!")", "\xF0\x9F\x98\x80!"},
        UntypedCase{"LoneSurrogate", R"("\ud83dx")", "\xEF\xBF\xBDx"},
        UntypedCase{"RawUtf8PassesThrough", "\"\xE2\x82\xAC\"", "\xE2\x82\xAC"},
        UntypedCase{"UnterminatedStringEnds", R"("abc)", "abc"}, UntypedCase{"ThreeBlanksAreNull", "   ", nullptr},
        UntypedCase{"UnicodeWhiteSpaceIsSkipped", "\xC2\xA0\xE3\x80\x80 5", std::int32_t{5}},
        UntypedCase{"UnknownWordIsNull", "tru", nullptr}, UntypedCase{"BadWordMakesArrayNull", "[1,2,x]", nullptr},
        UntypedCase{"EndAfterBlankMakesArrayNull", "[1,2 ", nullptr}, UntypedCase{"ColonInArrayIsNull", "[:]", nullptr},
        UntypedCase{"MissingColonMakesObjectNull", R"({"a" 1})", nullptr},
        UntypedCase{"BadWordAsMemberValueIsNull", R"({"a":x})", Object({{"a", nullptr}})},
        UntypedCase{"NumberKeysBecomeText", R"({"1":true,2:false})", Object({{"1", true}, {"2", false}})},
        UntypedCase{
            "NumberKeysAreReadAsNumbers", R"({01:1,-0:2,1.50:3,1e2:4})",
            Object(
                {{"1", std::int32_t{1}}, {"0", std::int32_t{2}}, {"1.5", std::int32_t{3}}, {"100", std::int32_t{4}}})},
        UntypedCase{"LaterKeyReplacesInPlace", R"({"a":1,"b":2,"a":3})",
                    Object({{"a", std::int32_t{3}}, {"b", std::int32_t{2}}})},
        UntypedCase{"UnknownTypeTagStaysObject", R"({"__type":"Nope"})", Object({{"__type", "Nope"}})},
        UntypedCase{"KeyframeStaysObject", R"({"time":1,"value":2})",
                    Object({{"time", std::int32_t{1}}, {"value", std::int32_t{2}}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JSONParser, UntypedValuesWriteBackTheirDigitsAndNonFiniteFloats) {
    // The writer's words for non-finite floats come back as floats, not null.
    const JsonValue nan = Json::Deserialize(Json::Serialize(JsonValue(NAN)));
    ASSERT_TRUE(nan.Is<float>());
    // NaN is unequal even to itself, so it needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(nan.As<float>()));
    // The integers are the lowest int64 and 2^32. Getting the same text back shows that neither
    // lost digits by passing through a float.
    for (std::string text : {"[-9223372036854775808,4294967296,NaN,Infinity,-Infinity]", R"({"id":-3000000000})"}) {
        EXPECT_EQ(Json::Serialize(Json::Deserialize(text)), text);
    }
    const auto floats = Json::Deserialize<std::vector<float>>("[Infinity,NaN,-Infinity]");
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_EQ(floats[0], INFINITY);
    EXPECT_TRUE(std::isnan(floats[1]));
    EXPECT_EQ(floats[2], -INFINITY);
}

// A trailing blank makes the difference: "[1,2" raises here, while "[1,2 " in the table above
// reads as null. In the same way empty text raises, but three blanks give null.
TEST(JSONParser, TextEndingWhereATokenIsExpectedRaises) {
    for (std::string text : {"", "[1,2", R"({"a":1)", R"({"a":)", "[1,"}) {
        EXPECT_THROW(Json::Deserialize(text), JSONException) << "'" << text << "'";
    }
}

TEST(JSONParser, NestingBeyondTheLimitRaisesInsteadOfExhaustingTheStack) {
    // Wraps a single 1 in the given number of containers: depth 3 with brackets gives [[[1]]]. The
    // number itself adds no level.
    auto nested = [](int depth, std::string_view open, std::string_view close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += "1";
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // MaxDepth is the last depth that reads; one level more raises.
    const int limit = JSONParser::MaxDepth;
    // At the limit both forms still read.
    EXPECT_FALSE(Json::Deserialize(nested(limit, "[", "]")).IsNull());
    EXPECT_FALSE(Json::Deserialize(nested(limit, R"({"a":)", "}")).IsNull());
    // The optional targets below accept null, so a reader that quietly gave up with null on deep
    // text would fail these checks.
    for (const std::string& text : {nested(limit + 1, "[", "]"), nested(limit + 1, R"({"a":)", "}"),
                                    std::string(60000, '['), nested(60000, R"({"a":)", "}")}) {
        EXPECT_THROW(Json::Deserialize(text), JSONException);
        // Typed reads: lists, dictionaries, and values skipped for a mismatch.
        EXPECT_THROW(Json::Deserialize<std::optional<std::vector<JsonValue>>>(text), JSONException);
        EXPECT_THROW((Json::Deserialize<std::optional<std::map<std::string, JsonValue>>>(text)), JSONException);
        EXPECT_THROW(Json::Deserialize<std::optional<int>>(text), JSONException);
    }
}

// The first escape has two hex digits before the quote, the second has four letters that are not
// hex. Both raise, unlike an unknown escape letter, which is dropped.
TEST(JSONParser, BrokenUnicodeEscapeRaises) {
    EXPECT_THROW(Json::Deserialize(R"("\u12")"), JSONException);
    EXPECT_THROW(Json::Deserialize(R"("\uzzzz")"), JSONException);
}

TEST(JSONParser, TokenRules) {
    using T = JSONParser::TOKEN;
    struct Case {
        std::string text;
        std::vector<T> tokens;  // read until None
    };
    // Closing brackets, commas and words are consumed, so a list of them can be read on to None.
    // The first case stops after one token because an opening brace is not consumed, and further
    // calls would keep returning it. An unknown word such as nope gives None, just like the end of
    // the text after a blank.
    const std::vector<Case> cases = {
        {"{ } [ ] , ", {T::ObjectOpen}},
        {"} ] , ", {T::ObjectClose, T::ArrayClose, T::Comma, T::None}},
        {"true false null nope ", {T::True, T::False, T::Null, T::None}},
        {"\t\n ", {T::None}},
    };
    for (const auto& c : cases) {
        JSONParser parser(c.text);
        for (T expected : c.tokens) EXPECT_EQ(parser.NextToken(), expected) << c.text;
    }
    // Opening brackets, colons, quotes and numbers are only looked at.
    for (auto [text, token] : std::vector<std::pair<std::string, T>>{
             {"{", T::ObjectOpen}, {"[", T::ArrayOpen}, {":", T::Colon}, {"\"", T::String}, {"-1", T::Number}}) {
        JSONParser parser(text);
        // The same token twice shows that the first call left the character in place for whoever
        // reads the value.
        EXPECT_EQ(parser.NextToken(), token);
        EXPECT_EQ(parser.NextToken(), token);
    }
}

TEST(JSONParser, DateTimeTagBringsTheConverterIn) {
    // The tag stands last here, though the writer puts it first, so the reader does not depend on
    // its position.
    auto value = Json::Deserialize(R"({"iso":"2026-01-15T12:00:00Z","__type":"DateTime"})");
    ASSERT_TRUE(value.Is<engine::DateTime>());
    const auto& time = value.As<engine::DateTime>();
    EXPECT_EQ(time.Kind(), engine::DateTimeKind::Local);
    // The value comes back in local time, so comparing in UTC makes the test hold in any time
    // zone.
    EXPECT_EQ(time.ToUniversalTime(), engine::DateTime(2026, 1, 15, 12, 0, 0, engine::DateTimeKind::Utc));
}

// The date lacks its iso text and the keyframe has a time but no value. Tagged objects must be
// complete, whereas a record read by type keeps its defaults for absent members.
TEST(JSONParser, ConverterInputWithoutItsMembersRaises) {
    EXPECT_THROW(Json::Deserialize(R"({"__type":"DateTime"})"), JSONException);
    EXPECT_THROW(Json::Deserialize(R"({"__type":"AnimationCurve","keys":[{"time":1}]})"), JSONException);
}

}  // namespace
