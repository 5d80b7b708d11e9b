/*
 * Checks the chain from screen resolution to GUI measures. ScreenDimensions turns the resolution
 * into a GUI size, SizeHelper divides that by the base size to get its factors, and the setters
 * apply the factors to colliders, positions and scales. The orientation manager closes the circle
 * by swapping the base size when the rotation type changes. All of this is global state, and the
 * factors are cached on first use, so a test must set the resolution before anything reads a
 * factor.
 */
#include <cmath>
#include <vector>

#include "guikit/screen/GUIOrientationManager.h"
#include "guikit/screen/ScreenDimensions.h"
#include "guikit/screen/SizeHelper.h"
#include "guikit/screen/SizeHelperSettings.h"
#include "guikit/screen/SizeSetter.h"
#include "platform/camera/Screen.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/sprites/SpriteKit.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ScreenMeasuresTest : public testsupport::EngineTest {};

TEST_F(ScreenMeasuresTest, GuiSizeFollowsTheScreen) {
    // The longer side becomes 2272 in retina mode and 1136 otherwise, and the other side follows
    // the aspect ratio. The tall case multiplies before truncating: 2272 * 1.1 = 2499.2 gives
    // 2499, raised to 2500, and 1080 * 2272 / 2340 * 1.1 = 1153.5 gives 1153, raised to 1154.
    // Portrait gives the same numbers swapped.
    const struct {
        int w, h;
        bool retina;
        int width, height;
        bool tall;
    } cases[] = {
        {1920, 1080, true, 2272, 1278, false},  // 1277.99 truncates to 1277, raised to even
        {1920, 1080, false, 1136, 640, false},  // 639 raised to 640
        {2340, 1080, true, 2500, 1154, true},   // tall: times 1.1
        {1080, 2340, true, 1154, 2500, true},  {2272, 1280, true, 2272, 1280, false},
    };
    for (const auto& c : cases) {
        Screen::SetResolution(c.w, c.h);
        // The size depends on both settings, so retina is set for each case before anything is
        // read.
        SpriteKit::SetRetina(c.retina);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(ScreenDimensions::Width(), c.width);
        EXPECT_EQ(ScreenDimensions::Height(), c.height);
        EXPECT_EQ(ScreenDimensions::IsAndroidDeviceTall(), c.tall);
    }
}

TEST_F(ScreenMeasuresTest, FitFactorsAreComputedOnceFromTheBaseSize) {
    Screen::SetResolution(1920, 1080);  // GUI 2272 x 1278
    // The base size is 640 x 1136 here, so the factors are 2272 / 640 = 3.55 and 1278 / 1136 =
    // 1.125. Factor is height over width, about 0.317.
    EXPECT_NEAR(SizeHelper::WidthFactor(), 3.55f, 1e-5f);
    EXPECT_NEAR(SizeHelper::HeightFactor(), 1.125f, 1e-5f);
    EXPECT_NEAR(SizeHelper::Factor(), 1.125f / 3.55f, 1e-5f);
    EXPECT_FLOAT_EQ(SizeHelper::MinFactor(), SizeHelper::HeightFactor());
    EXPECT_FLOAT_EQ(SizeHelper::MaxFactor(), SizeHelper::WidthFactor());
    // Both inputs change after the first read. If the factor were computed again, it would no
    // longer be 3.55.
    Screen::SetResolution(1000, 1000);
    SizeHelperSettings::Instance().baseWidth = 100;
    EXPECT_NEAR(SizeHelper::WidthFactor(), 3.55f, 1e-5f);  // cached for the run
}

