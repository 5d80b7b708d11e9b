/*
 * Checks the small helpers around the SDK: reading enums from text, the JSON node type, timestamps
 * and the debug trace. Bad enum text throws, whereas bad JSON gives an empty result that the
 * caller has to test before use. The tests run in the engine's test world for its clock and its
 * log.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "publisher/utils/QYDebug.h"
#include "publisher/utils/QYJsonNode.h"
#include "publisher/utils/QYUtil.h"
#include "support/EngineTest.h"

namespace publishertest {
namespace {

class QYUtilTest : public testsupport::EngineTest {};

TEST_F(QYUtilTest, EnumsByExactNameOrNumber) {
    // A value may be given by name or by number; "7" and "adClose" mean the same state.
    EXPECT_EQ(QYUtil::GetQYADStateEnum(std::string("adClose")), QYADStateEnum::adClose);
    EXPECT_EQ(QYUtil::GetQYADStateEnum(std::string("7")), QYADStateEnum::adClose);
    EXPECT_EQ(QYUtil::GetQYADPositionEnum(std::string("interstitial")), QYADPositionEnum::interstitial);
    // Wrong case, empty text, a near miss, a number past the values and a negative one are all
    // refused, with no fallback to a default state.
    for (const char* bad : {"adclose", "", "closed", "99", "-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(QYUtil::GetQYADStateEnum(std::string(bad)), std::invalid_argument);
    }
    EXPECT_THROW(QYUtil::GetQYADPositionEnum(std::nullopt), std::invalid_argument);
    EXPECT_THROW(QYUtil::GetQYADPositionEnum(std::string("video")), std::invalid_argument);
}

TEST_F(QYUtilTest, ParseGivesNoNodeForMalformedOrAbsentText) {
    EXPECT_FALSE(QYUtil::Parse("{\"a\":"));
    // Nesting past the bound is no JSON here: walking it would overflow the stack.
    EXPECT_FALSE(QYJsonNode::Parse("{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}"));
    // 500 levels are accepted and 5000 are not, so the bound lies between them. The count is 1
    // because the outermost array holds just the next array.
    auto bounded = QYJsonNode::Parse("{\"a\":" + std::string(500, '[') + std::string(500, ']') + "}");
    ASSERT_TRUE(bounded);
    EXPECT_EQ((*bounded)["a"].Count(), 1);
    EXPECT_FALSE(QYUtil::Parse(""));
    EXPECT_FALSE(QYUtil::JSONParse(std::nullopt));
    auto node = QYUtil::JSONParse(std::string(R"({"a":"x","n":12,"b":true,"o":{"k":1},"z":null})"));
    ASSERT_TRUE(node);
    EXPECT_EQ((*node)["a"].Value(), "x");
    EXPECT_EQ((*node)["n"].Value(), "12");
    EXPECT_EQ((*node)["n"].AsInt(), 12);
    EXPECT_EQ((*node)["b"].Value(), "true");
    // Value() gives an object back as compact JSON. A null and a missing key both read as no
    // value, and looking inside a text node gives an empty node instead of failing.
    EXPECT_EQ((*node)["o"].Value(), R"({"k":1})");
    EXPECT_EQ((*node)["missing"].Value(), std::nullopt);
    EXPECT_EQ((*node)["z"].Value(), std::nullopt);
    EXPECT_EQ((*node)["a"]["deeper"].Value(), std::nullopt);
}

TEST_F(QYUtilTest, NodesKeepTheirOrderAndWriteIndentedWithNulls) {
    // "z" is set before "a", so sorting the keys would show in the output.
    QYJsonNode o = QYJsonNode::NewObject();
    o.Set("z", QYJsonNode::Text("1"));
    o.Set("a", QYJsonNode());
    QYJsonNode arr = QYJsonNode::NewArray();
    arr.Add(QYJsonNode::Text("x"));
    o.Set("list", arr);
    EXPECT_EQ(o.ToIndentedString(), "{\n  \"z\": \"1\",\n  \"a\": null,\n  \"list\": [\n    \"x\"\n  ]\n}");
    auto parsed = QYJsonNode::Parse(o.ToString());
    ASSERT_TRUE(parsed);
    auto children = parsed->Children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].first, "z");
    EXPECT_EQ(children[2].second.Elements().size(), 1u);
}

TEST_F(QYUtilTest, SecondsAreMillisecondsWithTheFractionDropped) {
    // The clock is read twice, so both reads have to fall in the same second.
    EXPECT_EQ(QYUtil::NowTimestampSecond(), QYUtil::NowTimestampMillisecond() / 1000);
    EXPECT_EQ(QYUtil::NowTimestampSecond(), 1768478400);  // the test world's 2026-01-15 12:00 UTC
}

TEST_F(QYUtilTest, DebugTraceDoesNothingForAnyArguments) {
    // More placeholders than usable arguments, and null itself, must neither throw nor write an
    // entry.
    QYDebug::LogT("{0} {1}", nullptr, 3);
    QYDebug::LogT("");
    QYDebug::Log(nullptr);
    EXPECT_TRUE(log->entries().empty());
}

}  // namespace
}  // namespace publishertest
