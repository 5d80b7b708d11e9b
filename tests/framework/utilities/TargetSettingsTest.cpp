/*
 * Checks that the settings come from an asset under the application's data path and that the
 * shortcut properties read its Android record. Each test sets the path before its first access to
 * the settings.
 */
#include <gtest/gtest.h>

#include "SourcePaths.h"
#include "framework/utilities/TargetSettings.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TargetSettingsTest : public testsupport::EngineTest {};

TEST_F(TargetSettingsTest, PropertiesReadTheAndroidRecord) {
    Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/framework/utilities/data");
    EXPECT_EQ(TargetSettings::ApplicationIdentifier(), "com.example.android");
    EXPECT_EQ(TargetSettings::ApplicationName(), "Android Name");
    EXPECT_EQ(TargetSettings::ApplicationCompany(), "Android Company");
    EXPECT_EQ(TargetSettings::EngineProjectId(), "android-project");
    EXPECT_EQ(TargetSettings::VersionName(), "1.2.3");
    // The iOS record holds another version, so the 1.2.3 above cannot have come from it.
    EXPECT_EQ(TargetSettings::Instance().iosSettings.versionName, "9.9");
    EXPECT_TRUE(log->messages(LogType::Error).empty());
}

TEST_F(TargetSettingsTest, MissingAssetGivesEmptyTextsWithAWarning) {
    Application::SetDataPath(dataDir());
    EXPECT_EQ(TargetSettings::ApplicationIdentifier(), "");
    // Comparing the whole list also proves that the failed lookup warned exactly once.
    EXPECT_EQ(log->messages(LogType::Warning),
              std::vector<std::string>{"No instance of TargetSettings found, using default values"});
}

}  // namespace
