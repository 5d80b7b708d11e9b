/*
 * Checks how GUIDMapper turns a JSON object of guid and path pairs, kept in streaming/guids under
 * the data path, into lookups. The first lookup reads the file and its outcome, good or bad, is
 * kept, so a test must set the data path and write its text before it asks for a guid. What gets
 * logged on success, on a missing guid and on a missing or unreadable file is checked along with
 * the results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "framework/assets/GUIDMapper.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class GUIDMapperTest : public testsupport::EngineTest {
protected:
    // A data folder of this test's own with the given "guids" text.
    std::string WriteGuids(const std::string& text) {
        // The folder has to exist first: an ofstream creates no directories and would drop the
        // text without a word.
        std::filesystem::create_directories(dataDir() + "/streaming");
        std::ofstream(dataDir() + "/streaming/guids") << text;
        Application::SetDataPath(dataDir());
        return dataDir() + "/streaming/guids";
    }
};

TEST_F(GUIDMapperTest, ParsesTheMapOnceAndLogsHowLongItTook) {
    const std::string path = WriteGuids(R"({"a1": "Assets/Resources/A.asset", "b2": "Assets/StreamingAssets/B.ogg"})");
    EXPECT_FALSE(GUIDMapper::IsParsed());
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("a1"), "Assets/Resources/A.asset");
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("b2"), "Assets/StreamingAssets/B.ogg");
    // The lookups above have parsed the file already, so this call must not parse again; a second
    // pass would add a second timing line to the log.
    GUIDMapper::RuntimeInitialize();
    // Changing the file does not matter any more.
    WriteGuids("{}");
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("a1"), "Assets/Resources/A.asset");

    const auto logs = log->messages(LogType::Log);
    ASSERT_EQ(logs.size(), 1u);
    // The time differs from run to run, so the pattern fixes just its shape, ten decimals, and the
    // count of 2 entries.
    EXPECT_TRUE(std::regex_match(logs[0], std::regex(R"(GUIDMapper\.Parse by : \d+\.\d{10} milliseconds for 2)")))
        << logs[0];
}

TEST_F(GUIDMapperTest, AMissingGuidIsLogged) {
    WriteGuids(R"({"a1": "Assets/Resources/A.asset"})");
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("zz"), std::nullopt);
    EXPECT_TRUE(log->Contains(LogType::Log, "GUIDMapper.Log can't find path for Guid : zz"));
}

TEST_F(GUIDMapperTest, AMissingFileIsOneErrorAndNotTriedAgain) {
    Application::SetDataPath(dataDir());
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("a1"), std::nullopt);
    // The file is valid now, yet the lookup still misses: a failed read counts as parsed.
    WriteGuids(R"({"a1": "Assets/Resources/A.asset"})");
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("a1"), std::nullopt);
    EXPECT_TRUE(GUIDMapper::IsParsed());
    EXPECT_EQ(log->messages(LogType::Error),
              std::vector<std::string>{"GUIDMapper.Error can't find file : " + dataDir() + "/streaming/guids"});
}

class GUIDMapperBadText : public GUIDMapperTest, public ::testing::WithParamInterface<const char*> {};

// One bad entry spoils the whole map. In the case with "b2": 3, "a1" is a proper pair and is still
// not found.
TEST_P(GUIDMapperBadText, LeavesTheMapEmptyWithAnError) {
    const std::string path = WriteGuids(GetParam());
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("a1"), std::nullopt);
    EXPECT_TRUE(GUIDMapper::GuidMap().empty());
    EXPECT_EQ(log->messages(LogType::Error), std::vector<std::string>{"GUIDMapper.Error can't parse file : " + path});
}

// Nesting deep enough to exhaust the stack of an unbounded reader.
const char* DeeplyNested() {
    // Static, because the suite keeps the bare pointer and reads it long after this function has
    // returned.
    static const std::string text = "{\"a1\":" + std::string(60000, '[');
    return text.c_str();
}

INSTANTIATE_TEST_SUITE_P(Cases, GUIDMapperBadText,
                         ::testing::Values("", "not json", R"(["a1"])", R"({"a1": "A", "b2": 3})", "\"text\"",
                                           DeeplyNested()));

}  // namespace
