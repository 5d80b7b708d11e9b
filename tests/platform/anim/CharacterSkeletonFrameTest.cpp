#include <string>

#include "SourcePaths.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/camera/Screen.h"
#include "platform/render/SdlRenderBackend.h"
#include "support/EngineTest.h"
#include "support/PixelChecks.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::At;
using testsupport::RenderCapture;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The game's own bear and penguin on a 400 x 300 screen, one world unit a
// pixel, the world's origin at the picture's centre. As on the course, which
// runs towards -x, the bear faces left, the penguin in front of it.
class CharacterSkeletonFrameTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        Screen::SetResolution(kWidth, kHeight);
        testsupport::MakePixelCamera({0, 0, -10}, Color{0.1f, 0.1f, 0.2f, 1.0f});
        auto* bearObject = GameObject::Create("Bear");
        bearObject->transform()->SetPosition({80, -130, 0});
        bear = bearObject->AddComponent<SkeletonAnimation>();
        bear->skeletonName = "bear";
        ASSERT_TRUE(bear->Initialize());
        auto* penguinObject = GameObject::Create("Penguin");
        penguinObject->transform()->SetPosition({-120, -130, 0});
        penguin = penguinObject->AddComponent<SkeletonAnimation>();
        penguin->skeletonName = "penguin";
        ASSERT_TRUE(penguin->Initialize());
    }

    // The leftmost column right of `after` drawn over the background, or -1.
    static int LeftmostInk(const Image& image, int after) {
        const Color32 background(Color{0.1f, 0.1f, 0.2f, 1.0f});
        for (int x = after + 1; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) {
                if (image.GetPixel(x, y) != background) return x;
            }
        }
        return -1;
    }

    SkeletonAnimation* bear = nullptr;
    SkeletonAnimation* penguin = nullptr;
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

    // The bat reaches out in front (towards -x) at the hit frame.
    EXPECT_LT(swingBox.min().x, idleBox.min().x - 40.0f);
    // Drawn as the pictures of the characters sheet, not as bone boxes: the
    // white belly at the body bone, in neither the background's colour nor
    // the box's.
    const Vector2 bodyBone{80, -130 + 110};
    for (const Image* image : {&idle, &swing}) {
        const Color32 fur = At(*image, bodyBone);
        EXPECT_NE(fur, Color32(Color{0.1f, 0.1f, 0.2f, 1.0f}));
        EXPECT_NE(fur, Color32(SdlRenderBackend::NameColor("bear")));
        EXPECT_GT(fur.r + fur.g + fur.b, 600);
    }
    const Color32 belly = At(idle, {-120, -130 + 28});
    EXPECT_GT(belly.r + belly.g + belly.b, 600);  // the penguin's white front
    // The bat's picture reaches further left of the bear (right of the penguin).
    const int penguinRight = kWidth / 2 - 120 + 40;
    EXPECT_LT(LeftmostInk(swing, penguinRight), LeftmostInk(idle, penguinRight) - 30);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = penguinRight + 1; x < kWidth; ++x)
            differing += idle.GetPixel(x, y) != swing.GetPixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(differing, 1000);
}

TEST_F(CharacterSkeletonFrameTest, ThePenguinInAPoseIsOneWholePictureFlippedWithItsObject) {
    const Image parts = RenderCapture::Capture();
    // The game flies the penguin in one-piece poses: the parts off, a pose skin on.
    penguin->partRenderers()[0].enabled = false;
    ASSERT_EQ(penguin->partRenderers()[0].name, "parts");
    ASSERT_TRUE(penguin->skeleton()->SetSkin("fly_up"));
    const Image pose = RenderCapture::CaptureToPng(::testing::TempDir() + "penguin_fly_up.png");
    penguin->transform()->SetLocalScale({-1, 1, 1});
    const Image flipped = RenderCapture::CaptureToPng(::testing::TempDir() + "penguin_fly_up_flipped.png");

    // Only the penguin's columns (x -160 to -80) change between the three.
    const int left = kWidth / 2 - 160, right = kWidth / 2 - 80;
    int outside = 0, changed = 0, mirrored = 0, inked = 0, turned = 0;
    const Color32 background(Color{0.1f, 0.1f, 0.2f, 1.0f});
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool differs = parts.GetPixel(x, y) != pose.GetPixel(x, y);
            if (x < left || x >= right) {
                outside += differs ? 1 : 0;
                continue;
            }
            changed += differs ? 1 : 0;
            turned += pose.GetPixel(x, y) != flipped.GetPixel(x, y) ? 1 : 0;
            if (pose.GetPixel(x, y) == background) continue;
            ++inked;
            // Mirrored about the penguin's x (-120): the same outline turned round.
            const int mx = 2 * (kWidth / 2 - 120) - 1 - x;
            mirrored += flipped.GetPixel(mx, y) != background ? 1 : 0;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(changed, 500);
    EXPECT_GT(inked, 1500);
    EXPECT_GT(mirrored, inked * 95 / 100);
    EXPECT_GT(turned, 500);  // the pose is not symmetric: flipping shows
}

}  // namespace
