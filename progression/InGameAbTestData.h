/*
 * Holds the advert and offer settings as plain values with built-in defaults. Code that knows only
 * the advertising interface goes through the overridden getters and setters, while the game reads
 * the public fields straight from the object. A setter only stores its argument: nothing is
 * clamped, checked or announced, so a changed value is seen the next time somebody asks for it.
 * Fields hands both groups to a visitor under fixed names.
 */
#pragma once
#include <map>
#include <utility>

#include "monetization/IInGameAdvertisingAbTestData.h"

// The game's tuning values for adverts and offers, with the defaults the
// game falls back on when the statistics manager has none set.
class InGameAbTestData : public Modules::Advertising::IInGameAdvertisingAbTestData {
public:
    // Returns the member map itself, so a caller can edit entries in place without the setter.
    // Indexing it with a module that has no entry inserts one with 0, as std::map does; use find
    // to test for presence.
    std::map<AdModule, float>& advertisingAvailabilityEventInfo() override { return advertisingAvailabilityEventInfo_; }
    // Replaces the whole map and does not merge. Passing only {Banner, 8} leaves Banner as the one
    // entry and drops the defaults for RewardedVideo and Interstitial. The parameter is taken by
    // value and moved in, so a temporary costs no copy of the nodes.
    void SetAdvertisingAvailabilityEventInfo(std::map<AdModule, float> value) override {
        advertisingAvailabilityEventInfo_ = std::move(value);
    }
    int minLevelForBannerShowing() const override { return minLevelForBannerShowing_; }
    void SetMinLevelForBannerShowing(int value) override { minLevelForBannerShowing_ = value; }
    int minLevelForInterstitialShowing() const override { return minLevelForInterstitialShowing_; }
    void SetMinLevelForInterstitialShowing(int value) override { minLevelForInterstitialShowing_ = value; }
    // Kept apart from delayBetweenInactivityInterstitials: setting one leaves the other alone.
    float delayBetweenInterstitials() const override { return delayBetweenInterstitials_; }
    void SetDelayBetweenInterstitials(float value) override { delayBetweenInterstitials_ = value; }
    bool isNeedShowInterstitialBeforeResult() const override { return isNeedShowInterstitialBeforeResult_; }
    void SetIsNeedShowInterstitialBeforeResult(bool value) override { isNeedShowInterstitialBeforeResult_ = value; }
    bool isNeedShowInterstitialAfterResult() const override { return isNeedShowInterstitialAfterResult_; }
    void SetIsNeedShowInterstitialAfterResult(bool value) override { isNeedShowInterstitialAfterResult_ = value; }
    bool isNeedShowInterstitialAfterBackground() const override { return isNeedShowInterstitialAfterBackground_; }
    void SetIsNeedShowInterstitialAfterBackground(bool value) override {
        isNeedShowInterstitialAfterBackground_ = value;
    }
    bool isNeedShowInactivityInterstitial() const override { return isNeedShowInactivityInterstitial_; }
    void SetIsNeedShowInactivityInterstitial(bool value) override { isNeedShowInactivityInterstitial_ = value; }
    float delayBetweenInactivityInterstitials() const override { return delayBetweenInactivityInterstitials_; }
    void SetDelayBetweenInactivityInterstitials(float value) override { delayBetweenInactivityInterstitials_ = value; }
    bool isNeedShowSettingsOpenInterstitials() const override { return isNeedShowSettingsOpenInterstitials_; }
    void SetIsNeedShowSettingsOpenInterstitials(bool value) override { isNeedShowSettingsOpenInterstitials_ = value; }
    bool isNeedShowSettingsCloseInterstitials() const override { return isNeedShowSettingsCloseInterstitials_; }
    void SetIsNeedShowSettingsCloseInterstitials(bool value) override { isNeedShowSettingsCloseInterstitials_ = value; }
    bool isNeedShowGalleryOpenInterstitials() const override { return isNeedShowGalleryOpenInterstitials_; }
    void SetIsNeedShowGalleryOpenInterstitials(bool value) override { isNeedShowGalleryOpenInterstitials_ = value; }
    bool isNeedShowGalleryCloseInterstitials() const override { return isNeedShowGalleryCloseInterstitials_; }
    void SetIsNeedShowGalleryCloseInterstitials(bool value) override { isNeedShowGalleryCloseInterstitials_ = value; }
    bool isNeedShowInGameRestartInterstitial() const override { return isNeedShowInGameRestartInterstitial_; }
    void SetIsNeedShowInGameRestartInterstitial(bool value) override { isNeedShowInGameRestartInterstitial_ = value; }
    bool isNeedShow9ChestInterstitial() const override { return isNeedShow9ChestInterstitial_; }
    void SetIsNeedShow9ChestInterstitial(bool value) override { isNeedShow9ChestInterstitial_ = value; }
    bool isNeedShowInterstitialAfterSegment() const override { return isNeedShowInterstitialAfterSegment_; }
    void SetIsNeedShowInterstitialAfterSegment(bool value) override { isNeedShowInterstitialAfterSegment_ = value; }

