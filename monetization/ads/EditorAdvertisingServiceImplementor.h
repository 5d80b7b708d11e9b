#pragma once
#include <memory>
#include <string>
#include <vector>

#include "monetization/ads/AdvertisingEditorSettings.h"
#include "monetization/ads/IAdvertisingService.h"

namespace Modules::Advertising {

// The game's one ad service, "editor": its implementors show test adverts
// on the editor canvas and drive the publisher's banner and interstitial.
// It starts on a worker thread; everything else runs on the main thread.
class EditorAdvertisingServiceImplementor : public IAdvertisingService {
public:
    // Throws engine::NotImplementedException for a kind without an editor
    // implementor.
    explicit EditorAdvertisingServiceImplementor(AdvertisingEditorSettings& settings);

    bool IsSupportedByCurrentPlatform() const override { return true; }
    std::string ServiceName() const override { return "editor"; }
    const std::vector<std::shared_ptr<IEventAds>>& SupportedAdsModules() const override { return supportedAdsModules; }

    engine::Event<General::ServicesInitialization::IInitializable*,
                  General::ServicesInitialization::InitializationStatus>&
    OnServiceInitialized() override {
        return onServiceInitialized;
    }
    bool IsAsyncInitializationEnabled() const override { return true; }
    void PreInitialize() override {}
    void SetUserConsent(bool) override {}
    // Reports Success, then starts each implementor's first load.
    void Initialize() override;

private:
    engine::Event<General::ServicesInitialization::IInitializable*,
                  General::ServicesInitialization::InitializationStatus>
        onServiceInitialized;
    AdvertisingEditorSettings* advertisingEditorSettings;
    std::vector<std::shared_ptr<IEventAds>> supportedAdsModules;
};

}  // namespace Modules::Advertising
