/*
 * Tests the two asset types that start from a path instead of a GUID, one for engine resources and
 * one for streaming files. Each turns the given path into one inside its own folder, or refuses it
 * with a logged error and then loads nothing. The table tests cover these path rules; the others
 * load at once or through a callback that comes after frames have run.
 */
#include <gtest/gtest.h>

#include "SourcePaths.h"
#include "framework/assets/AssetResource.h"
#include "framework/assets/AssetStreaming.h"
#include "platform/resources/TextAsset.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

const std::string kData = std::string(GAME_TEST_DATA_DIR) + "/framework/assets/data";

class AssetResourceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(kData);
    }
};

struct ResourceCase {
    const char* path;
    const char* name;
    const char* resourcePath;
};

class AssetResourcePaths : public AssetResourceTest, public ::testing::WithParamInterface<ResourceCase> {};

TEST_P(AssetResourcePaths, ResourcePathAndName) {
    const ResourceCase& c = GetParam();
    AssetResource asset(c.path);
    // The full path and the name come from the text as given, even when it is refused:
    // "../outside" has the name "outside" but no resource path.
    EXPECT_EQ(asset.FullPath(), c.path);
    EXPECT_EQ(asset.Name(), c.name);
    EXPECT_EQ(asset.ResourcePath(), c.resourcePath);
    // A path that would leave the resources folder is refused out loud.
    bool refused = *c.path != '\0' && *c.resourcePath == '\0';
    // An empty path has no resource path either, but it counts as nothing given, not as a refusal,
    // and must log no error.
    EXPECT_EQ(log->Contains(engine::LogType::Error, "Asset path refused"), refused);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetResourcePaths,
    ::testing::Values(ResourceCase{"Assets/Resources/Effects/Spark.asset", "Spark", "Effects/Spark"},
                      // Without the folder word the path is taken as it is.
                      ResourceCase{"Effects/Spark", "Spark", "Effects/Spark"}, ResourceCase{"", "", ""},
                      ResourceCase{"../outside", "outside", ""}, ResourceCase{"/etc/passwd", "passwd", ""},
                      ResourceCase{"Assets/Resources/a/../../b.txt", "b", ""}));

TEST_F(AssetResourceTest, LoadsSynchronouslyAndAsynchronously) {
    AssetResource sync("Assets/Resources/Effects/Spark.txt");
    auto* text = dynamic_cast<TextAsset*>(sync.GetAsset());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "spark");

    // Given without folder word or extension, this comes down to the same resource path as the
    // first asset, so both loads must answer with the same object.
    AssetResource async("Effects/Spark");
    Object* answer = nullptr;
    int calls = 0;
    async.GetAssetAsync([&](Object* o) {
        answer = o;
        ++calls;
    });
    EXPECT_FALSE(async.IsLoaded());
    engine->RunFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, text);
    EXPECT_TRUE(async.IsLoaded());
}

TEST_F(AssetResourceTest, PathLeavingTheFolderIsRefusedAndLogged) {
    AssetResource asset("../../secret");
    EXPECT_EQ(asset.GetAsset(), nullptr);
    // Compared as a whole list: one GetAsset call logs the refusal exactly once.
    EXPECT_EQ(log->messages(LogType::Error),
              std::vector<std::string>{"Asset path refused, it leaves the resources folder : ../../secret"});
}

struct StreamingCase {
    const char* path;       // "$" stands for the streaming-assets folder
    const char* streaming;  // likewise; "" for refused or none
    bool refused;
};

// Puts the streaming folder in place of the first "$"; text without one comes back unchanged. It
// must run inside a test, because the folder depends on the data path set in SetUp, after the
// table has been built.
std::string Expand(std::string text) {
    if (auto at = text.find('$'); at != std::string::npos) text.replace(at, 1, Application::streamingAssetsPath());
    return text;
}

class AssetStreamingPaths : public AssetResourceTest, public ::testing::WithParamInterface<StreamingCase> {};

TEST_P(AssetStreamingPaths, StreamingPathStaysInItsFolder) {
    const StreamingCase& c = GetParam();
    AssetStreaming asset(Expand(c.path));
    EXPECT_EQ(asset.StreamingAssetPath(), Expand(c.streaming));
    EXPECT_EQ(log->Contains(LogType::Error, "it leaves the streaming assets folder"), c.refused);
    // An empty path takes the other branch as well: it is not refused and logs nothing, yet there
    // is no file to request.
    if (!c.refused && *c.streaming) {
        WebRequest* www = asset.GetWWW();
        ASSERT_NE(www, nullptr);
        EXPECT_EQ(www->text(), "theme-bytes");
    } else {
        EXPECT_EQ(asset.GetWWW(), nullptr);
    }
}

// A path is accepted if it holds the folder word or already starts with the streaming folder, with
// or without the jar prefix. A bare "Sounds/Theme.ogg" has neither and is refused, whereas the
// resource type takes such a path as it is. "$/../texts" starts in the folder but climbs out of
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetStreamingPaths,
    ::testing::Values(StreamingCase{"Assets/StreamingAssets/Sounds/Theme.ogg", "$/Sounds/Theme.ogg", false},
                      StreamingCase{"$/Sounds/Theme.ogg", "$/Sounds/Theme.ogg", false},
                      StreamingCase{"jar:file://$/Sounds/Theme.ogg", "jar:file://$/Sounds/Theme.ogg", false},
                      StreamingCase{"", "", false}, StreamingCase{"/etc/passwd", "", true},
                      StreamingCase{"$/../texts/Effects/Spark.txt", "", true},
                      StreamingCase{"Assets/StreamingAssets/../../x", "", true},
                      StreamingCase{"Sounds/Theme.ogg", "", true}));

TEST_F(AssetResourceTest, StreamingNameAndUrl) {
    AssetStreaming asset("Assets/StreamingAssets/Sounds/Theme.ogg");
    EXPECT_EQ(asset.Name(), "Theme");
    EXPECT_EQ(asset.CachedWWWStreamingAssetPath(),
              "jar:file://" + Application::streamingAssetsPath() + "/Sounds/Theme.ogg");
    WebRequest* answer = nullptr;
    asset.GetWWWAsync([&](WebRequest* www) { answer = www; });
    engine->RunFrames(1);
    ASSERT_NE(answer, nullptr);
    // After the request has finished, the synchronous getter returns the same one instead of
    // starting another.
    EXPECT_EQ(answer, asset.GetWWW());
}

}  // namespace
