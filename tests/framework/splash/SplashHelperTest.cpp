/*
 * Checks how a splash picture is sized against the screen and how it is loaded from disk. The size
 * rule is tested alone first, with a table of texture size, screen size and rule type, and then
 * through the loading path with a real PNG. Both tests set the global Screen resolution
 * beforehand, because the computed size depends on it.
 */
#include <filesystem>

#include "framework/splash/SplashHelper.h"
#include "framework/splash/SplashHelperUtility.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Modules::General::Utilities;

namespace {

using SplashHelperTest = testsupport::EngineTest;

TEST_F(SplashHelperTest, SizeRuleByType) {
    struct Row {
        Vector2 texture;
        int screenWidth, screenHeight, type;
        Vector2 size;
    };
    // Type 1 scales to the screen width in both directions: 500 to 1024 is a factor of 2.048, so
    // 300 becomes 614.4. Type 2 scales to the height: 300 to 768 is 2.56, so 500 becomes 1280,
    // wider than the screen.
    const Row rows[] = {
        {{2048, 1024}, 1024, 768, 0, {1024, 512}},  // ratio 2
        {{2048, 1024}, 1024, 768, 1, {1024, 512}},
        {{2048, 1024}, 1024, 768, 2, {1536, 768}},  // ratio 4/3: fills the height
        {{500, 300}, 1024, 768, 0, {500, 300}},     // smaller: never enlarged
        {{500, 300}, 1024, 768, 1, {1024, 614.4f}},
        {{500, 300}, 1024, 768, 2, {1280, 768}},
        {{640, 1136}, 640, 1136, 0, {640, 1136}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.texture.x << "x" << row.texture.y << " type " << row.type);
        Screen::SetResolution(row.screenWidth, row.screenHeight);
        const Vector2 size = SplashHelperUtility::CalculateSplashSize(row.texture, row.type);
        EXPECT_NEAR(size.x, row.size.x, 0.01f);
        EXPECT_NEAR(size.y, row.size.y, 0.01f);
    }
    // Caught by hand rather than with EXPECT_THROW, because the message, which carries the type
    // number, is checked too.
    try {
        SplashHelperUtility::CalculateSplashSize({1, 1}, 3);
        ADD_FAILURE() << "type 3 has no rule";
    } catch (const NotImplementedException& e) {
        EXPECT_STREQ(e.what(), "Splash type with value 3 not implemented!");
    }
}

TEST_F(SplashHelperTest, LoadsThePackagesSplashBesideTheStreamingFolder) {
    Application::SetDataPath(dataDir());
    Screen::SetResolution(1024, 768);
    EXPECT_EQ(SplashHelper::LoadSplash(), nullptr);  // no picture yet
    EXPECT_EQ(SplashHelper::SplashSize(), Vector2(0, 0)) << "a missing picture leaves the size";

    const std::string folder = dataDir() + "/res/drawable";
    std::filesystem::create_directories(folder);
    // An ASSERT, since the checks that follow need the file on disk.
    ASSERT_TRUE(ImageCodec::SavePng(Image(2048, 1024), folder + "/" + SplashHelperAndroid::SplashImageFileName));
    auto splash = SplashHelper::LoadSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->width(), 2048);
    EXPECT_EQ(splash->wrapMode(), TextureWrapMode::Clamp);
    EXPECT_EQ(splash->hideFlags(), HideFlags::DontSave);
    // The 2048 wide picture is halved to the 1024 wide screen, the result that types 0 and 1 give
    // in the table above.
    EXPECT_EQ(SplashHelper::SplashSize(), Vector2(1024, 512));
    SplashHelper::UnloadSplash(splash);  // nothing to do

    SplashHelperDummy dummy;
    // The dummy throws from both calls, unlike the helper above, which answers a missing picture
    // with null and a zero size.
    EXPECT_THROW(dummy.LoadSplash(), NotImplementedException);
    EXPECT_THROW(dummy.SplashSize(), NotImplementedException);
}

}  // namespace
