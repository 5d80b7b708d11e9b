/*
 * Tests how build facts are read from a JSON text resource and then kept. The fixture points the
 * engine's data path at a scratch game folder, and each test writes the resource there before or
 * after the first lookup. That order matters, because a successful or absent read is remembered
 * while a failed parse is not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/utilities/BuildInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/resources/Resources.h"
#include "support/EngineTest.h"

namespace {

class BuildFactsTest : public testsupport::EngineTest {
protected:
    // The base set-up runs first, since the folder is built under the directory that dataDir()
    // reports.
    void SetUp() override {
        EngineTest::SetUp();
        root_ = dataDir() + "/game";
        std::filesystem::create_directories(root_ + "/texts");
        engine::Application::SetDataPath(root_);
    }
    // The stream is a temporary, so the file is flushed and closed before this returns and the
    // next lookup sees the full text.
    void WriteFacts(const std::string& text) { std::ofstream(root_ + "/texts/jenkins_build_info.json") << text; }

private:
    std::string root_;
};

TEST_F(BuildFactsTest, FactsComeFromTheTextResource) {
    WriteFacts(R"({"BuildNumber": "412", "GitBranch": "release/1.4"})");
    EXPECT_EQ(BuildInfo::GetInfoByKey(BuildInfo::BuildNumberKey), "412");
    EXPECT_EQ(BuildInfo::GetInfoByKey(BuildInfo::BranchKey), "release/1.4");
    EXPECT_EQ(BuildInfo::GetInfoByKey("Missing"), "");
    EXPECT_EQ(BuildInfo::BuildInfoDictionary().size(), 2u);
}

TEST_F(BuildFactsTest, WithoutTheResourceTheFactsAreEmptyAndNotLookedUpAgain) {
    EXPECT_EQ(BuildInfo::GetInfoByKey("BuildNumber"), "");
    WriteFacts(R"({"BuildNumber": "412"})");
    EXPECT_EQ(BuildInfo::GetInfoByKey("BuildNumber"), "");
    EXPECT_TRUE(BuildInfo::BuildInfoDictionary().empty());
}

TEST_F(BuildFactsTest, ResourceOfAnotherFormFailsAtFirstUse) {
    for (const char* bad : {R"(["412"])", R"({"BuildNumber": 412})", "not json", R"({"a": null})"}) {
        WriteFacts(bad);
        // Unloading after each rewrite makes the next lookup load the new file rather than text
        // loaded earlier.
        engine::Resources::UnloadUnusedAssets();
        EXPECT_THROW(BuildInfo::BuildInfoDictionary(), engine::FormatException) << bad;
    }
    // A failed read is not kept: once the data is right it is read.
    WriteFacts(R"({"BuildNumber": "7"})");
    engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(BuildInfo::GetInfoByKey("BuildNumber"), "7");
}

}  // namespace
