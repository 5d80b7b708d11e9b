/*
 * Checks the placeholder adverts drawn in the editor: where a banner strip lands for a given size,
 * density, position and device orientation, and how the canvas holding the views is created, shown
 * and closed. The layout test calls the calculation in BannerView directly, while the others fetch
 * the canvas through its template's Instance, which builds it on first use. Screen resolution and
 * orientation are global state, so tests that depend on them set them before they ask for a layout
 * or a canvas. The last test looks at rendered pixels, since object flags alone would not prove
 * that the panel covers the screen.
 */
#include <gtest/gtest.h>

#include "monetization/ads/AdvertisingEditorCanvas.h"
#include "monetization/ads/AdvertisingEditorSettings.h"
#include "monetization/ads/BannerView.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace Modules::Advertising;
using engine::DeviceOrientation;
using engine::Vector2;
using Position = CustomBannerSettings::BannerPosition;
using SizeType = CustomBannerSettings::BannerSizeType;
using Dpi = CustomBannerSettings::DeviceDPI;

namespace {

class AdvertisingEditorCanvasTest : public testsupport::EngineTest {};

// The fixed insets 63 and 44 return in the expected shifts below: 63 on the edge where the
// orientation puts the notch, 44 at the bottom.
CustomBannerSettings Banner(SizeType size, Position position, Dpi dpi, int customDpi = 0, Vector2 custom = {0, 0}) {
    return CustomBannerSettings(size, position, custom, true, 63, true, 44, dpi, customDpi);
}

TEST_F(AdvertisingEditorCanvasTest, BannerLayoutBySizeDensityPositionAndOrientation) {
    // The anchor is a fraction of the screen with (0, 0) at the bottom left, and the shift leads
    // from there to the centre of the strip. That is why half of the strip's size is part of the
    // shifts: a 150 high strip at the bottom gets 75 + 44 = 119.
    struct Case {
        const char* name;
        CustomBannerSettings settings;
        DeviceOrientation orientation;
        Vector2 size, anchor, shift;
    };
    // Sizes are the nominal banner size times a whole number that depends on density: 320x50
    // becomes 960x150 at three times, 300x250 becomes 1200x1000 at four. The notch inset moves
    // with the device: top in portrait, right in landscape left, left in landscape right, and
    // bottom when upside down, where it adds to the 44. An unknown size gives an empty strip that
    // is still shifted by 63, and an unknown position leaves anchor and shift at zero but keeps
    // the size.
    const Case cases[] = {
        {"default bottom, portrait: no notch",
         AdvertisingEditorSettings().customBannerSettings,
         DeviceOrientation::Portrait,
         {960, 150},
         {0.5f, 0},
         {0, 119}},
        {"custom size at 160",
         Banner(SizeType::BannerType_Custom, Position::Bottom, Dpi::Custom, 160, {100, 40}),
         DeviceOrientation::Portrait,
         {100, 40},
         {0.5f, 0},
         {0, 64}},
        {"custom density 0 uses 463",
         Banner(SizeType::BannerType_320x50, Position::Top, Dpi::Custom),
         DeviceOrientation::LandscapeLeft,
         {960, 150},
         {0.5f, 1},
         {0, -75}},
        {"top in portrait moves below the notch",
         Banner(SizeType::BannerType_728x90, Position::Top, Dpi::Iphone5),
         DeviceOrientation::Portrait,
         {1456, 180},
         {0.5f, 1},
         {0, -90 - 63}},
        {"top right in landscape left",
         Banner(SizeType::BannerType_300x250, Position::TopRight, Dpi::SamsungS8),
         DeviceOrientation::LandscapeLeft,
         {1200, 1000},
         {1, 1},
         {-600 - 63, -500}},
        {"bottom left in landscape right",
         Banner(SizeType::BannerType_160x600, Position::BottomLeft, Dpi::IphoneXr),
         DeviceOrientation::LandscapeRight,
         {320, 1200},
         {0, 0},
         {160 + 63, 600 + 44}},
        {"bottom right upside down",
         Banner(SizeType::BannerType_320x50, Position::BottomRight, Dpi::XiaomiRN5),
         DeviceOrientation::PortraitUpsideDown,
         {960, 150},
         {1, 0},
         {-480, 75 + 44 + 63}},
        {"face up: no notch",
         Banner(SizeType::BannerType_320x50, Position::Top, Dpi::IphoneX),
         DeviceOrientation::FaceUp,
         {960, 150},
         {0.5f, 1},
         {0, -75}},
        {"unknown size type",
         Banner(static_cast<SizeType>(9), Position::TopLeft, Dpi::IphoneX),
         DeviceOrientation::Portrait,
         {0, 0},
         {0, 1},
         {0, -63}},
        {"unknown position",
         Banner(SizeType::BannerType_320x50, static_cast<Position>(9), Dpi::IphoneX),
         DeviceOrientation::Portrait,
         {960, 150},
         {0, 0},
         {0, 0}},
    };
    for (const Case& c : cases) {
        // The orientation is not an argument of the calculation, so it has to be set before the
        // call.
        engine::Input::SetDeviceOrientation(c.orientation);
        const BannerView::BannerViewSettings got = BannerView::GetBannerSettings(c.settings);
        EXPECT_EQ(got.size, c.size) << c.name;
        EXPECT_EQ(got.anchor, c.anchor) << c.name;
        EXPECT_EQ(got.positionShift, c.shift) << c.name;
    }
    // The multiplier is a whole number: 463 gives 3, as in the row with custom density 0, and 100
    // gives 1, so a low density does not shrink the strip.
    EXPECT_EQ(BannerView::GetBannerSizeMultiplier(463), 3);
    EXPECT_EQ(BannerView::GetBannerSizeMultiplier(100), 1);
}

TEST_F(AdvertisingEditorCanvasTest, TheCanvasIsMadeOnceWithItsEventSystemAndScreenSizedScaler) {
    // Set before the canvas exists, because its scaler is expected to take the screen size as
    // reference resolution.
    engine::Screen::SetResolution(1080, 1920);
    engine::Input::SetDeviceOrientation(DeviceOrientation::Portrait);
    // Without this precondition, the event system found further down could have come from
    // somewhere other than the canvas.
    ASSERT_EQ(engine::UI::EventSystem::current(), nullptr);
    AdvertisingEditorCanvas* canvas = AdvertisingEditorCanvas::Template().Instance();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(AdvertisingEditorCanvas::Template().Instance(), canvas);
    EXPECT_NE(engine::UI::EventSystem::current(), nullptr);
    EXPECT_EQ(canvas->canvasScaler->referenceResolution, (Vector2{1080, 1920}));
    EXPECT_FALSE(canvas->fullScreenAdView->activeSelf());
    EXPECT_FALSE(canvas->bannerView->gameObject()->activeSelf());

    // The strip is laid out in screen pixels even though its object stays hidden.
    canvas->ShowBanner("Level", AdvertisingEditorSettings().customBannerSettings, nullptr);
    // The 960 wide strip is centred on 1080, which leaves (1080 - 960) / 2 = 60 on the left, and
    // its lower edge sits on the bottom inset of 44.
    EXPECT_EQ(canvas->bannerView->viewRect->screenRect(), (engine::Rect{60, 44, 960, 150}));
    EXPECT_EQ(canvas->bannerView->viewText->text(), "BANNER: Level");

    // The id is kept instead of comparing pointers, since a new canvas may be allocated at the
    // address of the old one.
    const auto firstId = canvas->GetInstanceID();
    engine::Object::Destroy(canvas->gameObject());
    // Destroy takes effect at the end of a frame, so a frame has to pass before the template is
    // asked for a replacement.
    engine->RunFrames(1);
    AdvertisingEditorCanvas* again = AdvertisingEditorCanvas::Template().Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), firstId);
}

