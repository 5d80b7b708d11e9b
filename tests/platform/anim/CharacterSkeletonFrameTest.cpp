#include <algorithm>
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::RenderCapture;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The game's own bear on a 400 x 300 screen, one world unit a pixel, the
// world's origin at the picture's centre.
class CharacterSkeletonFrameTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        Screen::SetResolution(kWidth, kHeight);
        auto* cameraObject = GameObject::Create("Camera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->orthographicSize = kHeight / 2.0f;
        camera->backgroundColor = Color{0.1f, 0.1f, 0.2f, 1.0f};
        auto* bearObject = GameObject::Create("Bear");
        bearObject->transform()->SetPosition({-80, -130, 0});
        bear = bearObject->AddComponent<SkeletonAnimation>();
        bear->skeletonName = "bear";
        ASSERT_TRUE(bear->Initialize());
    }

    // The picture row of a world height.
    static int Row(float y) { return static_cast<int>(kHeight / 2.0f - y); }

    SkeletonAnimation* bear = nullptr;
};

TEST_F(CharacterSkeletonFrameTest, TheBearMidSwingIsDrawnOtherwiseThanIdle) {
    bear->state()->SetAnimation(0, "Idle", true);
    bear->Update(0.0f);
    const Bounds idleBox = bear->GetBounds();
    const Image idle = RenderCapture::CaptureToPng(::testing::TempDir() + "bear_idle.png");

    const SkeletonEvent* hit = nullptr;
    bear->state()->Event += [&](TrackEntry*, const SkeletonEvent* e) {
        if (e->name() == "beat") hit = e;
    };
    bear->state()->SetAnimation(0, "StrikeMedium", false);
    bear->Update(0.1f);  // the hit frame
    ASSERT_TRUE(hit);
    const Bounds swingBox = bear->GetBounds();
    const Image swing = RenderCapture::CaptureToPng(::testing::TempDir() + "bear_swing.png");
    ASSERT_EQ(idle.width, kWidth);
    ASSERT_EQ(swing.width, kWidth);

    // The bat reaches out in front at the hit frame.
    EXPECT_GT(swingBox.max().x, idleBox.max().x + 40.0f);
    // Below both boxes' tops, where the animation names are not written, the
    // outlines differ.
    int differing = 0;
    const int top = std::max(Row(idleBox.max().y), Row(swingBox.max().y)) + 1;
    for (int y = top; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) differing += idle.GetPixel(x, y) != swing.GetPixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(differing, 100);
}

}  // namespace
