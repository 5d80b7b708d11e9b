/*
 * Tests texture loading from a small PNG: direct file loads, the asynchronous provider with its
 * states and callbacks, and the handling of native load results. The fixture writes the picture
 * before each test; the resource provider finds it by the short name "dot", the other loads by its
 * full path. Asynchronous loads finish while the test runs engine frames, so callback counts are
 * checked after RunFrames.
 */
#include <filesystem>
#include <vector>

#include "guikit/textures/TextureProvider.h"
#include "platform/core/Application.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TextureProviderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(dataDir());
        std::filesystem::create_directories(dataDir() + "/textures");
        Image image(2, 1);
        const std::uint8_t pixel[] = {255, 128, 51, 128};
        // Two pixels of four bytes each: i % 4 gives both the same colour, so it does not matter
        // which one is read back first.
        for (int i = 0; i < 8; ++i) image.pixels[static_cast<size_t>(i)] = pixel[i % 4];
        path = dataDir() + "/textures/dot.png";
        ASSERT_TRUE(ImageCodec::SavePng(image, path));
    }
    std::string path;
};

TEST_F(TextureProviderTest, FilePicturesArePremultiplied) {
    auto texture = TextureHelper::LoadImageToTexture(path, false, TextureFormat::RGBA32);
    ASSERT_NE(texture, nullptr);
    const Color c = texture->GetPixels().front();
    EXPECT_NEAR(c.r, 128 / 255.0f, 0.01f);  // 1 x 0.5
    // Green is 128/255 times the alpha of 128/255, about 0.252, and blue is 51/255 times that
    // alpha, about 0.100. Alpha itself is not multiplied.
    EXPECT_NEAR(c.g, 0.25f, 0.01f);
    EXPECT_NEAR(c.b, 0.1f, 0.01f);
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    EXPECT_EQ(texture->wrapMode(), TextureWrapMode::Clamp);

    // A missing file gives a null texture and two errors, one naming the file and one for the
    // bytes that were not there.
    EXPECT_EQ(TextureHelper::LoadImageToTexture(dataDir() + "/none.png", false, TextureFormat::RGBA32), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "File <" + dataDir() + "/none.png> does not exist"));
    EXPECT_TRUE(log->Contains(LogType::Error, "Image bytes is null"));
}

TEST_F(TextureProviderTest, ASecondAsyncLoadWhileLoadingIsDropped) {
    TextureProviderResources provider;
    std::vector<int> calls;
    provider.LoadAsync("dot", TextureFormat::RGBA32, false, [&](std::shared_ptr<Texture2D> t) {
        EXPECT_NE(t, nullptr);
        calls.push_back(1);
    });
    // No frame has run yet, so the first load is still in progress. This callback is discarded,
    // not queued, and 2 never reaches calls.
    provider.LoadAsync("dot", TextureFormat::RGBA32, false, [&](std::shared_ptr<Texture2D>) { calls.push_back(2); });
    EXPECT_TRUE(provider.InProgress());
    engine->RunFrames(2);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_TRUE(provider.IsLoaded());
    provider.LoadAsync("dot", TextureFormat::RGBA32, false, [&](std::shared_ptr<Texture2D>) { calls.push_back(3); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));  // loaded: at once
}

TEST_F(TextureProviderTest, ATextureNobodyTookIsUnloaded) {
    TextureProviderResources provider;
    // With a null callback nobody takes the texture, so the finished load ends in NotLoaded and
    // not in a loaded state.
    provider.LoadAsync("dot", TextureFormat::RGBA32, false, nullptr);
    engine->RunFrames(2);
    EXPECT_EQ(provider.State(), TextureState::NotLoaded);
    EXPECT_EQ(provider.Texture(), nullptr);

    TextureProviderStream stream;
    // The stream provider loads within the call, without a frame, and stays loaded until
    // UnloadTexture.
    EXPECT_NE(stream.Load(path, TextureFormat::RGBA32, false), nullptr);
    EXPECT_TRUE(stream.IsLoaded());
    stream.UnloadTexture();
    EXPECT_EQ(stream.State(), TextureState::NotLoaded);
}

TEST_F(TextureProviderTest, StoppingDropsTheWaitingCallbacks) {
    // Declared outside the inner scope because the callbacks hold a reference to it and frames
    // still run after both providers are gone.
    int calls = 0;
    {
        TextureProviderResources provider;
        provider.LoadAsync("dot", TextureFormat::RGBA32, false, [&](std::shared_ptr<Texture2D>) { ++calls; });
        provider.StopLoading();
        EXPECT_EQ(provider.State(), TextureState::NotLoaded);
        TextureProviderResources gone;
        gone.LoadAsync("dot", TextureFormat::RGBA32, false, [&](std::shared_ptr<Texture2D>) { ++calls; });
    }  // destroyed while loading
    // The tests above see a load finish within two frames, so three would be enough for an
    // abandoned one to show up.
    engine->RunFrames(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(TextureProviderTest, NativeResultsCarryAnOpaquePointer) {
    TextureHelper* helper = TextureHelper::GetInstance();
    int calls = 0;
    // Enters a pending request by hand under its key, in place of starting a native load.
    helper->requests["k1"] = {[&](std::shared_ptr<Texture2D> t) {
                                  EXPECT_EQ(t, nullptr);
                                  ++calls;
                              },
                              false, TextureFormat::RGBA32, "x"};
    // Together the four messages give exactly one callback, with a null texture. The first two
    // share the registered key, the third names an unknown key and the last is not JSON.
    helper->Native_AsyncLoadCallback(R"({"texturePtr": 123456789, "width": 4, "height": 4, "loadKey": "k1"})");
    helper->Native_AsyncLoadCallback(R"({"texturePtr": 0, "loadKey": "k1"})");
    helper->Native_AsyncLoadCallback(R"({"texturePtr": 5, "loadKey": "other"})");
    helper->Native_AsyncLoadCallback("not json");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TextureHelper::TextureFormatToInternal(TextureFormat::Alpha8), 16);
    EXPECT_EQ(TextureHelper::TextureFormatToInternal(TextureFormat::RGB565), 8);
    EXPECT_EQ(TextureHelper::TextureFormatToInternal(TextureFormat::RGB24), 0);
}

}  // namespace