TEST_F(ScreenMeasuresTest, VectorsScaleByTheChosenFactor) {
    Screen::SetResolution(1920, 1080);  // width factor 3.55, height factor 1.125
    const float w = 3.55f, h = 1.125f;
    // Types named after one factor use it for both x and y, while the Only types leave the other
    // axis at 10. MirrorTwoFactor crosses the axes: x gets the height factor, 11.25, and y the
    // width factor, 35.5.
    const struct {
        SizeFactor type;
        Vector3 expected;
    } cases[] = {
        {SizeFactor::One, {10, 10, 5}},
        {SizeFactor::MaxFactor, {10 * w, 10 * w, 5}},
        {SizeFactor::MinFactor, {10 * h, 10 * h, 5}},
        {SizeFactor::TwoFactor, {10 * w, 10 * h, 5}},
        {SizeFactor::HeightFactor, {10 * h, 10 * h, 5}},
        {SizeFactor::WidthFactor, {10 * w, 10 * w, 5}},
        {SizeFactor::MirrorTwoFactor, {10 * h, 10 * w, 5}},
        {SizeFactor::OnlyWidhtFactor, {10 * w, 10, 5}},
        {SizeFactor::OnlyHeightFactor, {10, 10 * h, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        const Vector3 v = SizeHelper::RecalculateByFactor({10, 10, 5}, c.type);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        // Depth is not a screen measure, so z passes through under every type.
        EXPECT_EQ(v.z, 5.0f);
    }
    EXPECT_NEAR(SizeHelper::RecalculateValue(10, SizeFactor::MaxFactor), 35.5f, 1e-4f);
    // A single number has no axes to spread two factors over, so it comes back unchanged.
    EXPECT_EQ(SizeHelper::RecalculateValue(10, SizeFactor::TwoFactor), 10.0f);

    // A fit replaces the value with the GUI size instead of scaling it. The last argument asks for
    // half of it: 2272 / 2 = 1136 and 1278 / 2 = 639.
    const Vector3 full = SizeHelper::RecalculateByFit({1, 2, 3}, Fit::Full, true);
    EXPECT_EQ(full.x, 1136.0f);
    EXPECT_EQ(full.y, 639.0f);
    EXPECT_EQ(SizeHelper::RecalculateByFit({1, 2, 3}, Fit::Height, false).y, 1278.0f);
    // The axis that is not fitted keeps its input.
    EXPECT_EQ(SizeHelper::RecalculateByFit({1, 2, 3}, Fit::Height, false).x, 1.0f);
}

TEST_F(ScreenMeasuresTest, RoundFloatRoundsHalfAwayFromZero) {
    // The two halves, -2.5 and 2.5, move away from zero to -3 and 3. Rounding half up would give
    // -2 for the first, and rounding half to even would give 2 for the second.
    const struct {
        float value;
        RoundFloatEnum pref;
        float expected;
    } cases[] = {
        {2.345f, RoundFloatEnum::RoundTo2DiginAfterPoint, 2.35f},
        {-2.5f, RoundFloatEnum::RoundToInteger, -3.0f},
        {2.5f, RoundFloatEnum::RoundToInteger, 3.0f},
        {-0.04f, RoundFloatEnum::RoundTo1DiginAfterPoint, 0.0f},
        {1.23456f, RoundFloatEnum::RoundTo4DiginAfterPoint, 1.2346f},
        {7.77f, RoundFloatEnum::DontRoundFloat, 7.77f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(SizeHelper::RoundFloat(c.value, c.pref), c.expected, 1e-6f) << c.value;
    }
}

TEST_F(ScreenMeasuresTest, SettersApplyOnceAndMayRemoveThemselves) {
    Screen::SetResolution(1920, 1080);
    GameObject* go = GameObject::Create("Button");
    // The setter does its work when it becomes active, so the collider and all preferences are put
    // in place first.
    go->SetActive(false);
    go->transform()->SetLocalPosition({10, 20, 7});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {10, 10, 1};
    box->center = {1, 1, 0};
    auto* setter = go->AddComponent<ColliderSetter>();
    setter->colliderFactorType = SizeFactor::TwoFactor;
    setter->colliderFitType = Fit::Width;
    setter->positionFactorType = SizeFactor::HeightFactor;
    setter->roundFloatPreference = RoundFloatEnum::RoundToInteger;
    setter->destroyAfterInit = true;
    go->SetActive(true);

    // The factors alone would give 10 * 3.55 = 35.5; the fit comes after them and overrides x
    // only. Rounding is last.
    EXPECT_EQ(box->size.x, 2272.0f);  // fit to the full width, not halved
    EXPECT_EQ(box->size.y, 11.0f);    // 11.25
    EXPECT_EQ(box->center.x, 4.0f);   // 3.55
    EXPECT_EQ(box->center.y, 1.0f);   // 1.125
    // The height factor applies to both axes: 10 * 1.125 = 11.25 rounds to 11.
    EXPECT_EQ(go->transform()->localPosition().x, 11.0f);
    EXPECT_EQ(go->transform()->localPosition().y, 23.0f);  // 22.5 away from zero
    EXPECT_EQ(go->transform()->localPosition().z, 7.0f);
    // A second pass would scale the result again: 11 * 1.125 = 12.375, rounded to 12.
    setter->Init();  // applied already
    EXPECT_EQ(go->transform()->localPosition().x, 11.0f);
    // The removal is checked after a frame, and the setter pointer must not be used from here on.
    engine->RunFrames(1);
    EXPECT_EQ(go->GetComponent<ColliderSetter>(), nullptr);

    // The object is active already, so the setter applies its defaults as soon as it is added.
    auto* scale = GameObject::Create("Scaled")->AddComponent<ScaleSetter>();  // MinFactor by default
    EXPECT_FLOAT_EQ(scale->transform()->localScale().x, 1.125f);
}

// The stand-in device's orientation as the manager sees it frame by frame.
TEST_F(ScreenMeasuresTest, OrientationSequenceSwapsTheBaseSize) {
    // Only portrait and landscape left are permitted; the steps below rely on the other two being
    // refused.
    Screen::SetAutorotateToPortrait(true);
    Screen::SetAutorotateToPortraitUpsideDown(false);
    Screen::SetAutorotateToLandscapeLeft(true);
    Screen::SetAutorotateToLandscapeRight(false);
    std::vector<GUILayouterRotationType> events;
    engine::Action<GUILayouterRotationType> record = [&](GUILayouterRotationType r) { events.push_back(r); };
    // Subscribed before the manager exists, so that the event from its first check is recorded
    // too.
    GUIOrientationManager::OnDeviceOrientationChanged().Add(record);

    Input::SetDeviceOrientation(DeviceOrientation::LandscapeLeft);
    GameObject::Create("Orientation")->AddComponent<GUIOrientationManager>();  // first check at creation
    const struct {
        DeviceOrientation device;
        GUILayouterRotationType current;
        // Base width goes with the rotation type: 640 in portrait and 1136 in landscape.
        int baseWidth;
    } steps[] = {
        {DeviceOrientation::LandscapeLeft, GUILayouterRotationType::Landscape, 1136},
        {DeviceOrientation::FaceUp, GUILayouterRotationType::Landscape, 1136},  // keeps the last one
        {DeviceOrientation::Portrait, GUILayouterRotationType::Portrait, 640},
        {DeviceOrientation::LandscapeRight, GUILayouterRotationType::Portrait, 640},  // not permitted
        {DeviceOrientation::PortraitUpsideDown, GUILayouterRotationType::Portrait, 640},
        {DeviceOrientation::LandscapeLeft, GUILayouterRotationType::Landscape, 1136},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(ToString(s.device));
        Input::SetDeviceOrientation(s.device);
        engine->RunFrames(1);
        EXPECT_EQ(GUIOrientationManager::CurrentRotationType(), s.current);
        EXPECT_EQ(SizeHelperSettings::Instance().baseWidth, s.baseWidth);
    }
    using R = GUILayouterRotationType;
    // Seven checks give three events. The first comes from creation; the repeated landscape, the
    // face up position and the two refused orientations raise none.
    EXPECT_EQ(events, (std::vector<R>{R::Landscape, R::Portrait, R::Landscape}));
}

TEST_F(ScreenMeasuresTest, WithoutAutoRotationTheScreenOrientationCounts) {
    // With every automatic rotation off, the manager goes by the screen's orientation and not by
    // the device's.
    Screen::SetAutorotateToPortrait(false);
    Screen::SetAutorotateToPortraitUpsideDown(false);
    Screen::SetAutorotateToLandscapeLeft(false);
    Screen::SetAutorotateToLandscapeRight(false);
    Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);
    GameObject::Create("Orientation")->AddComponent<GUIOrientationManager>();
    EXPECT_EQ(GUIOrientationManager::CurrentRotationType(), GUILayouterRotationType::Portrait);
    // Accepted although its rotation flag is off, because the flags filter device orientations
    // only.
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    engine->RunFrames(1);
    EXPECT_EQ(GUIOrientationManager::CurrentRotationType(), GUILayouterRotationType::Landscape);
    // Landscape swaps the base size to 1136 x 640.
    EXPECT_EQ(SizeHelperSettings::Instance().baseHeight, 640);
}

}  // namespace
