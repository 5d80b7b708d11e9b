/*
 * Exercises texture loading by path, both straight from the streaming folder and through a
 * registered external loader that deals in native handles. A load that finds no usable picture
 * still answers with a 4 by 4 placeholder. An async load answers at once with a texture that is
 * filled later, and the native handle of that texture is the id that links the pending request to
 * its report. FakeLoader notes calls and lets a test play the native side, while the last test
 * drives the KX loader and its native entries directly.
 */
#include <filesystem>
#include <thread>
#include <vector>

#include "framework/native/KXTextureManager.h"
#include "framework/textures/ITextureLoader.h"
#include "platform/android/NativeEntries.h"
#include "platform/core/Application.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A native loader whose textures are engine textures by handle.
struct FakeLoader : ITextureLoader {
    std::vector<std::string> calls;
    // Gives the same 3 by 2 size as the native texture below, since one describes the other. A
    // test clears exist to play a missing picture.
    TextureManager::TextureInfo info{true, 3, 2};
    // Both load calls give out the handle of this texture, so the loader has to live as long as a
    // test uses that handle.
    std::shared_ptr<Texture2D> native = Texture2D::Create(3, 2);
    // Kept from Init so that a test can report a finished or failed load itself.
    TextureManager::TextureCallback onLoad, onFail;

    void Init(TextureManager::TextureCallback load, TextureManager::TextureCallback fail) override {
        calls.push_back("Init");
        onLoad = std::move(load);
        onFail = std::move(fail);
    }
    TextureManager::TextureInfo GetInfo(const std::string& path) override {
        calls.push_back("GetInfo " + path);
        return info;
    }
    // The two load calls are not noted in calls, so the list compared later holds only Init,
    // GetInfo, Release and Deinit entries.
    std::intptr_t LoadTexture(const std::string&, bool) override { return native->GetNativeTexturePtr(); }
    std::intptr_t LoadTextureAsync(const std::string&, bool) override { return native->GetNativeTexturePtr(); }
    void ReleaseTexture(std::intptr_t pointer) override { calls.push_back("Release " + std::to_string(pointer)); }
    void Deinit() override { calls.push_back("Deinit"); }
};

class TextureManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Comes first, since the paths below build on the fixture's data directory.
        EngineTest::SetUp();
        Application::SetDataPath(dataDir());
        std::filesystem::create_directories(Application::streamingAssetsPath());
        // 5 by 3 differs from the 4 by 4 placeholder and from the fake's 3 by 2 texture, so a size
        // check alone tells which one a test got. Red 200 marks real picture content.
        Image image(5, 3);
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 3; ++y) image.SetPixel(x, y, {200, 10, 20, 255});
        }
        ASSERT_TRUE(ImageCodec::SavePng(image, Application::streamingAssetsPath() + "/pic.png"));
    }
    static void ExpectPlaceholder(const std::shared_ptr<Texture2D>& t) {
        // An ASSERT here leaves only this helper: it guards the dereferences below but does not
        // stop the calling test.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), 4);
        EXPECT_EQ(t->height(), 4);
        EXPECT_EQ(t->wrapMode(), TextureWrapMode::Clamp);
        EXPECT_EQ(t->hideFlags(), HideFlags::DontSave);
    }
};

TEST_F(TextureManagerTest, StreamingLoadsFillTheTextureOrLeaveABlackPlaceholder) {
    auto loaded = TextureManager::LoadTexture("StreamingAssets/pic.png", false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), 5);
    EXPECT_EQ(loaded->height(), 3);
    // Red 200 comes from the PNG, so the pixels were taken over and not just the size.
    EXPECT_EQ(loaded->GetPixel32(1, 1).r, 200);
    EXPECT_EQ(loaded->wrapMode(), TextureWrapMode::Clamp);

    auto missing = TextureManager::LoadTexture("StreamingAssets/none.png", true);
    ExpectPlaceholder(missing);
    EXPECT_EQ(missing->GetPixel32(0, 0).a, 255);
    EXPECT_EQ(missing->GetPixel32(0, 0).r, 0);
    // The true passed to LoadTexture reaches the placeholder too, as its mip chain flag.
    EXPECT_TRUE(missing->mipChain());
    EXPECT_TRUE(log->Contains(LogType::Error, "none.png"));
}

