/*
 * Checks how cameras map between screen pixels and world units, how zoom and screen size set the
 * visible height, and how cameras are listed. Expected values are worked out from a screen of 1000
 * by 500 pixels that the fixture sets before each test. Camera2D sets up the Camera behind it,
 * which is read through screenCamera(). The last test covers the Screen settings, which are shared
 * by all cameras.
 */
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The resolution is global state, so it is set for each test and not left to whatever ran
        // before.
        Screen::SetResolution(1000, 500);
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A game camera zoomed out and a GUI camera on the right half of the
// screen, both 2D kit cameras: corners and centres map where the view says,
// and every point survives the round trip through each camera.
TEST_F(CameraTest, ScreenWorldRoundTripsForGameAndGuiCameras) {
    auto* gameObj = GameObject::Create("GameCamera");
    gameObj->transform()->SetPosition({300, -50, -100});
    auto* game = gameObj->AddComponent<Camera2D>();
    game->SetZoomFactor(0.5f);  // shows 1000 units high: orthographic size 500

    auto* guiObj = GameObject::Create("GuiCamera");
    guiObj->transform()->SetPosition({0, 0, -1000});
    auto* gui = guiObj->AddComponent<Camera2D>();
    // The native height of 320 gives a half height of 160 units, shown on 500 pixels of screen
    // height.
    gui->SetNativeResolution({640, 320});
    gui->screenCamera()->rect = {0.5f, 0, 0.5f, 1};  // 500 x 500 pixels, aspect 1

    // The z of `screen` is the distance in front of the camera: 100 from a camera at z -100 lands
    // on world z 0, and 10 lands on -90.
    struct Case {
        Camera2D* cam;
        Vector3 screen;
        Vector3 world;
    };
    const Case cases[] = {
        {game, {500, 250, 100}, {300, -50, 0}},      // centre, 100 in front
        {game, {0, 0, 100}, {300 - 1000, -550, 0}},  // aspect 2: half width 1000
        {game, {1000, 500, 10}, {1300, 450, -90}},  {gui, {750, 250, 1000}, {0, 0, 0}},
        {gui, {500, 0, 1000}, {-160, -160, 0}},  // half height 160, aspect 1
        {gui, {1000, 500, 1000}, {160, 160, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cam->name());
        ExpectNear(c.cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(c.cam->WorldToScreenPoint(c.world), c.screen);
    }
    // The points include one off the screen, at x -20 and y 700: the mapping must not clamp, or
    // the way back would miss it.
    const Vector3 points[] = {{12.5f, 480, 3}, {999, 1, 50}, {-20, 700, 0.5f}};
    for (Camera2D* cam : {game, gui}) {
        for (Vector3 p : points) ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p)), p);
    }
    // Game screen point -> world -> GUI screen -> GUI world, and back.
    Vector3 w = gui->ScreenToWorldPoint(game->WorldToScreenPoint({310, -40, 0}));
    ExpectNear(game->ScreenToWorldPoint(gui->WorldToScreenPoint(w)), {310, -40, 0});
}

TEST_F(CameraTest, ZoomAndScreenSizeSetTheOrthographicSize) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera2D>();
    EXPECT_FLOAT_EQ(cam->screenCamera()->orthographicSize, 250.0f);  // native = screen
    cam->SetZoomFactor(2.0f);
    EXPECT_FLOAT_EQ(cam->screenCamera()->orthographicSize, 125.0f);
    cam->SetZoomFactor(0.0f);  // refused
    EXPECT_FLOAT_EQ(cam->zoomFactor(), 2.0f);
    Screen::SetResolution(2000, 1000);
    EXPECT_FLOAT_EQ(cam->screenCamera()->orthographicSize, 125.0f);  // until refreshed
    // With no native resolution set, the new height of 1000 is used: half of it divided by the
    // zoom of 2 is 250. A change of resolution reaches the camera only through this call.
    cam->UpdateCameraMatrix();
    EXPECT_FLOAT_EQ(cam->screenCamera()->orthographicSize, 250.0f);
}

TEST_F(CameraTest, CamerasListByDepthWhileEnabled) {
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    auto* b = GameObject::Create("B")->AddComponent<Camera>();
    a->depth = 5;
    b->depth = -1;
    b->gameObject()->SetTag("MainCamera");
    // The lower depth comes first, although `a` was created before `b`.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a}));
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a}));
    // `a` is still enabled but does not carry the MainCamera tag, so it does not step in as main.
    EXPECT_EQ(Camera::main(), nullptr);
    // Destroyed at once and not at the end of a frame, so the list can be checked on the next
    // line.
    Object::DestroyImmediate(a->gameObject());
    EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(CameraTest, ScreenSettingsKeepWhatWasSetAndRefuseEmptySizes) {
    // One bad side refuses the whole call: the height stays 500 although 300 on its own would be
    // valid.
    Screen::SetResolution(0, 300);
    EXPECT_EQ(Screen::width(), 1000);
    EXPECT_EQ(Screen::height(), 500);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Screen::SetAutorotateToPortrait(false);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(Screen::autorotateToPortrait());
    EXPECT_EQ(Screen::sleepTimeout(), -1);
}

}  // namespace
