/*
 * Keeps the in-game advertising tuning in plain members and exposes it through the getters and
 * setters of the A/B test interface. Defaults are set where the members are declared, so a new
 * object is usable at once and each setter overrides one value without touching the others. Values
 * are stored as given, with no range check and no notification, so a reader sees a change only
 * when it calls the getter again.
 */
#pragma once
#include "monetization/IInGameAdvertisingAbTestData.h"

namespace Modules::Advertising {

// The built-in in-game tuning values; with no remote A/B service these are
// the ones in force.
class DefaultAdvertisingTestData final : public IInGameAdvertisingAbTestData {
public:
    // Returns the live map, so a caller can edit single entries in place and later readers will
    // see the edit.
    std::map<AdModule, float>& advertisingAvailabilityEventInfo() override { return availabilityEventInfo_; }
    // Replaces the whole table instead of merging. Passing only Banner with 7 drops the
    // RewardedVideo and Interstitial entries.
    void SetAdvertisingAvailabilityEventInfo(std::map<AdModule, float> value) override {
        availabilityEventInfo_ = std::move(value);
    }
    int minLevelForBannerShowing() const override { return minLevelForBannerShowing_; }
    void SetMinLevelForBannerShowing(int value) override { minLevelForBannerShowing_ = value; }
    int minLevelForInterstitialShowing() const override { return minLevelForInterstitialShowing_; }
    void SetMinLevelForInterstitialShowing(int value) override { minLevelForInterstitialShowing_ = value; }
    float delayBetweenInterstitials() const override { return delayBetweenInterstitials_; }
    void SetDelayBetweenInterstitials(float value) override { delayBetweenInterstitials_ = value; }
    bool isNeedShowInterstitialBeforeResult() const override { return beforeResult_; }
    void SetIsNeedShowInterstitialBeforeResult(bool value) override { beforeResult_ = value; }
    bool isNeedShowInterstitialAfterResult() const override { return afterResult_; }
    void SetIsNeedShowInterstitialAfterResult(bool value) override { afterResult_ = value; }
    bool isNeedShowInterstitialAfterBackground() const override { return afterBackground_; }
    void SetIsNeedShowInterstitialAfterBackground(bool value) override { afterBackground_ = value; }
    bool isNeedShowInactivityInterstitial() const override { return inactivity_; }
    void SetIsNeedShowInactivityInterstitial(bool value) override { inactivity_ = value; }
    float delayBetweenInactivityInterstitials() const override { return delayBetweenInactivityInterstitials_; }
    void SetDelayBetweenInactivityInterstitials(float value) override { delayBetweenInactivityInterstitials_ = value; }
    bool isNeedShowSettingsOpenInterstitials() const override { return settingsOpen_; }
    void SetIsNeedShowSettingsOpenInterstitials(bool value) override { settingsOpen_ = value; }
    bool isNeedShowSettingsCloseInterstitials() const override { return settingsClose_; }
    void SetIsNeedShowSettingsCloseInterstitials(bool value) override { settingsClose_ = value; }
    bool isNeedShowGalleryOpenInterstitials() const override { return galleryOpen_; }
    void SetIsNeedShowGalleryOpenInterstitials(bool value) override { galleryOpen_ = value; }
    bool isNeedShowGalleryCloseInterstitials() const override { return galleryClose_; }
    void SetIsNeedShowGalleryCloseInterstitials(bool value) override { galleryClose_ = value; }
    bool isNeedShowInGameRestartInterstitial() const override { return inGameRestart_; }
    void SetIsNeedShowInGameRestartInterstitial(bool value) override { inGameRestart_ = value; }
    bool isNeedShow9ChestInterstitial() const override { return nineChest_; }
    void SetIsNeedShow9ChestInterstitial(bool value) override { nineChest_ = value; }
    bool isNeedShowInterstitialAfterSegment() const override { return afterSegment_; }
    void SetIsNeedShowInterstitialAfterSegment(bool value) override { afterSegment_ = value; }

private:
    // A number for each of three ad kinds. Looking up another kind with the map's index operator
    // would insert it with 0, since the getter hands out a mutable map.
    std::map<AdModule, float> availabilityEventInfo_{
        {AdModule::RewardedVideo, 10.0f}, {AdModule::Interstitial, 15.0f}, {AdModule::Banner, 5.0f}};
    // Zero sets no lower bound for a player level that starts at 0 or above; the same goes for the
    // interstitial level below.
    int minLevelForBannerShowing_ = 0;
    int minLevelForInterstitialShowing_ = 0;
    // Separate from the inactivity delay further down: this one starts at 30 and that one at 60,
    // and setting one leaves the other alone.
    float delayBetweenInterstitials_ = 30.0f;
    // Of the interstitial switches, those for before a result, after background, inactivity, the
    // nine chests and after a segment start on. The remaining ones start off and need a setter
    // call.
    bool beforeResult_ = true;
    bool afterResult_ = false;
    bool afterBackground_ = true;
    bool inactivity_ = true;
    float delayBetweenInactivityInterstitials_ = 60.0f;
    bool settingsOpen_ = false;
    bool settingsClose_ = false;
    bool galleryOpen_ = false;
    bool galleryClose_ = false;
    bool inGameRestart_ = false;
    bool nineChest_ = true;
    bool afterSegment_ = true;
};

}  // namespace Modules::Advertising
