/*
 * Covers the two ways a settings singleton can get its instance: from a stored asset found by the
 * type's name, or from defaults when there is none. Both fixtures declare a default speed of 2, so
 * the value read back tells the source: 2 for defaults, 7.5 for the asset. SetUp points the data
 * path at the test data before either type is asked for.
 */
#include "SourcePaths.h"
#include "framework/ScriptableSingleton.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

struct MissingSettings : ScriptableSingleton<MissingSettings> {
    float speed = 2.0f;
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
    }
};

struct PresentSettings : ScriptableSingleton<PresentSettings> {
    float speed = 2.0f;
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
    }
};

class ScriptableSingletonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/framework/data");
    }
};

TEST_F(ScriptableSingletonTest, MissingAssetWarnsOnceAndKeepsOneDefaultInstance) {
    EXPECT_FALSE(MissingSettings::DoesInstanceExist());
    MissingSettings& a = MissingSettings::Instance();
    MissingSettings& b = MissingSettings::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.speed, 2.0f);
    EXPECT_EQ(log->messages(LogType::Warning),
              std::vector<std::string>{"No instance of MissingSettings found, using default values"});
    EXPECT_TRUE(MissingSettings::DoesInstanceExist());
}

TEST_F(ScriptableSingletonTest, PresentAssetIsLoadedByTypeName) {
    // Already true before the first Instance call, unlike the type without an asset, which answers
    // false until its default instance has been made.
    EXPECT_TRUE(PresentSettings::DoesInstanceExist());
    EXPECT_EQ(PresentSettings::Instance().speed, 7.5f);
    EXPECT_TRUE(log->messages(LogType::Warning).empty());
}

}  // namespace
