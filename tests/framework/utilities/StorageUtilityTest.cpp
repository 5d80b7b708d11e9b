#include <gtest/gtest.h>

#include "framework/utilities/StorageUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineTest.h"

using engine::PlayerPrefs;
using Modules::General::Utilities::StorageUtility::StorageUtility;

namespace {

class StorageUtilityTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::SetInMemory(false);  // on disk in this test's folder
    }
};

TEST_F(StorageUtilityTest, SavedTextsReachTheDiskWithTheNextFlush) {
    StorageUtility& storage = StorageUtility::Instance();
    EXPECT_EQ(storage.Load("never"), "");
    storage.Save("k", "value with spaces");
    EXPECT_EQ(storage.Load("k"), "value with spaces");

    // The unflushed value is lost, and k then reads as empty, just like a key that was never
    // saved.
    PlayerPrefs::Load();  // a restart without a flush
    EXPECT_EQ(storage.Load("k"), "");

    storage.Save("k", "kept");
    PlayerPrefs::Save();
    PlayerPrefs::Load();
    EXPECT_EQ(storage.Load("k"), "kept");
}

TEST_F(StorageUtilityTest, RemoveIsOnDiskAtOnce) {
    StorageUtility& storage = StorageUtility::Instance();
    storage.Save("k", "v");
    storage.Save("other", "o");
    PlayerPrefs::Save();
    // Both keys are on disk by now, so an empty k after the reload proves that Remove wrote the
    // change itself.
    storage.Remove("k");
    PlayerPrefs::Load();
    EXPECT_EQ(storage.Load("k"), "");
    EXPECT_EQ(storage.Load("other"), "o");
}

}  // namespace
