/*
 * Drives the flight camera by hand and checks where it stands, how far it zooms and what it shows.
 * Most tests pass a penguin position and a frame time to UpdateCameraController, which returns the
 * camera's move, and compare the result through the screen and world conversions. Game events such
 * as a level state change, an ideal kick or a restart are raised directly. Time advances in two
 * ways: through the frame time given to the controller, and through engine frames, which the
 * tweens need. Some fixtures build the camera from parts, others instantiate the game's own
 * template.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "SourcePaths.h"
#include "flight/BeatingCharacter.h"
#include "flight/CameraController.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "guikit/tweens/TweenColor.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/AssetReference.h"
#include "platform/resources/Template.h"
#include "platform/sprites/SlicedSprite.h"
#include "progression/TutorialManager.h"
#include "support/EngineTest.h"
#include "world/BackgroundManager.h"
#include "world/ParticleSystemManager.h"

namespace {

// Puts the controller on a root object and the Camera2D on a child, so moving the root carries the
// lens along. The resting height is recorded last, once the root is active, and the tests measure
// against it.
class CameraControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* root = engine::GameObject::Create("Camera");
        auto* lens = engine::GameObject::Create("Lens");
        lens->transform()->SetParent(root->transform());
        camera2D = lens->AddComponent<engine::Camera2D>();
        // The lens already at the resting zoom: the controller's rest is where it stands.
        camera2D->SetZoomFactor(GameManager::DefaultCameraZoom() / GameManager::GameMultiplier());
        // The root stays inactive while the controller gets its camera and zoom settings, so that
        // anything run on activation finds them filled in.
        root->SetActive(false);
        controller = root->AddComponent<CameraController>();
        controller->mainCamera = camera2D;
        // A speed zoom above the resting zoom, so the height zoom alone decides.
        CameraControllerSettings& flight = controller->rumblehornCameraControllerSettings;
        flight.minZoomValue = 0.05f;
        flight.flyingMinCharacterVelocityZoom = flight.flyingMaxCharacterVelocityZoom = 10.0f;
        root->SetActive(true);
        rest = controller->transform()->position().y;
    }

    // The penguin far above the top of the view.
    engine::Vector3 HighAbove(float distance) const {
        // The conversion uses the camera as it stands at the moment of the call, so the same
        // distance gives another world point after the camera has moved or zoomed.
        const engine::Vector3 top = CameraController::ScreenToWorldPoint(
            {static_cast<float>(engine::Screen::width()) * 0.7f, static_cast<float>(engine::Screen::height()), 0.0f});
        return {top.x, top.y + distance, 0.0f};
    }

    engine::Camera2D* camera2D = nullptr;
    CameraController* controller = nullptr;
    float rest = 0.0f;
};

TEST_F(CameraControllerTest, HeightLimitsByCharacterState) {
    // With the zoom off, a penguin above the view can only be answered by moving, so the height
    // limit shows in the returned move.
    controller->isFlyingZoomingAvailable = false;
    controller->ChangeCameraSettingsForCharacterState(FlyingCharacterState::Flying);
    EXPECT_FLOAT_EQ(controller->UpdateCameraController(1.0f / 60.0f, HighAbove(5000.0f), {}).y, 0.0f);
    EXPECT_FLOAT_EQ(controller->transform()->position().y, rest);

    // In the space launch it follows upward, by at most 3600 a frame whatever the frame time.
    controller->ChangeCameraSettingsForCharacterState(FlyingCharacterState::SpaceLaunch);
    // The penguin is 5000 above the view, further than one frame may climb, so the cap decides the
    // result and not the distance.
    EXPECT_NEAR(controller->UpdateCameraController(1.0f, HighAbove(5000.0f), {}).y, 3600.0f, 1e-2f);

    controller->ResetCameraSettings();
    EXPECT_FLOAT_EQ(controller->transform()->position().y, rest);
    // The space launch raised the ceiling to let the camera climb; the reset has to bring it down
    // again along with the position, or the next flight would start with the wrong limit.
    EXPECT_FLOAT_EQ(controller->MaxYPosition(), rest);
}

TEST_F(CameraControllerTest, SwimmingLowersTheFloorOnce) {
    controller->EnableSwimming(true);
    // The repeated call must not lower the floor again: it stays at rest - 200, not rest - 400,
    // and a single switch off restores it.
    controller->EnableSwimming(true);
    EXPECT_FLOAT_EQ(controller->MinYPosition(), rest - 200.0f);
    controller->EnableSwimming(false);
    EXPECT_FLOAT_EQ(controller->MinYPosition(), rest);
}

TEST_F(CameraControllerTest, ZoomOutIsLimitedPerFrameAndWaitsBeforeZoomingBackIn) {
    const float start = controller->ZoomFactor();
    // A fixed world point half a screen above the view, taken before any zooming. It asks for much
    // more zoom-out than one frame allows, so each of the next two updates shows the limit itself.
    const engine::Vector3 penguin =
        CameraController::ScreenToWorldPoint({static_cast<float>(engine::Screen::width()) * 0.7f,
                                              static_cast<float>(engine::Screen::height()) * 1.5f, 0.0f});
    controller->UpdateCameraController(1.0f / 60.0f, penguin, {});
    EXPECT_NEAR(controller->ZoomFactor(), start - 0.001f, 1e-6f);

    // An ideal kick doubles the limit for a second.
    BeatingCharacter::OnIdealKick().Invoke();
    // The factor is read again after the event, so the next difference is the change of one frame:
    // 0.002 in place of 0.001.
    const float before = controller->ZoomFactor();
    controller->UpdateCameraController(1.0f / 60.0f, penguin, {});
    EXPECT_NEAR(controller->ZoomFactor(), before - 0.002f, 1e-6f);

    // Back low: nothing grows until the second without zoom-outs has passed.
    const float low = controller->ZoomFactor();
    const engine::Vector3 ground =
        CameraController::ScreenToWorldPoint({static_cast<float>(engine::Screen::width()) * 0.7f,
                                              static_cast<float>(engine::Screen::height()) * 0.2f, 0.0f});
    // 59 frames are 0.983 s, just short of the wait, so the factor must not move at all. The three
    // frames that follow make 62, or 1.033 s, and the zoom has started to grow.
    for (int i = 0; i < 59; ++i) controller->UpdateCameraController(1.0f / 60.0f, ground, {});
    EXPECT_FLOAT_EQ(controller->ZoomFactor(), low);
    for (int i = 0; i < 3; ++i) controller->UpdateCameraController(1.0f / 60.0f, ground, {});
    EXPECT_GT(controller->ZoomFactor(), low);
    // The doubled limit runs out with engine frames, which the direct updates above do not step.
    // 61 frames are about 1.017 s, just over its second.
    engine->RunFrames(61);
    EXPECT_FLOAT_EQ(controller->currentMaxCameraZoomChangePerFrame, CameraController::MAX_CAMERA_ZOOM_CHANGE_PER_FRAME);
}

}  // namespace

namespace {

TEST_F(CameraControllerTest, CharacterPositionInCameraIsHeldInsideThePenguinArea) {
    // The area of the resting settings, from the screen size.
    const CameraControllerSettings& area = controller->rumblehornCameraControllerSettings;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Despite its name this is the largest x the penguin may have on the screen: the area runs
    // from 0 to this value across, and from bottom to top upward.
    const float left = area.flyingCharacterRelativeLeftPosition * w;
    const float bottom = area.flyingCharacterRelativeBottomPosition * h;
    const float top = area.flyingCharacterRelativeTopPosition * h;
    // The last case uses the middle of the area as an inside point. That holds only if the area
    // has a positive size, hence the checks before the table.
    ASSERT_LT(bottom, top);
    ASSERT_GT(left, 0.0f);
    struct Case {
        engine::Vector3 screen;
        engine::Vector3 held;
    };
    // Beyond the upper right corner both coordinates are cut to the maximum, beyond the lower left
    // one to 0 and bottom, and a point inside comes back unchanged.
    const Case cases[] = {{{w * 2.0f, h * 2.0f, 0.0f}, {left, top, 0.0f}},
                          {{-w, -h, 0.0f}, {0.0f, bottom, 0.0f}},
                          {{left * 0.5f, (bottom + top) * 0.5f, 0.0f}, {left * 0.5f, (bottom + top) * 0.5f, 0.0f}}};
    for (const Case& c : cases) {
        // The input is a world point and the result is in screen pixels, so each case goes to the
        // world and back; the tolerance of 0.01 covers the rounding on the way.
        const engine::Vector3 held =
            controller->GetCharacterPositionInCamera(CameraController::ScreenToWorldPoint(c.screen));
        EXPECT_NEAR(held.x, c.held.x, 0.01f);
        EXPECT_NEAR(held.y, c.held.y, 0.01f);
        EXPECT_EQ(held.z, 0.0f);
    }
}

}  // namespace

namespace {

using LS = LevelState;

TEST_F(CameraControllerTest, TheFlightZoomRunsOnlyInTheFlightOutsideTheHitTutorial) {
    // The order of the rows matters: the tutorial row follows a plain flight that has switched the
    // zoom on, so it passes only if the state change also switches it off.
    const struct {
        LS state;
        bool underHitTutorial;
        bool zoom;
    } cases[] = {{LS::MainMenu, false, false},  {LS::WaitingJump, false, false}, {LS::WaitingKick, false, false},
                 {LS::Flying, false, true},     {LS::Flying, true, false},       {LS::Finish, false, false},
                 {LS::WhackAMole, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.state));
        // A manager is created only when a row needs the tutorial flag and none exists. It stays
        // for the rows after that, which is why the flag is written again each time, also when it
        // is false.
        TutorialManager* tutorials = TutorialManager::InstanceIfExist();
        if (c.underHitTutorial && !tutorials)
            tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
        if (tutorials) tutorials->isHitTutorialActive = c.underHitTutorial;
        Level::OnLevelStateChanged().Invoke(c.state, {});
        EXPECT_EQ(controller->isFlyingZoomingAvailable, c.zoom);
    }
}

TEST_F(CameraControllerTest, AfterTheFlightTheZoomReturnsToRestAndThePenguinToItsFinishPlace) {
    const float width = static_cast<float>(engine::Screen::width());
    Level::OnLevelStateChanged().Invoke(LS::Flying, {});
    const engine::Vector3 high =
        CameraController::ScreenToWorldPoint({width * 0.5f, static_cast<float>(engine::Screen::height()) * 1.5f, 0.0f});
    for (int i = 0; i < 60; ++i) controller->UpdateCameraController(1.0f / 60.0f, high, {});
    // 60 frames at 0.001 each allow a zoom-out of up to 0.06. At least 0.01 is required here, so
    // that the return to rest below has a real distance to cover.
    ASSERT_LT(controller->ZoomFactor(), controller->DefaultMainCameraZoom() - 0.01f);

    // The penguin lies on the ground at the left bound of its area.
    const engine::Vector3 lying =
        CameraController::ScreenToWorldPoint({width * 0.4f, static_cast<float>(engine::Screen::height()) * 0.3f, 0.0f});
    engine::Vector3 penguin{lying.x, 0.0f, 0.0f};
    Level::OnLevelStateChanged().Invoke(LS::Finish, penguin);
    EXPECT_FALSE(controller->isFlyingZoomingAvailable);
    EXPECT_TRUE(controller->IsFinishZoomingAvailable());
    // 90 frames are 1.5 s, enough for the finish zoom to end and switch itself off. From then on
    // the zoom has to be at its default and the penguin at its place on the screen.
    for (int i = 0; i < 90; ++i) controller->UpdateCameraController(1.0f / 60.0f, penguin, {});
    EXPECT_FALSE(controller->IsFinishZoomingAvailable());
    EXPECT_NEAR(controller->ZoomFactor(), controller->DefaultMainCameraZoom(), 1e-5f);
    const float screenX = camera2D->screenCamera()->WorldToScreenPoint(penguin).x;
    EXPECT_NEAR(screenX, controller->deadCharacterRelativeXPosition * width, 1.0f);

    // The next run starts from rest.
    GameManager::OnGameRestart().Invoke();
    // The restart event alone clears the flying state; the height is checked only after the
    // explicit reset.
    EXPECT_FALSE(controller->IsFlyingStateActivated());
    controller->ResetCameraSettings();
    EXPECT_FLOAT_EQ(controller->transform()->position().y, rest);
}

TEST_F(CameraControllerTest, AFadeStaysWhileAnySenderHoldsIt) {
    auto* fade = engine::GameObject::Create("Fade");
    controller->fadeSprite = fade->AddComponent<engine::SlicedSprite>();
    auto* tween = fade->AddComponent<Modules::Legacy::Tweens::TweenColor>();
    // The tween and the fade object both start switched off, so finding them on later shows that
    // ChangeFade did it.
    tween->SetEnabled(false);
    controller->fadeTweener = tween;
    fade->SetActive(false);
    // The two transforms serve only as identities of senders. They must be different objects,
    // since the fade is held separately for each.
    auto* a = engine::GameObject::Create("A")->transform();
    auto* b = engine::GameObject::Create("B")->transform();

    controller->ChangeFade(true, true, 0.5f, a);
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_TRUE(tween->enabled());
    // 40 frames are 0.67 s, longer than the 0.5 s fade, so the factor has reached its end value;
    // the later runs of 40 rely on the same margin.
    engine->RunFrames(40);
    EXPECT_NEAR(tween->Factor(), 1.0f, 1e-3f);

    // A second sender changes nothing; the first one leaving keeps the fade.
    controller->ChangeFade(true, true, 0.5f, b);
    controller->ChangeFade(true, false, 0.5f, a);
    engine->RunFrames(40);
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_NEAR(tween->Factor(), 1.0f, 1e-3f);

    // With the last holder gone the fade runs back to 0, and only then is its object switched off,
    // which is why the frames are run before both checks.
    controller->ChangeFade(true, false, 0.5f, b);
    engine->RunFrames(40);
    EXPECT_NEAR(tween->Factor(), 0.0f, 1e-3f);
    EXPECT_FALSE(fade->activeSelf());
}

}  // namespace

namespace {

// The camera over the world tests' backgrounds, a 1920 x 1080 view at zoom 1,
// with a space gradient from 1800 to 2800 and the stars and milky way as a
// small looping effect.
class CameraSkyTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/world/data");
        engine::Screen::SetResolution(1920, 1080);
        auto* effects = engine::GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
        effects->systemHandlersAssetsLink.emplace_back(engine::AssetReference{"burst"});
        GameManager::OnGamePreLoad().Invoke();

        engine::GameObject* root = engine::GameObject::Create("Camera");
        root->SetActive(false);
        controller = root->AddComponent<CameraController>();
        auto* lens = root->AddComponent<engine::Camera2D>();
        lens->SetNativeResolution({1920, 1080});
        controller->mainCamera = lens;
        // Each pair names a tween field and a parent field of the controller, so one pass fills
        // the stars and the next the milky way, each with a child object of its own.
        for (auto [tween, parent] :
             {std::pair{&controller->starsEffectTweenColor, &controller->starsEffectParentTransform},
              std::pair{&controller->milkyWayEffectTweenColor, &controller->milkyWayEffectParentTransform}}) {
            engine::GameObject* child = engine::GameObject::Create("Sky");
            child->transform()->SetParent(root->transform(), false);
            auto* t = child->AddComponent<Modules::Legacy::Tweens::TweenColor>();
            // Disabled at the start, so that an enabled tween in the test means the controller has
            // started it.
            t->SetEnabled(false);
            *tween = t;
            *parent = child->transform();
        }
        controller->starsEffectName = controller->milkyWayEffectName = "FxBurst";
        root->SetActive(true);
        // At zoom 1 the 1080 pixel view is 1080 world units high; Frame relies on this when it
        // uses 540 as half the view.
        lens->SetZoomFactor(1.0f);
        controller->isFlyingZoomingAvailable = false;
        // The ordinary flight state keeps the camera from rising above its resting height, while
        // Frame places it above 1800; the space launch state lets it stay there.
        controller->ChangeCameraSettingsForCharacterState(FlyingCharacterState::SpaceLaunch);

        engine::GameObject* go = engine::GameObject::Create("Backgrounds");
        go->SetActive(false);
        backgrounds = go->AddComponent<BackgroundManager>();
        backgrounds->backgroundsTemplates.emplace_back(std::string("Backgrounds/Start"));
        // This is the length of the gradient, 2800 - 1800, and Frame uses the same 1000 to turn a
        // share into a height.
        backgrounds->spaceGradientOffset = 1000.0f;
        go->SetActive(true);
        ASSERT_NE(backgrounds->CreateBackground(BackgroundType::StartLocation, nullptr, false, true), nullptr);
    }

    // A frame with the screen's bottom edge at the gradient's share and the
    // penguin at the middle of the view (no following), rising or falling.
    void Frame(float gradient, float penguinStep) {
        // For a share of 0.3 the bottom edge is at 1800 + 300 = 2100 and the camera's centre at
        // 2640. The penguin's offset from that centre adds up over the calls, so a step of 10 and
        // a later one of -10 cancel out.
        const float bottom = 1800.0f + 1000.0f * gradient;
        controller->transform()->SetPosition({0.0f, bottom + 540.0f, -10.0f});
        penguinY += penguinStep;
        controller->UpdateCameraController(1.0f / 60.0f, {0.0f, bottom + 540.0f + penguinY, 0.0f}, {});
    }

    Modules::Legacy::Tweens::TweenColor* Stars() const { return controller->starsEffectTweenColor.get(); }

    CameraController* controller = nullptr;
    BackgroundManager* backgrounds = nullptr;
    float penguinY = 0.0f;
};

TEST_F(CameraSkyTest, StarsComeOutRisingAboveAFifthAndFadeFallingBelowFourFifths) {
    // The frame without a step comes first, so that the second one, at the same share, differs
    // only by the penguin's rise.
    Frame(0.1f, 0.0f);
    Frame(0.1f, 10.0f);
    EXPECT_NEAR(controller->GradientFactor(), 0.1f, 1e-3f);
    EXPECT_EQ(controller->StarsEffect(), nullptr);

    // Until the share passes 0.2 no effect exists; the first rising frame above it creates both
    // and starts the stars' tween forward.
    Frame(0.3f, 10.0f);
    ASSERT_NE(controller->StarsEffect(), nullptr);
    ASSERT_NE(controller->MilkyWayEffect(), nullptr);
    EXPECT_TRUE(Stars()->enabled());
    EXPECT_FALSE(Stars()->IsReversed());
    // 90 frames are 1.5 s, which lets the tween reach its end state and stop there; the fade back
    // below gets the same time.
    engine->RunFrames(90);
    EXPECT_TRUE(Stars()->IsEndStateSet());

    // Falling, still above four fifths: they stay.
    Frame(0.9f, -10.0f);
    EXPECT_TRUE(Stars()->IsEndStateSet());
    // Below: they fade back toward their begin state.
    Frame(0.5f, -10.0f);
    EXPECT_TRUE(Stars()->enabled());
    engine->RunFrames(90);
    EXPECT_TRUE(Stars()->IsBeginStateSet());
}

}  // namespace

namespace {

// The course camera as the game makes it.
class CourseCameraTemplateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The game's own assets are loaded here, not the test data, so a change to the camera
        // template can make these tests fail.
        engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        engine::GameObject* made = engine::Instantiate(std::string_view("Flight/CourseCamera"));
        ASSERT_NE(made, nullptr);
        controller = made->GetComponent<CameraController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->mainCamera);
        controller->isFlyingZoomingAvailable = false;
    }

    // One step of 1/60 s with the penguin at rest. The return value is the controller's own move
    // and does not include the shake of the lens.
    engine::Vector3 Frame() { return controller->UpdateCameraController(1.0f / 60.0f, penguin, {}); }

    CameraController* controller = nullptr;
    engine::Vector3 penguin{-40000.0f, 300.0f, 0.0f};
};

TEST_F(CourseCameraTemplateTest, AShakeMovesOnlyTheLensAndEndsWhereTheControllerStands) {
    engine::Transform* lens = controller->mainCamera->transform();
    EXPECT_TRUE(lens->IsChildOf(controller->transform()));
    // The shake is written to the lens alone. If lens and controller shared one transform, it
    // would move the controller too and disturb its following.
    EXPECT_NE(lens, controller->transform());
    // The first update brings the camera to this penguin; only afterwards is its position a fair
    // rest to compare with.
    Frame();
    const engine::Vector3 rest = controller->transform()->position();
    for (auto constraints : {CameraShakeConstraints::None, CameraShakeConstraints::FreezeY}) {
        SCOPED_TRACE(static_cast<int>(constraints));
        controller->ApplyShakeWithDuration(0.5f, 40.0f, constraints);
        // 45 frames are 0.75 s, so the loop covers the whole 0.5 s shake and some time after it.
        // The controller must report no move in any of these frames.
        for (int i = 0; i < 45; ++i) {
            const engine::Vector3 move = Frame();
            EXPECT_NEAR(move.x, 0.0f, 1e-2f);
            EXPECT_NEAR(move.y, 0.0f, 1e-2f);
            // With y frozen the lens must keep a local y of 0 in every frame, not only at the end.
            if (constraints == CameraShakeConstraints::FreezeY) {
                EXPECT_FLOAT_EQ(lens->localPosition().y, 0.0f);
            }
        }
        EXPECT_NEAR(controller->transform()->position().x, rest.x, 1e-2f);
        EXPECT_NEAR(controller->transform()->position().y, rest.y, 1e-2f);
        // Compared exactly, not with a tolerance: a leftover offset would add up over repeated
        // shakes, and the second pass starts from this position.
        EXPECT_EQ(lens->localPosition(), (engine::Vector3{0.0f, 0.0f, CameraController::CAMERA_Z_POSITION}));
        // The penguin is still in the view the camera draws.
        const engine::Vector3 low = CameraController::ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
        const engine::Vector3 high = CameraController::ScreenToWorldPoint(
            {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0.0f});
        EXPECT_GT(penguin.x, low.x);
        EXPECT_LT(penguin.x, high.x);
        EXPECT_GT(penguin.y, low.y);
        EXPECT_LT(penguin.y, high.y);
    }
}

TEST_F(CourseCameraTemplateTest, TheFadeCoversTheViewWhileASenderHoldsIt) {
    engine::SlicedSprite* fade = controller->fadeSprite.get();
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(controller->fadeTweener);
    EXPECT_FALSE(fade->gameObject()->activeInHierarchy());
    auto* sender = engine::GameObject::Create("Banner")->AddComponent<engine::Camera2D>();
    controller->ChangeFade(false, true, 0.2f, sender);
    // 30 frames are 0.5 s, well past the 0.2 s fade, so the sprite must be visible by now; its
    // alpha is checked because an active object could still be fully transparent.
    engine->RunFrames(30);
    EXPECT_TRUE(fade->gameObject()->activeInHierarchy());
    EXPECT_GT(fade->color().a, 0.0f);
    controller->ChangeFade(false, false, 0.2f, sender);
    engine->RunFrames(30);
    EXPECT_FALSE(fade->gameObject()->activeInHierarchy());
    // The sender has to be forgotten as well, or a fade requested later by another one could never
    // end.
    EXPECT_FALSE(controller->IsFadeHeldBy(sender));
}

// The resting camera as the game makes it, at wide and narrow screens.
class CourseCameraRestTest : public testsupport::EngineTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The size is set before the template is instantiated, so the camera is created for the
        // screen under test.
        engine::Screen::SetResolution(GetParam().first, GetParam().second);
        engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        engine::GameObject* made = engine::Instantiate(std::string_view("Flight/CourseCamera"));
        ASSERT_NE(made, nullptr);
        controller = made->GetComponent<CameraController>();
        ASSERT_NE(controller, nullptr);
        controller->isFlyingZoomingAvailable = false;
    }

    // The world height shown where the data puts the ground line.
    float GroundLineHeight() const {
        // The data gives the line's height at zoom 1, so it is scaled to pixels here. The scale
        // leaves out defaultZoomMultiplier, though the zoom factor includes it, so the line keeps
        // its place on the screen when that multiplier changes.
        const float pixels =
            controller->groundHeight * GameManager::DefaultCameraZoom() / GameManager::GameMultiplier();
        return CameraController::ScreenToWorldPoint({0.0f, pixels, 0.0f}).y;
    }

    float ViewHeight() const { return CameraController::ScreenSizeInWorld().y; }

    CameraController* controller = nullptr;
    // Where the bear holds the penguin before the kick.
    engine::Vector3 penguin{-360.0f, 100.0f, 0.0f};
};

TEST_P(CourseCameraRestTest, TheFirstRunShowsTheGroundWhereEveryLaterRunDoes) {
    controller->UpdateCameraController(1.0f / 60.0f, penguin, {});
    // World height 0 is the ground, so the result is also the error of the view in world units,
    // with half a unit allowed.
    EXPECT_NEAR(GroundLineHeight(), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(controller->ZoomFactor(), GameManager::DefaultCameraZoom() / GameManager::GameMultiplier() *
                                                  controller->defaultZoomMultiplier);
    const float firstY = controller->transform()->position().y;
    // Runs the path of a later run: reset, then one update. Both runs must end at the same height,
    // so neither may depend on what the other left behind.
    controller->ResetCameraSettings();
    controller->UpdateCameraController(1.0f / 60.0f, penguin, {});
    EXPECT_NEAR(controller->transform()->position().y, firstY, 0.5f);
    EXPECT_NEAR(GroundLineHeight(), 0.0f, 0.5f);
}

TEST_P(CourseCameraRestTest, TheRestingViewIsCloseEnoughForTheCharactersAndTheFlightZoomReachesHighArcs) {
    controller->UpdateCameraController(1.0f / 60.0f, penguin, {});
    // The bear (about 230 units tall) stands at least an eighth of the screen's height.
    EXPECT_LE(ViewHeight(), 1920.0f);
    // The height zoom's floor holds an arc's top of 1,500 units under the penguin's upper bound;
    // higher arcs may leave the screen (the sky-diver's timer counts them).
    const CameraControllerSettings& flight = controller->rumblehornCameraControllerSettings;
    // The zoom is put straight at its floor, as the limit per frame would take many updates to get
    // there. The update after it lets the camera settle its position for the new zoom before the
    // view is measured.
    controller->SetZoomFactor(flight.minZoomValue);
    controller->UpdateCameraController(1.0f / 60.0f, penguin, {});
    const float top =
        CameraController::ScreenToWorldPoint(
            {0.0f, flight.flyingCharacterRelativeTopPosition * static_cast<float>(engine::Screen::height()), 0.0f})
            .y;
    EXPECT_GE(top, 1500.0f);
}

// The first two sizes share the 16:9 shape at different heights; the last two share the height but
// differ in shape, 16:9 against 4:3. A mistake in either the scale or the width therefore shows by
// itself.
INSTANTIATE_TEST_SUITE_P(Screens, CourseCameraRestTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(1920, 1080),
                                           std::make_pair(1440, 1080)));

}  // namespace
