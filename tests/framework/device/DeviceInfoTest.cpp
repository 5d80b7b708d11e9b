/*
 * Checks how a device id is made once, stored in PlayerPrefs and reused. A request answers from
 * memory if it can, then from the stored setting, and otherwise hashes a new id with the salt
 * found in the test data folder. Relaunch clears the memory copy, which is how a test reaches the
 * stored one.
 */
#include <gtest/gtest.h>

#include "SourcePaths.h"
#include "framework/device/DeviceInfo.h"
#include "platform/device/SystemInfo.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

const std::string kData = std::string(GAME_TEST_DATA_DIR) + "/framework/device/data";
// SHA-1 of "00000000-0000-0000-0000-000000000000" followed by the test
// asset's salt "testsalt0123456789abcdefghijklmn".
const std::string kExpectedId = "28ef86d8c18e00aa2dafb91875390357a5abe145";

class DeviceInfoTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base goes first, so that the data path chosen here is the one that stands.
        EngineTest::SetUp();
        Application::SetDataPath(kData);
    }
    // Statics start afresh; the stored settings are read from disk again.
    void Relaunch() {
        StaticState::ResetAll();
        Application::SetDataPath(kData);
        // Points back to the same folder as before, where the settings saved before the relaunch
        // are found.
        Application::SetPersistentDataPath(dataDir());
    }
};

TEST_F(DeviceInfoTest, FirstRequestMakesAndStoresTheIdFromTheSettingsSalt) {
    EXPECT_EQ(DeviceInfo::DeviceIdHashSalt(), "testsalt0123456789abcdefghijklmn");
    std::vector<std::string> answers;
    DeviceInfo::RequestDeviceId([&](const std::string& id) { answers.push_back(id); });
    // No frame is run before this check, so the callback is called inside the request, and exactly
    // once.
    EXPECT_EQ(answers, std::vector<std::string>{kExpectedId});
    EXPECT_EQ(PlayerPrefs::GetString("deviceIdKey"), kExpectedId);
    // Kept in memory: a changed stored value does not matter until a relaunch.
    PlayerPrefs::SetString("deviceIdKey", "changed");
    DeviceInfo::RequestDeviceId([&](const std::string& id) { answers.push_back(id); });
    EXPECT_EQ(answers.back(), kExpectedId);
}

TEST_F(DeviceInfoTest, LaterLaunchesReuseTheStoredIdUnchanged) {
    // The setting has to reach the disk: kept in memory alone it would be lost in Relaunch, and a
    // new id would be made.
    PlayerPrefs::SetInMemory(false);
    PlayerPrefs::SetString("deviceIdKey", "Stored-Id of any form");
    PlayerPrefs::Save();
    Relaunch();
    std::string answer;
    DeviceInfo::RequestDeviceId([&](const std::string& id) { answer = id; });
    // The stored text is handed back as it is; its spaces and letters would not pass as a hash,
    // and no form is demanded.
    EXPECT_EQ(answer, "Stored-Id of any form");
    EXPECT_EQ(PlayerPrefs::GetString("deviceIdKey"), "Stored-Id of any form");
}

TEST_F(DeviceInfoTest, AsyncRequestCompletesWithoutWaiting) {
    Task<std::string> task = DeviceInfo::RequestDeviceIdAsync();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), kExpectedId);
    // The first call had to make the id, this one finds it in memory; both tasks are complete on
    // return.
    Task<std::string> again = DeviceInfo::RequestDeviceIdAsync();
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), kExpectedId);
}

TEST_F(DeviceInfoTest, UuidIsTheEnginesDeviceIdentifier) {
    const std::string made = DeviceInfo::UUID();
    EXPECT_EQ(made.size(), 40u);
    EXPECT_EQ(made, DeviceInfo::UUID());
    SystemInfo::SetDeviceUniqueIdentifier("device-42");
    // Follows the new identifier although UUID was asked before, so its earlier result is not
    // kept.
    EXPECT_EQ(DeviceInfo::UUID(), "device-42");
    EXPECT_EQ(DeviceInfo::OperationSystemVersion(), "");
}

}  // namespace
