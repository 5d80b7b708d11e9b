#pragma once
#include <string>

#include "monetization/ads/AdvertisingEditorModuleImplementor.h"
#include "monetization/ads/InterstitialModuleImplementor.h"

namespace Modules::Advertising {

// The editor service's interstitial: from the third request of an
// installation on, every second request starts the publisher's
// interstitial; the test view on the canvas closes at once with Skip.
class AdvertisingEditorInterstitialModuleImplementor
    : public AdvertisingEditorModuleImplementor<InterstitialModuleImplementor> {
public:
    // Engine preferences: requests counted before the publisher's
    // interstitial is tried, and the alternation index after that.
    static constexpr const char* RequestCountKey = "QYCPAD";
    static constexpr const char* WaitIndexKey = "QY_WaitIndex";
    static constexpr int CountedRequests = 2;
    static constexpr int LastWaitIndex = 100;

    using AdvertisingEditorModuleImplementor::AdvertisingEditorModuleImplementor;

    bool IsInterstitialAvailable() const override { return IsAvailable(); }
    void SetIsInterstitialAvailable(bool value) { SetIsAvailable(value); }
    void ShowInterstitial(const std::string& placementName) override;

    // The publisher's completion; only traced.
    void InterstitialCloseCallBack(bool complete, const std::string& positionId);

protected:
    const AdModuleSettings& ModuleSettings() const override {
        return advertisingEditorSettings->interstitialModuleSettings;
    }

private:
    void RunPublisherGate();
};

}  // namespace Modules::Advertising
