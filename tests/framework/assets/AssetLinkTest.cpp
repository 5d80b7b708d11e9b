/*
 * Follows a link from its GUID through the GUID map to a path, and from there to an engine
 * resource or a streaming file. The folder word in the path decides the kind: GetAsset loads
 * resources as objects, GetWWW reads streaming files through a request, and both have callback
 * forms that may answer in a later frame. The map and the files are found through the data path,
 * which SetUp sets before any link is used. A link whose path is unknown, refused or of neither
 * kind loads nothing.
 */
#include <gtest/gtest.h>

#include "SourcePaths.h"
#include "framework/assets/AssetLink.h"
#include "framework/assets/GUIDMapper.h"
#include "platform/resources/TextAsset.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

const std::string kData = std::string(GAME_TEST_DATA_DIR) + "/framework/assets/data";

class AssetLinkTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(kData);
    }
    static AssetLink Link(const std::string& guid) { return AssetLink(AssetReference{guid}); }
    static std::string Streaming(const std::string& rest) { return Application::streamingAssetsPath() + "/" + rest; }
};

// One GUID and the answers expected for it. The two path fields also give the expected kind: a
// filled resourcePath makes the link a resource, a filled streamingRest a streaming asset, and a
// row may have both.
struct PathCase {
    const char* guid;
    const char* name;
    const char* resourcePath;
    const char* streamingRest;  // under the streaming-assets folder; "" for none
    const char* refusedLog;     // part of the error logged for a refused path; "" for none
};

class AssetLinkPaths : public AssetLinkTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(AssetLinkPaths, PathAndNameFollowTheFolderWord) {
    const PathCase& c = GetParam();
    AssetLink link = Link(c.guid);
    // True in every row, the refused ones included: a GUID that maps to a non-empty path counts as
    // existing, whether or not the path may be used.
    EXPECT_TRUE(link.IsAssetExists());
    EXPECT_EQ(link.Name(), c.name);
    EXPECT_EQ(link.ResourcePath(), c.resourcePath);
    EXPECT_EQ(link.IsResource(), *c.resourcePath != '\0');
    // The table is built before SetUp sets the data path, so it can hold just the part below the
    // streaming folder; the full path is put together here.
    const std::string streaming = *c.streamingRest ? Streaming(c.streamingRest) : "";
    EXPECT_EQ(link.StreamingAssetPath(), streaming);
    EXPECT_EQ(link.IsStreamingAsset(), !streaming.empty());
    // No path gives an empty URL, not a bare prefix.
    EXPECT_EQ(link.CachedWWWStreamingAssetPath(), streaming.empty() ? "" : "jar:file://" + streaming);
    // Refusals are logged while a path is worked out, so the log is read after the getters above
    // have run. Rows that expect no refusal must log no error at all.
    if (*c.refusedLog) {
        EXPECT_TRUE(log->Contains(LogType::Error, c.refusedLog)) << c.guid;
    } else {
        EXPECT_TRUE(log->messages(LogType::Error).empty());
    }
}

// The GUID becomes the name of the case, so each must be unique and made of letters, digits or
// underscores, as the test library requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetLinkPaths,
    ::testing::Values(PathCase{"spark", "Spark", "Effects/Spark", "", ""},
                      PathCase{"theme", "Theme", "", "Sounds/Theme.ogg", ""},
                      // No extension: no resource path and no name, so neither kind.
                      PathCase{"table", "", "", "", ""},
                      // A trailing dot is not an extension: the dot before it is.
                      PathCase{"trailingDot", "a", "a", "", ""},
                      // Both folder words: the resource path is there, so it loads as a resource.
                      PathCase{"both", "Spark", "Effects/Spark", "Resources/Effects/Spark.asset", ""},
                      PathCase{"climbResource", "secret", "", "",
                               "Asset path refused, it leaves the resources folder : ../../../secret"},
                      PathCase{"climbStream", ".", "", "",
                               "Asset path refused, it leaves the streaming assets folder : "},
                      PathCase{"rootedStream", "", "", "",
                               "Asset path refused, it leaves the streaming assets folder : /etc/passwd"}),
    [](const auto& info) { return std::string(info.param.guid); });