TEST_F(TextureManagerTest, AsyncLoadAnswersWithAPlaceholderFilledLater) {
    auto texture = TextureManager::LoadTextureAsync("StreamingAssets/pic.png", false, 256, 128);
    ExpectPlaceholder(texture);  // the preload size is not used
    EXPECT_TRUE(TextureManager::IsPending(texture->GetNativeTexturePtr()));
    // Asks for the same path while the first request is still waiting; each caller must get a
    // filled texture.
    auto second = TextureManager::LoadTextureAsync("StreamingAssets/pic.png", false);
    engine->RunFrames(2);
    for (const auto& t : {texture, second}) {
        // Filling changes the size of the texture object already handed out, from 4 by 4 to 5 by
        // 3, so callers keep the pointer they were given.
        EXPECT_EQ(t->width(), 5);
        EXPECT_EQ(t->GetPixel32(4, 2).r, 200);
        EXPECT_FALSE(TextureManager::IsPending(t->GetNativeTexturePtr()));
    }
}

TEST_F(TextureManagerTest, UnloadingAPendingTextureKeepsItsPlaceholder) {
    auto texture = TextureManager::LoadTextureAsync("StreamingAssets/pic.png", false);
    // Ends the pending fill, while the object itself stays valid because this test still shares
    // ownership of it.
    TextureManager::UnloadTexture(texture);
    engine->RunFrames(2);
    ExpectPlaceholder(texture);

    // A texture dropped before its picture arrives is simply not filled.
    std::weak_ptr<Texture2D> dropped = TextureManager::LoadTextureAsync("StreamingAssets/pic.png", false);
    // The returned pointer was a temporary, so the texture has no owner in this test once the line
    // above ends. The pending load has to cope with that while the frames run.
    engine->RunFrames(2);
    EXPECT_TRUE(dropped.expired());
}

TEST_F(TextureManagerTest, PathsOutsideTheStreamingFolderAreRefused) {
    // The third path starts inside the streaming folder and climbs out with "..", so its opening
    // text alone does not show that it leaves the folder.
    for (const char* path : {"../secret.png", "/etc/passwd", "StreamingAssets/../../x.png"}) {
        SCOPED_TRACE(path);
        ExpectPlaceholder(TextureManager::LoadTexture(path, false));
        auto pending = TextureManager::LoadTextureAsync(path, false);
        ExpectPlaceholder(pending);
        // The frames give a wrongly queued load time to arrive; the placeholder of a refused path
        // is final.
        engine->RunFrames(2);
        ExpectPlaceholder(pending);
        EXPECT_FALSE(TextureManager::IsPending(pending->GetNativeTexturePtr())) << "nothing is left waiting";
    }
    EXPECT_TRUE(log->Contains(LogType::Error, "x.png"));
    EXPECT_TRUE(log->Contains(LogType::Error, "secret.png"));
    EXPECT_TRUE(log->Contains(LogType::Error, "/etc/passwd"));
}

