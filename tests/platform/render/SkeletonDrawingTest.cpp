// Skeletons drawn off-screen by the SDL back end: each slot's attachment as a
// sprite of the skeleton's collection at its bone.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/camera/Screen.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/render/SdlRenderBackend.h"
#include "support/EngineTest.h"
#include "support/PixelChecks.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::At;
using testsupport::RenderCapture;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 200;
const Color kBackground{0.1f, 0.1f, 0.2f, 1.0f};
const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

void ExpectNear(Color32 actual, Color32 expected, int tolerance = 2) {
    testsupport::ExpectNear(actual, expected, tolerance);
}

// A 200 x 200 screen, one world unit a pixel, the origin at the centre; a
// puppet skeleton over a sheet of three plain colours:
//   body at (0, -40): "back" red 40 x 40 under "front" green 20 x 20;
//   arm at (40, 20) turned 90 degrees: "stick" blue 10 x 40 from its foot,
//   so it lies along y = 20 from x = 40 back to x = 0.
class SkeletonDrawingTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(dataDir());
        Screen::SetResolution(kWidth, kHeight);
        testsupport::MakePixelCamera({0, 0, -10}, kBackground);

        Image sheet(12, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 12; ++x) sheet.SetPixel(x, y, x < 4 ? kRed : x < 8 ? kGreen : kBlue);
        }
        std::filesystem::create_directories(dataDir() + "/sprites");
        std::filesystem::create_directories(dataDir() + "/skeletons");
        ASSERT_TRUE(ImageCodec::SavePng(sheet, dataDir() + "/sprites/plain.png"));
        Write("sprites/puppetparts.json", R"({
  "texture": {"name": "plain.png", "size": [12, 4]},
  "sprites": [
    {"name": "red", "size": [40, 40], "uv": [0, 0, 0.333333, 1]},
    {"name": "green", "size": [20, 20], "uv": [0.333333, 0, 0.333333, 1]},
    {"name": "blue", "size": [10, 40], "anchor": [0.5, 0], "uv": [0.666667, 0, 0.333333, 1]}
  ]
})");
        Write("skeletons/puppet.json", R"({
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "position": [0, -40]},
    {"name": "arm", "parent": "root", "position": [40, 20], "rotation": 90}
  ],
  "slots": [
    {"name": "back", "bone": "body", "attachment": "red"},
    {"name": "front", "bone": "body", "attachment": "green"},
    {"name": "stick", "bone": "arm", "attachment": "blue"}
  ],
  "skins": {"default": {}, "odd": {"front": "nothing"}},
  "parts": [{"name": "front", "slots": ["front"]}],
  "animations": {"wave": {"duration": 1.0}}
})");
        Write("skeletons/ghost.json", R"({
  "bones": [{"name": "root"}, {"name": "top", "parent": "root", "position": [0, 40]}],
  "slots": [{"name": "only", "bone": "top", "attachment": "nothing"}]
})");
    }

    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(dataDir() + "/" + relative) << text;
    }

    SkeletonAnimation* MakePuppet(Vector3 position, const char* skeleton = "puppet") {
        auto* go = GameObject::Create("Puppet");
        go->transform()->SetPosition(position);
        auto* puppet = go->AddComponent<SkeletonAnimation>();
        puppet->skeletonName = skeleton;
        puppet->spriteCollection = "puppetparts";
        if (std::string(skeleton) == "puppet") puppet->initialAnimation = "wave";
        EXPECT_TRUE(puppet->Initialize(true));
        return puppet;
    }
};

TEST_F(SkeletonDrawingTest, SlotsAreDrawnAtTheirBonesPlaceAndAngleInSlotOrder) {
    auto* puppet = MakePuppet({0, 0, 0});
    Image image = RenderCapture::CaptureToPng(::testing::TempDir() + "puppet.png");
    // The front slot over the back one; the back one shows around it.
    ExpectNear(At(image, {0, -40}), kGreen);
    ExpectNear(At(image, {15, -40}), kRed);
    ExpectNear(At(image, {0, -25}), kRed);
    ExpectNear(At(image, {25, -40}), Color32(kBackground));
    // The stick turned with its bone: along y = 20, not up from (40, 20).
    ExpectNear(At(image, {38, 20}), kBlue);
    ExpectNear(At(image, {2, 20}), kBlue);
    ExpectNear(At(image, {20, 23}), kBlue);
    ExpectNear(At(image, {20, 28}), Color32(kBackground));
    ExpectNear(At(image, {40, 40}), Color32(kBackground));
    ExpectNear(At(image, {-5, 20}), Color32(kBackground));

    // A bone code moves takes its picture along; the skeleton's colour tints all.
    puppet->skeleton()->FindBone("arm")->SetLocalRotation(0);
    puppet->skeleton()->SetColor({1.0f, 0.5f, 1.0f, 1.0f});
    puppet->Update(0.0f);
    image = RenderCapture::Capture();
    ExpectNear(At(image, {40, 50}), kBlue);
    ExpectNear(At(image, {20, 20}), Color32(kBackground));
    ExpectNear(At(image, {0, -40}), Color32(Color{0, 0.5f, 0, 1}));
    ExpectNear(At(image, {15, -40}), Color32(Color{1, 0, 0, 1}));

    // A switched-off part takes its slots away; the rest stay.
    puppet->partRenderers()[0].enabled = false;
    image = RenderCapture::Capture();
    ExpectNear(At(image, {0, -40}), Color32(Color{1, 0, 0, 1}));
    // The whole renderer off draws nothing.
    puppet->SetRendererEnabled(false);
    image = RenderCapture::Capture();
    ExpectNear(At(image, {15, -40}), Color32(kBackground));
    ExpectNear(At(image, {40, 50}), Color32(kBackground));
    EXPECT_TRUE(log->messages(LogType::Error).empty());
}