    // Read by the game itself.
    int minLevelForVideoShowing = 3;
    // Has no interface accessor, so code holding only the interface type cannot reach it; the same
    // goes for the other public fields here.
    int interstitialMatchDelay = 0;
    bool isNeedShowSubscriptionPopupAfterLaunch = true;
    bool isNeedShowSubscriptionPopupAfterEnteredBackground = false;
    bool isNeedShowOfferWallForPurchasers = false;

    // Passes every member by reference, so one function serves a visitor that reads values and one
    // that writes them. A new setting needs a line here as well as its member, or visitors never
    // see it.
    template <class V>
    void Fields(V& v) {
        // The names given to the visitor leave out the trailing underscore of the private members.
        // They are plain strings, independent of the C++ identifiers, so renaming a member does
        // not require changing its name here.
        v("advertisingAvailabilityEventInfo", advertisingAvailabilityEventInfo_);
        v("minLevelForBannerShowing", minLevelForBannerShowing_);
        v("minLevelForInterstitialShowing", minLevelForInterstitialShowing_);
        v("delayBetweenInterstitials", delayBetweenInterstitials_);
        v("isNeedShowInterstitialBeforeResult", isNeedShowInterstitialBeforeResult_);
        v("isNeedShowInterstitialAfterResult", isNeedShowInterstitialAfterResult_);
        v("isNeedShowInterstitialAfterBackground", isNeedShowInterstitialAfterBackground_);
        v("isNeedShowInactivityInterstitial", isNeedShowInactivityInterstitial_);
        v("delayBetweenInactivityInterstitials", delayBetweenInactivityInterstitials_);
        v("isNeedShowSettingsOpenInterstitials", isNeedShowSettingsOpenInterstitials_);
        v("isNeedShowSettingsCloseInterstitials", isNeedShowSettingsCloseInterstitials_);
        v("isNeedShowGalleryOpenInterstitials", isNeedShowGalleryOpenInterstitials_);
        v("isNeedShowGalleryCloseInterstitials", isNeedShowGalleryCloseInterstitials_);
        v("isNeedShowInGameRestartInterstitial", isNeedShowInGameRestartInterstitial_);
        v("isNeedShow9ChestInterstitial", isNeedShow9ChestInterstitial_);
        v("isNeedShowInterstitialAfterSegment", isNeedShowInterstitialAfterSegment_);
        // The public fields follow the interface settings; a visitor that depends on order meets
        // them last.
        v("minLevelForVideoShowing", minLevelForVideoShowing);
        v("interstitialMatchDelay", interstitialMatchDelay);
        v("isNeedShowSubscriptionPopupAfterLaunch", isNeedShowSubscriptionPopupAfterLaunch);
        v("isNeedShowSubscriptionPopupAfterEnteredBackground", isNeedShowSubscriptionPopupAfterEnteredBackground);
        v("isNeedShowOfferWallForPurchasers", isNeedShowOfferWallForPurchasers);
    }

private:
    // Only these three modules start with an entry. Any other module is absent, not zero, until
    // somebody adds it through the reference or the setter.
    std::map<AdModule, float> advertisingAvailabilityEventInfo_{
        {AdModule::RewardedVideo, 10.0f}, {AdModule::Interstitial, 15.0f}, {AdModule::Banner, 5.0f}};
    // Banners start at a lower level than interstitials and videos by default: 1 against 3 for
    // both of the others.
    int minLevelForBannerShowing_ = 1;
    int minLevelForInterstitialShowing_ = 3;
    float delayBetweenInterstitials_ = 30.0f;
    bool isNeedShowInterstitialBeforeResult_ = true;
    bool isNeedShowInterstitialAfterResult_ = true;
    bool isNeedShowInterstitialAfterBackground_ = true;
    bool isNeedShowInactivityInterstitial_ = true;
    // Twice the default of the ordinary interstitial delay, 60 against 30.
    float delayBetweenInactivityInterstitials_ = 60.0f;
    // From here on the placements are off by default, so they stay off until a setter or a visitor
    // turns them on.
    bool isNeedShowSettingsOpenInterstitials_ = false;
    bool isNeedShowSettingsCloseInterstitials_ = false;
    bool isNeedShowGalleryOpenInterstitials_ = false;
    bool isNeedShowGalleryCloseInterstitials_ = false;
    bool isNeedShowInGameRestartInterstitial_ = false;
    bool isNeedShow9ChestInterstitial_ = false;
    bool isNeedShowInterstitialAfterSegment_ = false;
};
