#pragma once
#include <string>
#include <utility>
#include <vector>

#include "framework/ScriptableSingleton.h"
#include "monetization/ads/AdModuleSettings.h"
#include "monetization/ads/CustomBannerSettings.h"
#include "monetization/ads/VideoSettings.h"

namespace Modules::Advertising {

// The editor ad service's settings asset
// (resources/AdvertisingEditorSettings.json).
class AdvertisingEditorSettings : public ScriptableSingleton<AdvertisingEditorSettings> {
public:
    AdvertisingEditorSettings();

    const CustomBannerSettings& EditorBannerSettings() const { return customBannerSettings; }
    const VideoSettings& EditorVideoSettings() const { return videoSettings; }
    const InterstitialSettings& EditorInterstitialModuleSettings() const { return interstitialModuleSettings; }
    const RewardedVideoSettings& EditorRewardedVideoModuleSettings() const { return rewardedVideoModuleSettings; }

    // The kinds of the singleton's module settings (in declaration order)
    // that share a bit with supportedModules.
    std::vector<::AdModule> SupportedModules();

    // The ad kinds as flags, by their number (7: all three).
    int supportedModules = 7;
    CustomBannerSettings customBannerSettings;
    VideoSettings videoSettings;
    InterstitialSettings interstitialModuleSettings;
    RewardedVideoSettings rewardedVideoModuleSettings;

    template <class V>
    void Fields(V& v) {
        v("supportedModules", supportedModules);
        v("customBannerSettings", customBannerSettings);
        v("videoSettings", videoSettings);
        v("interstitialModuleSettings", interstitialModuleSettings);
        v("rewardedVideoModuleSettings", rewardedVideoModuleSettings);
    }

private:
    // Field name -> the singleton's module settings, filled on first use.
    std::vector<std::pair<std::string, const AdModuleSettings*>> modules;
};

}  // namespace Modules::Advertising