TEST_F(AdvertisingEditorCanvasTest, HidingAnUnknownKindOnlyLogs) {
    AdvertisingEditorCanvas* canvas = AdvertisingEditorCanvas::Template().Instance();
    int hidden = 0;
    AdvertisingEditorCanvas::OnEditorAdHide() += [&](AdModule, AdActionResultType) { ++hidden; };
    canvas->HideAdView(AdModule::None, AdActionResultType::Success);
    // Hides are reported on a later frame, so the count proves something only after frames have
    // run.
    engine->RunFrames(2);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Try to hide advertising with unknown type!"));
}

TEST_F(AdvertisingEditorCanvasTest, TheRewardedVideoPanelCoversTheScreenUntilItIsClosed) {
    engine::Screen::SetResolution(1280, 720);
    AdvertisingEditorCanvas* canvas = AdvertisingEditorCanvas::Template().Instance();
    const AdvertisingEditorSettings settings;
    // The panel is opened by the canvas itself, with no service or module involved, so no ad
    // events are needed here.
    canvas->ShowRewardedVideo("Video", settings.videoSettings, settings.rewardedVideoModuleSettings, nullptr);
    engine->RunFrames(1);

    engine::Image shown = testsupport::RenderCapture::CaptureToPng(dataDir() + "/panel.png");
    ASSERT_FALSE(shown.empty());
    const engine::Color32 panel = shown.GetPixel(200, 600);  // away from the labels
    // Bounds instead of exact colours: the panel is nearly black with more blue than red, and the
    // button further down is clearly red.
    EXPECT_LT(panel.r, 40);
    EXPECT_GT(panel.b, panel.r);
    const engine::Rect close =
        canvas->closeButton->gameObject()->GetComponent<engine::UI::RectTransform>()->screenRect();
    // The rectangle counts upwards from the bottom of the screen and the image counts down from
    // the top, hence 720 - y. The five pixels step inside the button's lower left corner, away
    // from its edge.
    const engine::Color32 button = shown.GetPixel(static_cast<int>(close.x + 5), static_cast<int>(720 - close.y - 5));
    EXPECT_GT(button.r, 180);
    EXPECT_LT(button.g, 100);

    // Calls the click handler directly; the path from a real tap to this handler is covered by the
    // tests of the editor service.
    canvas->CloseButton_OnClick();
    engine->RunFrames(1);
    engine::Image closed = testsupport::RenderCapture::Capture();
    // The same pixel is compared with the panel's colour, so the check is that the panel is gone,
    // whatever the scene shows behind it.
    EXPECT_NE(closed.GetPixel(200, 600), panel);
}

}  // namespace
