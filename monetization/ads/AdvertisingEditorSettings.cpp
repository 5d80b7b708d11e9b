/*
 * Supplies the default editor banner, a 320x50 one at the bottom, and works out which ad kinds are
 * switched on.
 */
#include "monetization/ads/AdvertisingEditorSettings.h"

#include "platform/resources/SettingsRegistry.h"

namespace Modules::Advertising {

ENGINE_REGISTER_SETTINGS(AdvertisingEditorSettings);

AdvertisingEditorSettings::AdvertisingEditorSettings()
    : customBannerSettings(CustomBannerSettings::BannerSizeType::BannerType_320x50,
                           CustomBannerSettings::BannerPosition::Bottom, engine::Vector2{0.0f, 0.0f}, true, 63.0f, true,
                           44.0f, CustomBannerSettings::DeviceDPI::IphoneX, 0) {}

// The cached list points into the singleton, while the mask is read from the object the call is
// made on. The mask is tested anew on each call, so a changed supportedModules takes effect at
// once; a mask of 0 gives an empty list.
std::vector<::AdModule> AdvertisingEditorSettings::SupportedModules() {
    if (modules.empty()) {
        const AdvertisingEditorSettings& singleton = ScriptableSingleton<AdvertisingEditorSettings>::Instance();
        modules = {{"customBannerSettings", &singleton.customBannerSettings},
                   {"interstitialModuleSettings", &singleton.interstitialModuleSettings},
                   {"rewardedVideoModuleSettings", &singleton.rewardedVideoModuleSettings}};
    }
    std::vector<::AdModule> result;
    for (const auto& [name, settings] : modules) {
        if (static_cast<int>(settings->ModuleType()) & supportedModules) result.push_back(settings->ModuleType());
    }
    return result;
}

}  // namespace Modules::Advertising
