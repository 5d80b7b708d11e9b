/*
 * Lays out a banner strip from the banner settings and switches the publisher's banner on and off.
 * Show first computes size, anchor and shift through GetBannerSettings, applies them to the
 * rectangle if there is one, and then consults a stored show count before it touches the
 * publisher's banner. The three static helpers are arithmetic on the settings, apart from the
 * notch shift, which also reads the current device orientation.
 */
#include "monetization/ads/BannerView.h"

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/ComponentRegistry.h"
#include "publisher/ad/QuelbyADBannerLogic.h"
#include "publisher/utils/QYDebug.h"

namespace Modules::Advertising {

ENGINE_REGISTER_COMPONENT(BannerView);

using Position = CustomBannerSettings::BannerPosition;
using SizeType = CustomBannerSettings::BannerSizeType;

void BannerView::Show(const CustomBannerSettings& bannerSettings, const std::string& placementName) {
    const BannerViewSettings settings = GetBannerSettings(bannerSettings);
    if (engine::UI::RectTransform* rect = viewRect.get()) {
        // Both anchors take the same point, so the strip keeps a fixed size instead of stretching
        // with its parent. Equal offsets then collapse the rectangle to a point, which is why the
        // two size calls must come after them.
        rect->anchorMin = settings.anchor;
        rect->anchorMax = settings.anchor;
        rect->SetOffsetMin(settings.positionShift);
        rect->SetOffsetMax(settings.positionShift);
        rect->SetSizeWithCurrentAnchors(engine::UI::RectAxis::Horizontal, settings.size.x);
        rect->SetSizeWithCurrentAnchors(engine::UI::RectAxis::Vertical, settings.size.y);
    }
    if (engine::UI::Text* text = viewText.get()) text->SetText("BANNER: " + placementName);

    const int shown = engine::PlayerPrefs::GetInt(BannerCountKey, 0);
    // The stored count runs from 0 to 4. Shows that read 0, 1, 2 or 3 raise it by one and stop
    // here; the fifth reads 4, leaves it unchanged and goes on to the publisher's banner.
    if (shown < CountedBannerShows) {
        engine::PlayerPrefs::SetInt(BannerCountKey, shown + 1);
        return;
    }
    QuelbyADBannerLogic* banner = QuelbyADBannerLogic::Instance();
    banner->SetBannerLocation(QYBannerLocationEnum::MiddleDown);
    banner->SetAdEnable(true);
    QYDebug::LogT("QY-----开启Banner");
}

// Does not look at the show count, so the switch-off also runs after a show that was merely
// counted.
void BannerView::Hide() {
    QuelbyADBannerLogic::Instance()->SetAdEnable(false);
    QYDebug::LogT("QY-----关闭Banner");
}

// The shift moves the strip's centre inwards by half its size, which relies on a centred pivot.
// Example: 320x50 at 320 dpi has multiplier 2 and becomes 640x100; at Bottom with a home area of
// 30 the shift is 0 across and 50 + 30 = 80 up from the bottom edge.
BannerView::BannerViewSettings BannerView::GetBannerSettings(const CustomBannerSettings& bannerSettings) {
    engine::Vector2 size;
    switch (bannerSettings.SizeType()) {
        case SizeType::BannerType_320x50:
            size = {320, 50};
            break;
        case SizeType::BannerType_300x250:
            size = {300, 250};
            break;
        case SizeType::BannerType_728x90:
            size = {728, 90};
            break;
        case SizeType::BannerType_160x600:
            size = {160, 600};
            break;
        case SizeType::BannerType_Custom:
            size = bannerSettings.CustomBannerSize();
            break;
    }
    // Scaling must come before the shifts are worked out, because they are halves of the scaled
    // size.
    const float multiplier = static_cast<float>(GetBannerSizeMultiplier(bannerSettings.CurrentDeviceDPI()));
    size = size * multiplier;
    const float w = size.x;
    const float h = size.y;
    const float home = bannerSettings.HomeButtonAreaSize();

    BannerViewSettings result{size, {0, 0}, {0, 0}};
    switch (bannerSettings.Position()) {
        case Position::Top:
            result.anchor = {0.5f, 1};
            result.positionShift = {0, -h / 2};
            break;
        case Position::Bottom:
            result.anchor = {0.5f, 0};
            result.positionShift = {0, h / 2 + home};
            break;
        case Position::TopLeft:
            result.anchor = {0, 1};
            result.positionShift = {w / 2, -h / 2};
            break;
        case Position::TopRight:
            result.anchor = {1, 1};
            result.positionShift = {-w / 2, -h / 2};
            break;
        case Position::BottomLeft:
            result.anchor = {0, 0};
            result.positionShift = {w / 2, h / 2 + home};
            break;
        case Position::BottomRight:
            result.anchor = {1, 0};
            result.positionShift = {-w / 2, h / 2 + home};
            break;
    }
    // The notch shift is added on top of the edge shift and is not multiplied by the dpi factor.
    result.positionShift = result.positionShift + GetNotchAreaSizeShift(bannerSettings);
    return result;
}

// Takes 160 dpi as scale 1 and rounds to a whole factor: 320 gives 2, and 420 gives 2.625, rounded
// to 3.
int BannerView::GetBannerSizeMultiplier(int dpi) { return engine::Mathf::RoundToInt(static_cast<float>(dpi) / 160.0f); }

// Each handled orientation moves just the positions along one edge. With a notch of 40 in
// Portrait, a Top banner moves down by 40 while a Bottom one stays. Other orientations, such as
// lying flat, give no shift.
engine::Vector2 BannerView::GetNotchAreaSizeShift(const CustomBannerSettings& bannerSettings) {
    const float notch = bannerSettings.NotchAreaSize();
    const Position p = bannerSettings.Position();
    const bool top = p == Position::Top || p == Position::TopLeft || p == Position::TopRight;
    const bool bottom = p == Position::Bottom || p == Position::BottomLeft || p == Position::BottomRight;
    const bool right = p == Position::TopRight || p == Position::BottomRight;
    const bool left = p == Position::TopLeft || p == Position::BottomLeft;
    switch (engine::Input::deviceOrientation()) {
        case engine::DeviceOrientation::Portrait:
            if (top) return {0, -notch};
            break;
        case engine::DeviceOrientation::PortraitUpsideDown:
            if (bottom) return {0, notch};
            break;
        case engine::DeviceOrientation::LandscapeLeft:
            if (right) return {-notch, 0};
            break;
        case engine::DeviceOrientation::LandscapeRight:
            if (left) return {notch, 0};
            break;
        default:
            break;
    }
    return {0, 0};
}

}  // namespace Modules::Advertising