TEST_F(AssetLinkTest, UnknownGuidIsLookedUpAndLoggedAtEveryUse) {
    AssetLink link = Link("nope");
    EXPECT_FALSE(link.FullPath().has_value());
    EXPECT_FALSE(link.IsAssetExists());
    EXPECT_EQ(link.Name(), "");
    EXPECT_FALSE(link.IsResource());
    const std::string miss = "GUIDMapper.Log can't find path for Guid : nope";
    int misses = 0;
    for (const auto& m : log->messages(LogType::Log)) misses += m == miss;
    // A failed lookup is not remembered: at least two of the calls above went to the map and
    // logged the miss. The exact number is left open, so a getter may look up more often without
    // breaking the test.
    EXPECT_GE(misses, 2);
    // A link made from an object has no GUID and looks nothing up.
    log->Clear();
    AssetLink fromObject(static_cast<const Object*>(nullptr));
    EXPECT_FALSE(fromObject.IsAssetExists());
    EXPECT_FALSE(log->Contains(LogType::Log, "can't find path"));
}

TEST_F(AssetLinkTest, EmptyPathInTheMapIsKnownButNotAnAsset) {
    AssetLink link = Link("empty");
    // The map knows this GUID, so the path is present though empty. For an unknown GUID the
    // optional itself is empty.
    ASSERT_TRUE(link.FullPath().has_value());
    EXPECT_FALSE(link.IsAssetExists());
    EXPECT_FALSE(link.IsResource());
    EXPECT_FALSE(link.IsStreamingAsset());
}

TEST_F(AssetLinkTest, ResourceLoadsUnloadsAndDisposes) {
    AssetLink link = Link("spark");
    EXPECT_FALSE(link.IsLoaded());
    auto* text = dynamic_cast<TextAsset*>(link.GetAsset());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "spark");
    EXPECT_TRUE(link.IsLoaded());
    // The request getter belongs to the other kind and answers null for a resource, even one that
    // is loaded.
    EXPECT_EQ(link.GetWWW(), nullptr);
    // Taken before Dispose, because the reference turns null when the asset goes, while the plain
    // pointer would be left dangling.
    Ref<Object> held(text);
    link.Dispose();
    EXPECT_FALSE(link.IsLoaded());
    EXPECT_EQ(held.get(), nullptr) << "unloading takes the asset out of the engine's resources";
    // Loads again after an unload.
    EXPECT_NE(link.GetAsset(), nullptr);
}

TEST_F(AssetLinkTest, StreamingAssetReadsTheFileThroughARequest) {
    AssetLink link = Link("theme");
    // The synchronous getter has the content ready when it returns; no frame has to run.
    WebRequest* www = link.GetWWW();
    ASSERT_NE(www, nullptr);
    EXPECT_EQ(www->text(), "theme-bytes");
    EXPECT_TRUE(link.IsLoaded());
    EXPECT_EQ(link.GetAsset(), nullptr);
    link.Unload();
    EXPECT_FALSE(link.IsLoaded());
}

TEST_F(AssetLinkTest, MissingFilesLeaveTheLinkUnloaded) {
    AssetLink resource = Link("lostResource");
    EXPECT_EQ(resource.GetAsset(), nullptr);
    EXPECT_FALSE(resource.IsLoaded());

    AssetLink stream = Link("lostStream");
    EXPECT_EQ(stream.GetWWW(), nullptr);
    EXPECT_FALSE(stream.IsLoaded());
    // The list is compared whole, so it also shows that the missing resource logged no error; the
    // one entry comes from the failed request.
    EXPECT_EQ(log->messages(LogType::Error),
              std::vector<std::string>{"AssetLink Error WWW :: Cannot connect to destination host: " +
                                       Streaming("Sounds/Lost.ogg")});
}