TEST_F(SkeletonDrawingTest, AFlippedSkeletonIsDrawnMirrored) {
    struct Case {
        const char* name;
        bool flipX;
        float objectScaleX;
    };
    for (const Case& c : {Case{"skeleton flip", true, 1.0f}, Case{"negative x scale", false, -1.0f}}) {
        SCOPED_TRACE(c.name);
        auto* puppet = MakePuppet({0, 0, 0});
        puppet->transform()->SetLocalScale({c.objectScaleX, 1, 1});
        puppet->skeleton()->SetFlipX(c.flipX);
        puppet->Update(0.0f);
        Image image = RenderCapture::Capture();
        ExpectNear(At(image, {-38, 20}), kBlue);
        ExpectNear(At(image, {-2, 20}), kBlue);
        ExpectNear(At(image, {20, 20}), Color32(kBackground));
        ExpectNear(At(image, {0, -40}), kGreen);
        Object::DestroyImmediate(puppet->gameObject());
    }
}

TEST_F(SkeletonDrawingTest, AMissingSpriteIsLoggedOnceAndLeavesItsSlotEmpty) {
    auto* puppet = MakePuppet({0, 0, 0});
    ASSERT_TRUE(puppet->skeleton()->SetSkin("odd"));
    for (int i = 0; i < 3; ++i) {
        Image image = RenderCapture::Capture();
        ExpectNear(At(image, {0, -40}), kRed);  // the front slot is empty now
        ExpectNear(At(image, {20, 20}), kBlue);
    }
    const auto errors = log->messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Sprite 'nothing' is not in collection 'puppetparts' (slot 'front' of skeleton 'puppet')");
    log->Clear();

    // A skeleton with nothing to draw at all still shows its bone box.
    auto* ghost = MakePuppet({-60, 0, 0}, "ghost");
    Image image = RenderCapture::Capture();
    int outline = 0;  // an 8 px square round its one-line box at (-60, 20)
    for (int y = -8; y <= 8; ++y) {
        for (int x = -8; x <= 8; ++x) {
            const Vector2 at{-60.0f + static_cast<float>(x), 20.0f + static_cast<float>(y)};
            outline += At(image, at) == Color32(SdlRenderBackend::NameColor("ghost")) ? 1 : 0;
        }
    }
    EXPECT_GT(outline, 20);
    EXPECT_TRUE(log->messages(LogType::Error).empty());  // the same name in the same collection
    EXPECT_NE(ghost->collection(), nullptr);
}

TEST_F(SkeletonDrawingTest, TheBoneBoxAndCaptionShowWithTheDebugSwitchOnly) {
    MakePuppet({0, 0, 0});
    engine->RunFrames(1);
    Image images[2];
    for (bool on : {false, true}) {
        SdlRenderBackend backend;
        backend.SetDrawColliders(on);
        backend.RenderFrame();
        images[on] = backend.ReadPixels();
    }
    // The bones span (0, -40) to (40, 20); the box's right edge runs along x = 40.
    ExpectNear(At(images[0], {40, -10}), Color32(kBackground));
    ExpectNear(At(images[1], {40, -10}), Color32(SdlRenderBackend::NameColor("puppet")));
    ExpectNear(At(images[1], {-3, -35}), kGreen);  // over the pictures, not instead of them
    int caption = 0;                               // the animation's name on the rows just above the box
    for (int y = kHeight / 2 - 40; y < kHeight / 2 - 20; ++y) {
        for (int x = kWidth / 2; x < kWidth / 2 + 40; ++x)
            caption += images[0].GetPixel(x, y) != images[1].GetPixel(x, y);
    }
    EXPECT_GT(caption, 20);
}

}  // namespace