TEST_F(TextureManagerTest, AnExternalLoaderWrapsNativeTexturesAndFillsThemFromItsHandlers) {
    auto loader = std::make_shared<FakeLoader>();
    TextureManager::RegisterLoader(nullptr);  // ignored
    TextureManager::RegisterLoader(loader);

    auto sync = TextureManager::LoadTexture("a.png", false);
    EXPECT_EQ(sync->pixels(), loader->native->pixels()) << "wraps the native texture";
    EXPECT_EQ(sync->wrapMode(), TextureWrapMode::Clamp);

    auto pending = TextureManager::LoadTextureAsync("b.png", false);
    // Read and kept now, because this is the id under which the loader reports back.
    const std::intptr_t id = pending->GetNativeTexturePtr();
    ASSERT_TRUE(TextureManager::IsPending(id));
    // 7 by 7 differs from the 3 by 2 native texture, so the width tells whether the fill took
    // place.
    auto arrived = Texture2D::Create(7, 7);
    TextureManager::OnTextureLoaded(id, 0);  // no texture: still waiting
    EXPECT_TRUE(TextureManager::IsPending(id));
    // The loader's entries may come from its own thread.
    std::thread([&] { loader->onLoad(id, arrived->GetNativeTexturePtr()); }).join();
    // The join has completed the report and no frame has run since, so the handler itself fills
    // the texture.
    EXPECT_EQ(pending->width(), 7);
    EXPECT_FALSE(TextureManager::IsPending(id));

    auto failed = TextureManager::LoadTextureAsync("c.png", false);
    // A failure ends the wait, so the load report that follows finds nothing pending and the
    // texture keeps its native width of 3.
    loader->onFail(failed->GetNativeTexturePtr(), 0);
    loader->onLoad(failed->GetNativeTexturePtr(), arrived->GetNativeTexturePtr());  // too late
    EXPECT_EQ(failed->width(), 3);

    TextureManager::UnloadTexture(sync);
    // The fake gives out one handle for every load, which is why unloading sync is expected to
    // release the number held in id.
    EXPECT_EQ(loader->calls, (std::vector<std::string>{"Init", "GetInfo a.png", "GetInfo b.png", "GetInfo c.png",
                                                       "Release " + std::to_string(id)}));

    // A missing picture: both loads still answer with a texture.
    loader->info = {false, 0, 0};
    // With exist false the answer is the placeholder, not the 3 by 2 texture whose handle the fake
    // would still give out.
    ExpectPlaceholder(TextureManager::LoadTexture("d.png", false));
    ExpectPlaceholder(TextureManager::LoadTextureAsync("d.png", false));

    auto next = std::make_shared<FakeLoader>();
    TextureManager::RegisterLoader(next);
    // Registering the replacement shuts the old loader down at once, before the new one is asked
    // for a picture.
    EXPECT_EQ(loader->calls.back(), "Deinit");
    TextureManager::LoadTexture("e.png", false);
    EXPECT_EQ(next->calls.front(), "Init");
}

TEST_F(TextureManagerTest, TheMakersLoaderAnswersEmptyAndForwardsNativeReports) {
    KXTextureManager::RuntimeInitialize();
    KXTextureManager::KXTextureLoader loader;
    const TextureManager::TextureInfo info = loader.GetInfo("any.png");
    EXPECT_FALSE(info.exist);
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.height, 0);
    // Zero means no handle, in line with exist being false above.
    EXPECT_EQ(loader.LoadTexture("any.png", true), 0);
    EXPECT_EQ(loader.LoadTextureAsync("any.png", true), 0);

    std::vector<std::pair<std::intptr_t, std::intptr_t>> loads, fails;
    android::NativeEntries::ReportTextureLoad(1, 2);  // no callback yet: dropped
    loader.Init([&](std::intptr_t id, std::intptr_t p) { loads.emplace_back(id, p); },
                [&](std::intptr_t id, std::intptr_t p) { fails.emplace_back(id, p); });
    android::NativeEntries::ReportTextureLoad(3, 4);
    android::NativeEntries::ReportTextureFail(5, 6);
    // Drops the callbacks, so the report of 7 and 8 is lost like the first one. They capture the
    // local vectors by reference and must not be called after this test ends.
    loader.Deinit();
    android::NativeEntries::ReportTextureLoad(7, 8);
    // Only the pairs reported between Init and Deinit arrive, with loads and failures kept apart.
    EXPECT_EQ(loads, (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{3, 4}}));
    EXPECT_EQ(fails, (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{5, 6}}));
}

}  // namespace
