/*
 * Joins the advert decision core in BaseAdvertisingManager to the framework's IAdvertisingManager
 * interface and to the start-up queue. A settings record carries the services, test data, rules
 * and placements that an Initialize call takes. Several public overrides pass straight on to the
 * base, while the protected overrides hook into the base's set-up and into the results its
 * controllers report. The manager adds state of its own, such as the interstitial count and time,
 * the inactivity timer and the subscription flag. The free functions at the end describe the types
 * to the container and to the start-up queue.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "framework/IAdvertisingManagerSettings.h"
#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"
#include "monetization/IInGameAdvertisingAbTestData.h"
#include "monetization/ads/BaseAdvertisingManager.h"
#include "monetization/ads/IAdvertisingNecessaryInfo.h"
#include "monetization/ads/RewardedVideoPlacements.h"
#include "platform/time/DateTime.h"

namespace Modules::General::Abstraction {

// Virtual inheritance lets one object implement this beside other interfaces that also derive
// virtually from IAdvertisingAbTestData and still hold a single copy of that base.
class ICrossPromoAdvertisingAbTestData : public virtual IAdvertisingAbTestData {
public:
    // Spelt as stored configurations name it.
    virtual int xPromoIntersititalPresentationOffset() const = 0;
    virtual int xPromoInterstitialMaxPerDay() const = 0;
    virtual int xPromoFirstInterstitialShowNumber() const = 0;
};

}  // namespace Modules::General::Abstraction

namespace Modules::Advertising {

// What the start-up queue hands the advertising manager.
class AdvertisingManagerSettings final : public IAdvertisingManagerSettings {
public:
    // The base Initialize drops null entries and services that do not support the current
    // platform, so the list may contain both.
    IAdvertisingManager::Services AdServices;
    std::shared_ptr<General::Abstraction::IAdvertisingNecessaryInfo> AdvertisingInfo;
    IAdvertisingManager::AbTestData AbTestData;
    // Optional to match Initialize, which takes the rules by pointer. The base Initialize treats a
    // null pointer as no extra rules and keeps the predefined ones.
    std::optional<IAdvertisingManager::Rules> AdAvailabilityParameters;
    std::optional<IAdvertisingManager::Placements> AdvertisingPlacements;
    // The player of this game plays without banners and interstitials: their
    // "Default" placements (and all derived from them) answer false first.
    bool IsBannerAndInterstitialOff = true;
};

// The framework's in-game advertising manager, started by the start-up queue.
class AdvertisingManager : public BaseAdvertisingManager,
                           public IAdvertisingManager,
                           public General::ServicesInitialization::IInitializableService {
public:
    // The sound service's block reason.
    using Callback = AdCallback;
    using ResultEvent = IAdvertisingManager::ResultEvent;
    using ClickEvent = IAdvertisingManager::ClickEvent;
    using Services = IAdvertisingManager::Services;
    using AbTestData = IAdvertisingManager::AbTestData;
    using Rules = IAdvertisingManager::Rules;
    using Placements = IAdvertisingManager::Placements;

    static constexpr const char* SoundBlockReason = "Modules.Advertising.AdvertisingManager";
    // The rule that keeps banners and interstitials off for this player.
    static constexpr const char* OffForPlayerRule = "OffForPlayer";

    AdvertisingManager();
    ~AdvertisingManager() override;

    // The registered manager, or null before the queue made it.
    static IAdvertisingManager* Instance();

    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;
    // The last two arguments are pointers so that a caller can pass null for nothing extra. The
    // base Initialize reads the lists during the call and does not keep the pointers.
    void Initialize(const Services& adServices,
                    std::shared_ptr<General::Abstraction::IAdvertisingNecessaryInfo> advertisingInfo,
                    const AbTestData& abTestData, const Rules* adAvailabilityParameters,
                    const Placements* advertisingPlacements) override;

    // Tests and the settings record switch it before Initialize.
    void SetBannerAndInterstitialOff(bool value) { isBannerAndInterstitialOff_ = value; }

    // These four return the base's own event objects by reference, so a handler added through the
    // interface hears what the base's Controller_ methods raise.
    ResultEvent& OnAdRespond() override { return AdRespondEvent(); }
    ResultEvent& OnAdShow() override { return AdShowEvent(); }
    ResultEvent& OnAdHide() override { return AdHideEvent(); }
    ClickEvent& OnAdClick() override { return AdClickEvent(); }
    void TryShowAdByModule(AdModule module, const std::string& placement, Callback callback) override;
    void TryHideAdByModule(AdModule module, Callback callback) override {
        // The qualified name is needed: a plain call would resolve to this same override and
        // recurse without end. The other forwarding methods here follow the same pattern.
        BaseAdvertisingManager::TryHideAdByModule(module, std::move(callback));
    }
    bool IsAdModuleByPlacementAvailable(AdModule module, const std::string& placement) override {
        return BaseAdvertisingManager::IsAdModuleByPlacementAvailable(module, placement);
    }
    General::Abstraction::RewardedVideoPlacementSettings GetPlacementSettings(const std::string& placement) override;
    void UpdateInactivityTimer(float deltaTime) override;
    void ResetInactivityTimer() override { inactivityTimer_ = 0; }
    void LockAd(AdModule kind, const std::string& reason) override { BaseAdvertisingManager::LockAd(kind, reason); }
    void UnlockAd(AdModule kind, const std::string& reason) override { BaseAdvertisingManager::UnlockAd(kind, reason); }
    bool IsSubscriptionShowing() const override { return isSubscriptionShowing_; }
    void SetIsSubscriptionShowing(bool value) override;
    // Answers true while an interstitial, a rewarded video or a cross promo shows. A visible
    // banner does not count as full screen.
    bool IsFullScreenAdShowing() const override { return IsFullScreenAdShowingNow(); }

    bool IsCrossPromoAvailable();
    int InterstitialTimesShown() const { return interstitialTimesShown_; }
    engine::DateTime LastInterstitialShowDateTime() const { return lastInterstitialShowDateTime_; }

protected:
    // The base files each service under its exact runtime type, so asking for an interface or a
    // parent class finds nothing and gives null. The name is used just for the error log.
    std::shared_ptr<IAdvertisingService> GetServiceOfType(std::type_index type, const char* typeName) override {
        return FindService(type, typeName);
    }
    // The base Initialize calls this before it adds the caller's rules, and calls
    // FillPreDefinedPlacements after them, since placements refer to rules by name.
    void FillPreDefinedAvailabilityParameters() override;
    void FillPreDefinedPlacements() override;
    // The base versions of these three raise the public events, and the respond and hide versions
    // also refresh the banner. An override that left out the base call would lose both effects.
    void Controller_OnAdHide(AdModule module, AdActionResultType result, const AdText& error,
                             const AdText& adId) override;
    void Controller_OnAdRespond(AdModule module, int delay, AdActionResultType result, const AdText& error,
                                const AdText& adId) override;
    void Controller_OnAdShow(AdModule module, AdActionResultType result, int delay, const AdText& error,
                             const AdText& adId, const std::string& placement) override;

    General::Abstraction::IAdvertisingNecessaryInfo& advertisingNecessaryInfo() const;
    IInGameAdvertisingAbTestData& inGameAdvertisingAbTestData() const;
    General::Abstraction::ICrossPromoAdvertisingAbTestData& crossPromoAdvertisingAbTestData() const;

private:
    void OnBackground(bool isEntered);
    void OnPersonalDataDeletingDetect();
    void OnPurchasesListUpdate();
    void OnPlayerLevelUpdate(int level);
    void SetSoundBlocked(bool isBlocked);
    void Unsubscribe();

    // Starts at the earliest date, so until a show is recorded the time elapsed since it comes out
    // very large.
    engine::DateTime lastInterstitialShowDateTime_ = engine::DateTime::MinValue;
    std::shared_ptr<General::Abstraction::IAdvertisingNecessaryInfo> advertisingNecessaryInfo_;
    std::shared_ptr<IInGameAdvertisingAbTestData> inGameAdvertisingAbTestData_;
    std::shared_ptr<General::Abstraction::ICrossPromoAdvertisingAbTestData> crossPromoAdvertisingAbTestData_;
    std::unique_ptr<AdsRewardedVideoPlacementsController> adsRewardedVideoPlacementsController_;
    int interstitialTimesShown_ = 0;
    float inactivityTimer_ = 0;
    bool isSubscriptionShowing_ = false;
    // Starts with the same value as the flag in AdvertisingManagerSettings, so a manager without a
    // settings record begins in the same state as one with the default record.
    bool isBannerAndInterstitialOff_ = true;
    bool subscribed_ = false;
    engine::Action<General::ServicesInitialization::InitializationStatus> initializedHandler_;
};

// The tag argument selects the overload by type. Keeping the function in the namespace of the
// described class lets argument-dependent lookup find it.
inline auto DescribeType(Trellis::TypeTag<AdvertisingManagerSettings>) {
    return Trellis::TypeSpec<AdvertisingManagerSettings>("Modules.Advertising", "AdvertisingManagerSettings")
        .Implements<IAdvertisingManagerSettings>();
}
inline auto DescribeType(Trellis::TypeTag<AdvertisingManager>) {
    return Trellis::TypeSpec<AdvertisingManager>("Modules.Advertising", "AdvertisingManager")
        .Implements<IAdvertisingManager>();
}
// Passes the interface type rather than the class, matching the interface named in the type
// description above.
inline General::InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(
    Trellis::TypeTag<AdvertisingManager>) {
    return General::InitializationQueue::InitQueueServiceAttribute(4, Trellis::TypeOf<IAdvertisingManager>(), {});
}

}  // namespace Modules::Advertising
