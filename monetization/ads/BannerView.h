#pragma once
#include <string>

#include "monetization/ads/CustomBannerSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Modules::Advertising {

// The test banner's strip on the editor canvas. Its object stays hidden: a
// show lays the strip out and switches the publisher's banner on (after the
// first four shows of an installation), a hide switches it off.
class BannerView : public engine::Component {
public:
    struct BannerViewSettings {
        engine::Vector2 size;
        engine::Vector2 anchor;
        engine::Vector2 positionShift;
    };

    static constexpr const char* bannerDescription = "BANNER: {0}";
    // Engine preference: banner shows counted before the publisher's banner is used.
    static constexpr const char* BannerCountKey = "QYBanner";
    static constexpr int CountedBannerShows = 4;

    void Show(const CustomBannerSettings& bannerSettings, const std::string& placementName);
    void Hide();

    static BannerViewSettings GetBannerSettings(const CustomBannerSettings& bannerSettings);
    static int GetBannerSizeMultiplier(int dpi);
    static engine::Vector2 GetNotchAreaSizeShift(const CustomBannerSettings& bannerSettings);

    engine::Ref<engine::UI::RectTransform> viewRect;
    engine::Ref<engine::UI::Text> viewText;

    template <class V>
    void Fields(V& v) {
        v("viewRect", viewRect);
        v("viewText", viewText);
    }
};

}  // namespace Modules::Advertising
