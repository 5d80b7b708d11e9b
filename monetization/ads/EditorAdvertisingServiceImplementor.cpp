/*
 * Builds one implementor for each ad kind listed in the settings and later starts those that can
 * be started. Construction only fills the list; loading waits for Initialize. The implementors get
 * a pointer back to this service and share the same settings object, so both must outlive them.
 */
#include "monetization/ads/EditorAdvertisingServiceImplementor.h"

#include "monetization/ads/AdvertisingEditorBannerModuleImplementor.h"
#include "monetization/ads/AdvertisingEditorInterstitialModuleImplementor.h"
#include "monetization/ads/AdvertisingEditorRewardedVideoModuleImplementor.h"
#include "platform/core/Exceptions.h"

namespace Modules::Advertising {

EditorAdvertisingServiceImplementor::EditorAdvertisingServiceImplementor(AdvertisingEditorSettings& settings)
    : advertisingEditorSettings(&settings) {
    // Implementors are stored in the order of the settings list, and Initialize starts them in
    // that same order.
    for (::AdModule module : settings.SupportedModules()) {
        switch (module) {
            case ::AdModule::RewardedVideo:
                supportedAdsModules.push_back(
                    std::make_shared<AdvertisingEditorRewardedVideoModuleImplementor>(this, settings));
                break;
            case ::AdModule::Banner:
                supportedAdsModules.push_back(
                    std::make_shared<AdvertisingEditorBannerModuleImplementor>(this, settings));
                break;
            case ::AdModule::Interstitial:
                supportedAdsModules.push_back(
                    std::make_shared<AdvertisingEditorInterstitialModuleImplementor>(this, settings));
                break;
            default:
                // Throwing here abandons the whole service, and the implementors already added are
                // destroyed with the list.
                throw engine::NotImplementedException("Module " + engine::EnumToString(module) +
                                                      " not implemented in MoPub");
        }
    }
}

void EditorAdvertisingServiceImplementor::Initialize() {
    onServiceInitialized.Invoke(this, General::ServicesInitialization::InitializationStatus::Success);
    for (const auto& module : supportedAdsModules) {
        // IEventAds does not include IAdsInitializer, so the cast asks the actual object. An
        // implementor without that interface is passed over.
        if (auto* initializer = dynamic_cast<IAdsInitializer*>(module.get())) initializer->Initialize();
    }
}

}  // namespace Modules::Advertising
