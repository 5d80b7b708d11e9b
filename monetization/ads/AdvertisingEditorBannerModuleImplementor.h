#pragma once
#include "monetization/ads/AdvertisingEditorModuleImplementor.h"
#include "monetization/ads/BannerModuleImplementor.h"

namespace Modules::Advertising {

// The editor service's banner: the test strip on the canvas, which drives
// the publisher's banner.
class AdvertisingEditorBannerModuleImplementor : public AdvertisingEditorModuleImplementor<BannerModuleImplementor> {
public:
    using AdvertisingEditorModuleImplementor::AdvertisingEditorModuleImplementor;

    bool IsBannerAvailable() const override { return IsAvailable(); }
    void SetIsBannerAvailable(bool value) { SetIsAvailable(value); }
    void ShowBanner(const std::string& placementName) override;
    void HideBanner() override;

protected:
    const AdModuleSettings& ModuleSettings() const override { return advertisingEditorSettings->customBannerSettings; }
};

}  // namespace Modules::Advertising
