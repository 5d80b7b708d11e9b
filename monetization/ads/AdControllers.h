/*
 * Declares four advert controllers, each binding the AdvertisingController template to one
 * implementor type and supplying IsReady, which puts the template's readiness question to that
 * implementor. Three of them choose an entry for a placement through FindReady, while the
 * cross-promo one scans its entries itself and adds a stored daily count. Show requests keep the
 * caller's callback beyond the call, so whatever it captures must live until it is answered.
 */
#pragma once
#include <cstdint>

#include "monetization/ads/AdvertisingController.h"
#include "monetization/ads/BannerModuleImplementor.h"
#include "monetization/ads/CrossPromoModuleImplementor.h"
#include "monetization/ads/InterstitialModuleImplementor.h"
#include "monetization/ads/RewardedVideoModuleImplementor.h"

namespace Modules::Advertising {

class InterstitialController final : public AdvertisingController<InterstitialModuleImplementor> {
public:
    // When info is given it receives the entry found, or null when the answer is false.
    bool IsInterstitialAvailable(const std::string& placement, InfoPtr* info = nullptr) const;
    void ShowInterstitial(const std::string& placement, AdCallback callback);
    // Throws engine::NotImplementedException after answering Error.
    void HideInterstitial(const AdCallback& callback);

protected:
    bool IsReady(const InterstitialModuleImplementor& implementor) const override {
        return implementor.IsInterstitialAvailable();
    }
};

class RewardedVideoController final : public AdvertisingController<RewardedVideoModuleImplementor> {
public:
    // A true answer holds for the moment of the call and reserves nothing; ShowVideo searches
    // again.
    bool IsRewardedVideoAvailable(const std::string& placement, InfoPtr* info = nullptr) const;
    void ShowVideo(const std::string& placement, AdCallback callback);
    // Throws engine::NotImplementedException after answering Error.
    void HideRewardedVideo(const AdCallback& callback);

protected:
    bool IsReady(const RewardedVideoModuleImplementor& implementor) const override {
        return implementor.IsVideoAvailable();
    }
};

// Unlike the interstitial and rewarded controllers, a show request during a show is answered
// Success, and hiding is supported.
class BannerController final : public AdvertisingController<BannerModuleImplementor> {
public:
    bool IsBannerAvailable(const std::string& placement, InfoPtr* info = nullptr) const;
    void ShowBanner(const std::string& placement, AdCallback callback);
    // Uses the placement left by the last named request.
    void ShowBanner(AdCallback callback);
    void HideBanner(const AdCallback& callback);

protected:
    bool IsReady(const BannerModuleImplementor& implementor) const override { return implementor.IsBannerAvailable(); }
    // Runs the base handling first, then answers the waiting show request with the event's result.
    void AdvertisingService_OnAdShow(IAdvertisingService* service, AdModule module, AdActionResultType result,
                                     int delay, const AdText& error, const AdText& adId) override;

private:
    // The entry whose banner is on screen; set together with IsShowing and null again after
    // HideBanner.
    InfoPtr activeBannerServiceInfo_;
};

// Counts its interstitials per day window in the engine's preferences.
class CrossPromoController final : public AdvertisingController<CrossPromoModuleImplementor> {
public:
    // Both texts are keys of saved data: changing one makes players' stored values unreachable,
    // and reads fall back to 0 shows or a start of -1.
    static constexpr const char* TimesShownKey = "interstitialTimesShown";
    static constexpr const char* FirstShownKey = "interstitialFirstShown";

    // Not const, unlike its counterparts, because it first refreshes the daily count.
    bool IsInterstitialAvailable(const std::string& placement, InfoPtr* info = nullptr);
    void ShowInterstitial(const std::string& placement, AdCallback callback);
    // Clears the count once the window has run out. Call it before reading
    // CountInterstitialShownPerDay, which returns the stored number as it is, even from an old
    // window.
    void UpdateInterstitialDailyData();
    void SetSubscriptionPopupActive(bool isActive);

    int CountInterstitialShownPerDay() const;
    void SetCountInterstitialShownPerDay(int value);
    // Unix seconds, stored in 32 bits; -1 before the first show.
    int FirstInterstitialShownDataInSeconds() const;
    void SetFirstInterstitialShownDataInSeconds(int value);

    // Now as stored: Unix seconds clamped into 32 bits.
    static std::int32_t NowInSeconds();

protected:
    bool IsReady(const CrossPromoModuleImplementor& implementor) const override {
        return implementor.IsInterstitialAvailable();
    }
    // Stamps the window's start when the count stands at 1, so ShowInterstitial has to raise the
    // count before this runs.
    void AdvertisingService_OnAdShow(IAdvertisingService* service, AdModule module, AdActionResultType result,
                                     int delay, const AdText& error, const AdText& adId) override;
};

}  // namespace Modules::Advertising
