#pragma once
#include "monetization/ads/AdvertisingEditorModuleImplementor.h"
#include "monetization/ads/RewardedVideoModuleImplementor.h"

namespace Modules::Advertising {

// The editor service's rewarded video: the full-screen test panel with its
// countdown, closed by the player.
class AdvertisingEditorRewardedVideoModuleImplementor
    : public AdvertisingEditorModuleImplementor<RewardedVideoModuleImplementor> {
public:
    using AdvertisingEditorModuleImplementor::AdvertisingEditorModuleImplementor;

    bool IsVideoAvailable() const override { return IsAvailable(); }
    void SetIsVideoAvailable(bool value) { SetIsAvailable(value); }
    void ShowVideo(const std::string& placementName) override;

protected:
    const AdModuleSettings& ModuleSettings() const override {
        return advertisingEditorSettings->rewardedVideoModuleSettings;
    }
};

}  // namespace Modules::Advertising
