/*
 * Compares two ways of reading a form from JSON text: a quick reader that may decline, and a tree
 * reader that parses the whole text first. Both fill the same struct, which is written out again
 * so that the results can be compared as text. A table states for each text whether the quick
 * reader should take it, and the values are compared for those it takes. A second test uses a type
 * that contains itself to check that both readers stop at deep nesting.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/serialization/FormReader.h"
#include "platform/serialization/JsonReader.h"
#include "platform/serialization/JsonWriter.h"

namespace formtest {

struct Key {
    // Optional, so a key without a time and one with an explicit null both end up empty, while 0
    // remains a real value.
    std::optional<float> time;
    bool stepped = false;
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("stepped", stepped);
    }
};

// A kind with its own reader (and writer, for comparing what was read).
struct Level {
    // 0 means nothing was read; the two accepted words give 1 and 2.
    int value = 0;
};
// Comparing a JSON value with a text is simply false for numbers, objects and so on, so no check
// of the kind is needed first. On failure out stays untouched and error carries the reason.
bool ReadJsonValue(const nlohmann::json& j, Level& out, std::string& error) {
    if (j == "low" || j == "high") {
        out.value = j == "high" ? 2 : 1;
        return true;
    }
    error = "expected \"low\" or \"high\"";
    return false;
}
// Writes the number, not the word, so "high" comes out as 2. That serves comparison only: the
// reader above refuses 2.
void WriteJsonValue(nlohmann::json& j, const Level& level) { j = level.value; }

struct Form {
    bool flag = false;
    int count = 0;
    // Narrower than int to test the range check: 255 fits, while 256 and -1 must be refused and
    // not wrapped.
    unsigned char small = 0;
    float ratio = 0.0f;
    double exact = 0.0;
    std::string text;
    engine::Vector2 at;
    engine::Vector3 size;
    std::optional<std::string> label;
    std::vector<Key> keys;
    std::vector<std::string> names;
    std::map<std::string, Key> byName;
    std::map<std::string, std::map<std::string, std::string>> nested;
    Level level;
    // Takes any JSON as it stands. It starts as an empty object because a default nlohmann::json
    // is null.
    nlohmann::json extra = nlohmann::json::object();
    // Left out of Fields, so it is neither read nor written and does not affect the compared text.
    // It counts hook calls, and each successful read must make exactly one.
    int afterReads = 0;
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("extra", extra);
        v("flag", flag);
        v("count", count);
        v("small", small);
        v("ratio", ratio);
        v("exact", exact);
        v("text", text);
        v("at", at);
        v("size", size);
        v("label", label);
        v("keys", keys);
        v("names", names);
        v("byName", byName);
        v("nested", nested);
    }
    void OnAfterDeserialize() { ++afterReads; }
};

// The tree reader's answer: whether it read the text without an error, and
// what it read, written out.
struct Read {
    bool ok = false;
    std::string value;
    int afterReads = 0;
};

// A text that does not parse returns the default, with ok false. Field errors do not stop the
// read; they gather in ctx, so ok has to be taken after ReadFields.
Read ByTree(const std::string& text) {
    Form form;
    nlohmann::json j;
    std::string error;
    engine::ReadContext ctx("form.json");
    if (!engine::ParseJson(text, j, error)) return {};
    engine::ReadFields(j, form, ctx);
    return {ctx.ok(), engine::ToJson(form).dump(), form.afterReads};
}

// When the quick reader declines, the form is dropped whole, so nothing it may have filled in by
// then can reach a comparison.
Read Quickly(const std::string& text) {
    Form form;
    if (!engine::ReadFormQuickly(text, form)) return {};
    return {true, engine::ToJson(form).dump(), form.afterReads};
}

// Whatever the quick reader takes, the tree reader takes too, with the same
// values; what the quick reader leaves is left to the tree reader.
TEST(ReadFormQuickly, TakesOnlyWhatTheTreeReaderTakesAndReadsTheSameValues) {
    struct Case {
        const char* text;
        bool quick;
    } cases[] = {
        {R"({})", true},
        {" \n\t{ } \r\n", true},
        {R"({"flag": true, "count": -2147483648, "small": 255, "ratio": 0.1, "exact": 0.30000000000000004,
             "text": "a\"b\\c\u00e9\ud83d\ude00\t", "at": [1, -2.5], "size": [1e2, 0, -0],
             "label": "x", "keys": [{"time": 1}, {"stepped": true}, {"time": null}], "names": ["a", "b"],
             "byName": {"b": {"time": 2}, "a": {}}, "nested": {"skin": {"slot": "att"}, "empty": {}}})",
         true},
        {R"({"count": 2147483647, "ratio": 12345678901234567890, "exact": -9223372036854775808})", true},
        {R"({"label": null, "keys": [], "names": [], "byName": {}})", true},
        {R"({"text": "é✓"})", true},
        {R"({"byName": {"$kept": {"time": 1}}})", true},
        {R"({"level": "high", "extra": {"b": [1, -0, 2.5, {"c": null}], "a": "\u00e9", "$d": true}})", true},
        {R"({"extra": [], "level": "low"})", true},
        // Left to the tree reader, which reads them without an error.
        {R"({"$type": "Form", "count": 1})", false},
        {R"({"ratio": "NaN"})", false},
        {R"({"count": 3.0})", false},
        {R"({"count": 1, "count": 2})", false},
        {R"({"byName": {"a": {"time": 1}, "a": {"stepped": true}}})", false},
        {"\xEF\xBB\xBF{}", false},
        // Refused by the tree reader.
        {R"({"cnt": 1})", false},
        {R"({"count": 2147483648})", false},
        {R"({"count": -2147483649})", false},
        {R"({"small": 256})", false},
        {R"({"small": -1})", false},
        {R"({"count": 1.5})", false},
        {R"({"count": "1"})", false},
        {R"({"flag": 1})", false},
        {R"({"text": 5})", false},
        {R"({"at": [1]})", false},
        {R"({"at": [1, 2, 3]})", false},
        {R"({"at": [1, "2"]})", false},
        {R"({"size": {"x": 1}})", false},
        {R"({"keys": {}})", false},
        {R"({"keys": [{"time": 1, "extra": 0}]})", false},
        {R"({"byName": []})", false},
        {R"({"level": "mid"})", false},
        {R"({"level": 2})", false},
        {R"({"extra": {"a": 1,}})", false},
        {R"({"nested": {"skin": {"slot": 1}}})", false},
        {R"([])", false},
        {R"({"count": 1,})", false},
        {R"({"count": 1} x)", false},
        {R"({"count": 01})", false},
        {R"({"text": "a)", false},
        {"{\"text\": \"a\x01\"}", false},
        {"{\"text\": \"\xC3\"}", false},
        {R"({"text": "\ude00"})", false},
        {R"({"keys": [{"time": 1}, ]})", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Read quick = Quickly(c.text);
        EXPECT_EQ(quick.ok, c.quick);
        // A declined text has no quick values to compare, so the case ends once the refusal itself
        // has been checked.
        if (!quick.ok) continue;
        const Read tree = ByTree(c.text);
        ASSERT_TRUE(tree.ok);
        // Both texts come from the same writer and the same Fields order, so a difference can only
        // come from the values read.
        EXPECT_EQ(quick.value, tree.value);
        EXPECT_EQ(quick.afterReads, 1);
        EXPECT_EQ(tree.afterReads, 1);
    }
}

struct Tree {
    // A vector of the type being defined is allowed here because std::vector accepts an incomplete
    // element type as long as it is complete before use.
    std::vector<Tree> children;
    template <class V>
    void Fields(V& v) {
        v("children", children);
    }
};

// Each level adds an object and a list, and the innermost {} adds one more, so the depth is 2 *
// levels + 1. Nested(1) is {"children": [{}]}, three deep.
std::string Nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "{\"children\": [";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

// A type that holds itself reads as deep as the tree reader would, and no
// deeper (the tree reader then refuses the text).
TEST(ReadFormQuickly, NestingIsBoundedAsTheTreeReadersIs) {
    Tree shallow;
    // 100 levels make a depth of 201, which must still be accepted.
    EXPECT_TRUE(engine::ReadFormQuickly(Nested(100), shallow));
    Tree deep;
    // As each level counts twice, this is a little over double the limit, well past it for both
    // readers.
    EXPECT_FALSE(engine::ReadFormQuickly(Nested(engine::MaxJsonDepth), deep));
    nlohmann::json j;
    std::string error;
    EXPECT_FALSE(engine::ParseJson(Nested(engine::MaxJsonDepth), j, error));
}

}  // namespace formtest