TEST_F(AssetLinkTest, AsyncResourceIsNotLoadedBeforeItsFrame) {
    AssetLink link = Link("spark");
    std::vector<Object*> answers;
    // This just starts the load: until frames run, the link stays unloaded and the callback is not
    // called.
    link.GetAssetAsync([&](Object* asset) { answers.push_back(asset); });
    EXPECT_FALSE(link.IsLoaded());
    EXPECT_TRUE(answers.empty());
    engine->RunFrames(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0], nullptr);
    EXPECT_TRUE(link.IsLoaded());
    // Loaded: the next asynchronous getter answers at once.
    link.GetAssetAsync([&](Object* asset) { answers.push_back(asset); });
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], answers[0]);
}

TEST_F(AssetLinkTest, AsyncStreamingAnswersWithTheRequestOrNone) {
    AssetLink link = Link("theme");
    std::vector<WebRequest*> answers;
    link.GetWWWAsync([&](WebRequest* www) { answers.push_back(www); });
    // One frame is enough for a request to finish, whether or not the file is there.
    engine->RunFrames(1);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0]->text(), "theme-bytes");

    AssetLink lost = Link("lostStream");
    // A failed request still calls back, with null, so a caller waiting for an answer gets one. A
    // link of neither kind, by contrast, never calls back.
    lost.GetWWWAsync([&](WebRequest* www) { answers.push_back(www); });
    engine->RunFrames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], nullptr);
    EXPECT_FALSE(lost.IsLoaded());
    EXPECT_TRUE(log->Contains(LogType::Error, "AssetLink Error WWW :: "));
}

TEST_F(AssetLinkTest, LinkOfNeitherKindLoadsNothingAndNeverCallsBack) {
    // Three ways to be of neither kind: a path without an extension, a GUID the map does not know,
    // and a path that is refused.
    for (const char* guid : {"table", "nope", "climbResource"}) {
        SCOPED_TRACE(guid);
        AssetLink link = Link(guid);
        int calls = 0;
        link.GetAssetAsync([&](Object*) { ++calls; });
        link.GetWWWAsync([&](WebRequest*) { ++calls; });
        // More frames than the loads in the other tests need, so a late callback would still be
        // caught.
        engine->RunFrames(3);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(link.GetAsset(), nullptr);
        EXPECT_FALSE(link.IsLoaded());
    }
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Asset path refused"));
}

TEST_F(AssetLinkTest, InstancesAreNewCopiesOfATemplate) {
    AssetLink link = Link("burst");
    GameObject* a = link.GetInstance();
    GameObject* b = link.GetInstance();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The suffix shows that the caller gets a copy and not the template itself.
    EXPECT_EQ(a->name(), "Burst(Clone)");
    // A text asset has no scene copy.
    EXPECT_EQ(Link("spark").GetInstance(), nullptr);
}

TEST_F(AssetLinkTest, ReadsAndWritesItsDataForm) {
    AssetLink link;
    std::string error;
    // The data form is an object with the GUID under one key. No path is stored; it is looked up
    // in the map after reading, as the ResourcePath check shows.
    ASSERT_TRUE(ReadJsonValue(nlohmann::json{{"asset", "spark"}}, link, error));
    EXPECT_EQ(link.assetGUID, "spark");
    EXPECT_EQ(link.ResourcePath(), "Effects/Spark");
    nlohmann::json out;
    WriteJsonValue(out, link);
    EXPECT_EQ(out, (nlohmann::json{{"asset", "spark"}}));
    // A bare string is refused even though it is a known GUID: the value must be an object.
    EXPECT_FALSE(ReadJsonValue(nlohmann::json("spark"), link, error));
}

}  // namespace
