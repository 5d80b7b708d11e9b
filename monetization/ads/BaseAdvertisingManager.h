/*
 * Declares the shared base for advertising managers: public show, hide and lock requests,
 * protected hooks for derived classes, and the state they work on. Derived classes shape the
 * behaviour by overriding the two FillPreDefined methods, which run inside Initialize, and the
 * Controller_ methods, which run when a controller reports a result. The controllers, rules and
 * lock lists are protected members that derived classes share, while the events and the service
 * map are private and reached through methods.
 */
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/IAdvertisingManager.h"
#include "framework/init/ServicesInitializer.h"
#include "monetization/ads/AdAnalyticsTracker.h"
#include "monetization/ads/AdControllers.h"
#include "monetization/ads/AdPlacementModel.h"
#include "monetization/ads/AdPlacementsController.h"

namespace Modules::Advertising {

// The advert decision core: one controller per kind, the rules and
// placements, the lock reasons per kind and the banner's wanted state.
class BaseAdvertisingManager : public General::ServicesInitialization::ServicesInitializer {
public:
    using Callback = AdCallback;
    using ResultEvent = IAdvertisingManager::ResultEvent;
    using ClickEvent = IAdvertisingManager::ClickEvent;

    BaseAdvertisingManager();
    ~BaseAdvertisingManager() override;

    ResultEvent& AdRespondEvent() { return onAdRespond_; }
    ResultEvent& AdShowEvent() { return onAdShow_; }
    ResultEvent& AdHideEvent() { return onAdHide_; }
    ClickEvent& AdClickEvent() { return onAdClick_; }

    // Not virtual; a derived class joins in through the FillPreDefined hooks. Either pointer may
    // be null, which leaves just the predefined entries.
    void Initialize(const IAdvertisingManager::Services& adServices, const IAdvertisingManager::Rules* rules,
                    const IAdvertisingManager::Placements* placements);

    virtual bool IsFullScreenAdShowingNow() const;
    bool IsBannerShowingNow() const { return bannerController.IsShowing; }
    virtual bool IsAdModuleByPlacementAvailable(AdModule module, const std::string& placement);
    // The callback answers once per request.
    virtual void TryShowAdByModule(AdModule module, const std::string& placement, Callback callback);
    // Unlike a show request, the callback is handed to the controller without the answer-once
    // wrapper.
    virtual void TryHideAdByModule(AdModule module, Callback callback);
    // Throws KeyNotFoundException for kinds other than Banner, Interstitial and RewardedVideo, as
    // does UnlockAd.
    virtual void LockAd(AdModule kind, const std::string& reason);
    virtual void UnlockAd(AdModule kind, const std::string& reason);

    bool IsInterstitialAvailable(const std::string& placement);
    bool IsRewardedVideoAvailable(const std::string& placement);
    bool IsBannerAvailable(const std::string& placement);
    // Virtual, unlike the three checks above, so a derived class can add conditions. The
    // predefined cross promo rule calls it and picks up the override.
    virtual bool IsCrossPromoInterstitialAvailable(const std::string& placement);

    std::shared_ptr<IAdvertisingService> FindService(std::type_index type, const char* typeName);

    AdAnalyticsTracker& analytics() { return analyticsTracker; }

protected:
    // Keeps the map behind FindService in step with the services the initializer reports.
    void AvailableServices_OnCollectionChanged(const ServiceList& services, const CollectionChange& change) override;

    virtual void FillPreDefinedAvailabilityParameters();
    virtual void FillPreDefinedPlacements();
    virtual void Controller_OnAdHide(AdModule module, AdActionResultType result, const AdText& error,
                                     const AdText& adId);
    virtual void Controller_OnAdRespond(AdModule module, int delay, AdActionResultType result, const AdText& error,
                                        const AdText& adId);
    virtual void Controller_OnAdShow(AdModule module, AdActionResultType result, int delay, const AdText& error,
                                     const AdText& adId, const std::string& placement);
    void Controller_OnAdClick(AdModule module, const AdText& adId, const std::string& placement);

    void UpdateBannerVisibility(const std::string& placement, const Callback& callback);
    void ShowAdByModule(AdModule module, const std::string& placement, const Callback& callback);
    void AddPlacement(const General::Abstraction::AdPlacementModel& model);
    bool IsLocked(AdModule kind) const;

    AdAvailabilityParametersLib availabilityParametersLib;
    AdPlacementsController adPlacementsController;
    // Declared ahead of the controllers, which receive its address in Initialize, so it is
    // destroyed after them.
    AdAnalyticsTracker analyticsTracker;
    CrossPromoController crossPromoController;
    BannerController bannerController;
    InterstitialController interstitialController;
    RewardedVideoController rewardedVideoController;
    // Records that a banner is wanted, not that one is visible; IsBannerShowingNow tells the
    // latter. It stays set while a lock or a full-screen advert keeps the banner away.
    bool isNeedShowBanner = false;
    // An empty list means the kind is unlocked. The same reason may appear more than once.
    std::map<AdModule, std::vector<std::string>> lockAdReasons;

private:
    template <class C>
    void SubscribeController(C& controller);

    ResultEvent onAdRespond_, onAdShow_, onAdHide_;
    ClickEvent onAdClick_;
    // Guards the map below and nothing else; the lock lists and the banner wish are used without
    // it.
    std::mutex servicesMutex_;
    std::map<std::type_index, std::shared_ptr<IAdvertisingService>> availableAdvertisingServices_;
};

}  // namespace Modules::Advertising
