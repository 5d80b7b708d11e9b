/*
 * Decides whether an advert may show and passes the request to the controller for its kind. A
 * request goes through the network check, then the placement and its rules, which ask back here
 * about locks and full-screen adverts and then ask the controller. Results return through the
 * controllers' events to the Controller_ methods, which refresh the banner where needed and raise
 * the public events. The banner is kept as a lasting wish that is tested again after locks,
 * responds and full-screen hides. Initialize must run before requests, since it supplies the
 * controllers, rules and placements.
 */
#include "monetization/ads/BaseAdvertisingManager.h"

#include <algorithm>
#include <climits>

#include "framework/CustomDebug.h"
#include "framework/networking/ReachabilityHandler.h"
#include "monetization/ads/AdAvailabilityParameterType.h"
#include "monetization/ads/AdPlacementBuilder.h"
#include "monetization/ads/AdPlacementType.h"
#include "platform/core/Exceptions.h"

namespace Modules::Advertising {

using General::Abstraction::AdAvailabilityParameter;
using General::Abstraction::AdPlacementModel;
using General::Abstraction::AdPlacementType;
using Type = AdAvailabilityParameterType;

namespace {

void NotImplemented(AdModule module) {
    CustomDebug::LogErrorFormat("{0} is not implemented!", engine::EnumToString(module));
}

// One answer per request, however many paths reach the callback.
AdCallback AnswerOnce(AdCallback callback) {
    // An empty callback is returned unwrapped, so the null checks further on still see it as
    // empty.
    if (!callback) return callback;
    // The flag is shared because the callback gets copied on its way to the controllers, and all
    // copies must agree on whether an answer was given.
    auto answered = std::make_shared<bool>(false);
    return AdCallback([callback = std::move(callback), answered](AdActionResultType result) {
        // The flag is raised before the callback runs, so a callback that leads back here during
        // its own run is not called again.
        if (*answered) return;
        *answered = true;
        callback(result);
    });
}

}  // namespace

// Lock lists exist for these three kinds alone; LockAd and UnlockAd throw for others. The handlers
// call the virtual Controller_ methods when an event arrives, so a derived class's overrides take
// part although subscribing happens in this constructor.
BaseAdvertisingManager::BaseAdvertisingManager()
    : lockAdReasons{{AdModule::Banner, {}}, {AdModule::Interstitial, {}}, {AdModule::RewardedVideo, {}}} {
    SubscribeController(interstitialController);
    SubscribeController(rewardedVideoController);
    SubscribeController(bannerController);
    SubscribeController(crossPromoController);
}

BaseAdvertisingManager::~BaseAdvertisingManager() = default;

template <class C>
void BaseAdvertisingManager::SubscribeController(C& controller) {
    // The handlers hold a plain pointer to the manager. The controllers are its members, so these
    // subscriptions end with it.
    controller.OnAdRespond += [this](AdModule m, int delay, AdActionResultType r, const AdText& e, const AdText& id) {
        Controller_OnAdRespond(m, delay, r, e, id);
    };
    controller.OnAdShow += [this](AdModule m, AdActionResultType r, int delay, const AdText& e, const AdText& id,
                                  const std::string& p) { Controller_OnAdShow(m, r, delay, e, id, p); };
    controller.OnAdHide += [this](AdModule m, AdActionResultType r, const AdText& e, const AdText& id) {
        Controller_OnAdHide(m, r, e, id);
    };
    controller.OnAdClick +=
        [this](AdModule m, const AdText& id, const std::string& p) { Controller_OnAdClick(m, id, p); };
}

// The order matters. Controllers get their services first, rules precede the placements that name
// them, and the services are started last, so that whatever they report finds controllers, rules
// and placements in place.
void BaseAdvertisingManager::Initialize(const IAdvertisingManager::Services& adServices,
                                        const IAdvertisingManager::Rules* rules,
                                        const IAdvertisingManager::Placements* placements) {
    // Filtered once here, so the four controllers and the service initializer all work from the
    // same list.
    IAdvertisingManager::Services supported;
    for (const auto& service : adServices)
        if (service && service->IsSupportedByCurrentPlatform()) supported.push_back(service);
    interstitialController.Initialize(supported, &analyticsTracker);
    bannerController.Initialize(supported, &analyticsTracker);
    rewardedVideoController.Initialize(supported, &analyticsTracker);
    crossPromoController.Initialize(supported, &analyticsTracker);

    FillPreDefinedAvailabilityParameters();
    if (rules)
        for (const auto& rule : *rules) availabilityParametersLib.Add(rule);
    FillPreDefinedPlacements();
    if (placements)
        for (const auto& model : *placements) AddPlacement(model);

    // Converts to the initializer's list type. The pointers are shared, so both lists refer to the
    // same services.
    ServiceList services(supported.begin(), supported.end());
    ServicesInitializer::Initialize(services);
}

// The builder is given the rules and also the placements added so far, so what a model can refer
// to depends on what was added before it.
void BaseAdvertisingManager::AddPlacement(const AdPlacementModel& model) {
    adPlacementsController.AddPlacement(
        AdPlacementBuilder(availabilityParametersLib, adPlacementsController).CreatePlacementSpec(model));
}

// The checks run when a placement is queried, not here, so they see the locks and controller state
// of that moment.
void BaseAdvertisingManager::FillPreDefinedAvailabilityParameters() {
    auto add = [&](AdModule module, const char* name, auto check) {
        availabilityParametersLib.Add(std::make_shared<AdAvailabilityParameter>(module, name, check, INT_MAX));
    };
    add(AdModule::Interstitial, Type::DefaultParameter,
        [this](const std::string& p) { return IsInterstitialAvailable(p); });
    add(AdModule::Banner, Type::DefaultParameter, [this](const std::string& p) { return IsBannerAvailable(p); });
    add(AdModule::RewardedVideo, Type::DefaultParameter,
        [this](const std::string& p) { return IsRewardedVideoAvailable(p); });
    // Filed under Interstitial, and its check reads the Interstitial lock, so one lock holds back
    // ordinary and cross promo interstitials. The predefined placements below do not use this
    // rule.
    add(AdModule::Interstitial, Type::DefaultCrossPromoAvailability,
        [this](const std::string& p) { return IsCrossPromoInterstitialAvailable(p); });
}

// One rule name serves all three placements because the rules were added per module, each with its
// own check.
void BaseAdvertisingManager::FillPreDefinedPlacements() {
    for (AdModule module : {AdModule::Interstitial, AdModule::RewardedVideo, AdModule::Banner})
        AddPlacement(AdPlacementModel(module, AdPlacementType::DefaultPlacement,
                                      std::vector<std::string>{Type::DefaultParameter}));
}

// The at call throws std::out_of_range for a kind without a lock list, so pass just the three
// kinds set up in the constructor.
bool BaseAdvertisingManager::IsLocked(AdModule kind) const { return !lockAdReasons.at(kind).empty(); }

// The full-screen and lock tests come first, so the controller is not asked while either forbids
// the advert. The three checks below keep the same order.
bool BaseAdvertisingManager::IsInterstitialAvailable(const std::string& placement) {
    if (IsFullScreenAdShowingNow() || IsLocked(AdModule::Interstitial)) return false;
    return interstitialController.IsInterstitialAvailable(placement);
}

bool BaseAdvertisingManager::IsRewardedVideoAvailable(const std::string& placement) {
    if (IsFullScreenAdShowingNow() || IsLocked(AdModule::RewardedVideo)) return false;
    return rewardedVideoController.IsRewardedVideoAvailable(placement);
}

bool BaseAdvertisingManager::IsBannerAvailable(const std::string& placement) {
    if (IsFullScreenAdShowingNow() || IsLocked(AdModule::Banner)) return false;
    return bannerController.IsBannerAvailable(placement);
}

bool BaseAdvertisingManager::IsCrossPromoInterstitialAvailable(const std::string& placement) {
    if (IsFullScreenAdShowingNow() || IsLocked(AdModule::Interstitial)) return false;
    return crossPromoController.IsInterstitialAvailable(placement);
}

// The banner is left out on purpose of the rule: if it counted, a visible banner would make itself
// and the other kinds unavailable.
bool BaseAdvertisingManager::IsFullScreenAdShowingNow() const {
    return interstitialController.IsShowing || rewardedVideoController.IsShowing || crossPromoController.IsShowing;
}

bool BaseAdvertisingManager::IsAdModuleByPlacementAvailable(AdModule module, const std::string& placement) {
    if (module != AdModule::RewardedVideo && module != AdModule::Interstitial && module != AdModule::Banner) {
        NotImplemented(module);
        return false;
    }
    // Repeated here although the predefined rules test it too, because a placement may rest on a
    // caller's rules that do not.
    if (IsFullScreenAdShowingNow()) return false;
    return adPlacementsController.IsAdModuleByPlacementAvailable(module, placement);
}

// A banner request can reach the callback both from the early show and from the steps after it.
// The wrapper lets the first answer through and drops later ones.
void BaseAdvertisingManager::TryShowAdByModule(AdModule module, const std::string& placement, Callback callback) {
    callback = AnswerOnce(std::move(callback));
    // Records the wish even when no banner can show now.
    if (module == AdModule::Banner) ShowAdByModule(AdModule::Banner, placement, callback);
    // For a banner this does not cancel the recorded wish: a later successful respond can still
    // bring it up through UpdateBannerVisibility.
    if (Networking::ReachabilityHandler::Instance().NetworkStatus() == Networking::NetworkStatus::NotReachable) {
        if (callback) callback(AdActionResultType::NoInternet);
        return;
    }
    if (IsAdModuleByPlacementAvailable(module, placement)) {
        ShowAdByModule(module, placement, callback);
        return;
    }
    if (callback) callback(AdActionResultType::NotAvailable);
}

void BaseAdvertisingManager::ShowAdByModule(AdModule module, const std::string& placement, const Callback& callback) {
    switch (module) {
        case AdModule::RewardedVideo:
            // Hidden with no callback, because hiding the banner is not the answer to this
            // request. The wish flag stays set, so Controller_OnAdHide can bring the banner back
            // afterwards.
            bannerController.HideBanner(nullptr);
            rewardedVideoController.ShowVideo(placement, callback);
            break;
        case AdModule::Interstitial:
            bannerController.HideBanner(nullptr);
            interstitialController.ShowInterstitial(placement, callback);
            break;
        case AdModule::Banner:
            isNeedShowBanner = true;
            // Remembered because later refreshes, after a lock change or a respond, have no
            // placement of their own to pass.
            bannerController.AdvertisingPlacement = placement;
            UpdateBannerVisibility(placement, callback);
            break;
        default:
            NotImplemented(module);
    }
}

// The banner shows when it is both wanted and available, and is hidden otherwise. The hiding
// branch does not call the callback; TryShowAdByModule goes on to give the answer.
void BaseAdvertisingManager::UpdateBannerVisibility(const std::string& placement, const Callback& callback) {
    if (isNeedShowBanner && IsAdModuleByPlacementAvailable(AdModule::Banner, placement))
        bannerController.ShowBanner(placement, callback);
    else
        bannerController.HideBanner(nullptr);
}

void BaseAdvertisingManager::TryHideAdByModule(AdModule module, Callback callback) {
    switch (module) {
        case AdModule::Banner:
            // Without clearing the wish, the next banner respond or full-screen hide would show
            // the banner again.
            isNeedShowBanner = false;
            bannerController.HideBanner(callback);
            break;
        case AdModule::RewardedVideo:
            rewardedVideoController.HideRewardedVideo(callback);
            break;
        case AdModule::Interstitial:
            interstitialController.HideInterstitial(callback);
            break;
        default:
            NotImplemented(module);
    }
}

// Reasons are not merged: locking twice with the same reason needs two unlocks. A banner is
// refreshed at once because it may be on screen, while for the other kinds the lock takes effect
// at the next availability check and does not stop an advert already showing.
void BaseAdvertisingManager::LockAd(AdModule kind, const std::string& reason) {
    auto found = lockAdReasons.find(kind);
    if (found == lockAdReasons.end())
        throw engine::KeyNotFoundException("No lock list for " + engine::EnumToString(kind));
    found->second.push_back(reason);
    if (kind == AdModule::Banner) UpdateBannerVisibility(bannerController.AdvertisingPlacement, nullptr);
}

void BaseAdvertisingManager::UnlockAd(AdModule kind, const std::string& reason) {
    auto found = lockAdReasons.find(kind);
    if (found == lockAdReasons.end())
        throw engine::KeyNotFoundException("No lock list for " + engine::EnumToString(kind));
    auto& reasons = found->second;
    // Removes one matching entry. A reason that is not in the list changes nothing, and the kind
    // stays locked while any entry remains.
    if (auto at = std::find(reasons.begin(), reasons.end(), reason); at != reasons.end()) reasons.erase(at);
    if (kind == AdModule::Banner) UpdateBannerVisibility(bannerController.AdvertisingPlacement, nullptr);
}

void BaseAdvertisingManager::Controller_OnAdRespond(AdModule module, int, AdActionResultType result, const AdText&,
                                                    const AdText&) {
    // A banner that was wanted before it had loaded gets its chance here. The refresh precedes the
    // event, so handlers run after the banner has been updated.
    if (module == AdModule::Banner && result == AdActionResultType::Success)
        UpdateBannerVisibility(bannerController.AdvertisingPlacement, nullptr);
    onAdRespond_(module, result);
}

void BaseAdvertisingManager::Controller_OnAdShow(AdModule module, AdActionResultType result, int, const AdText&,
                                                 const AdText&, const std::string&) {
    onAdShow_(module, result);
}

void BaseAdvertisingManager::Controller_OnAdHide(AdModule module, AdActionResultType result, const AdText&,
                                                 const AdText&) {
    // Restores the banner that ShowAdByModule hid. This works once the controller's IsShowing is
    // false, since a full-screen advert still counted as showing makes the banner unavailable.
    if (module == AdModule::RewardedVideo || module == AdModule::Interstitial)
        UpdateBannerVisibility(bannerController.AdvertisingPlacement, nullptr);
    onAdHide_(module, result);
}

void BaseAdvertisingManager::Controller_OnAdClick(AdModule module, const AdText&, const std::string&) {
    onAdClick_(module);
}

void BaseAdvertisingManager::AvailableServices_OnCollectionChanged(const ServiceList& services,
                                                                   const CollectionChange& change) {
    ServicesInitializer::AvailableServices_OnCollectionChanged(services, change);
    // Gives null for services that are not advertising services; those are left to the base
    // handling above.
    auto* service = dynamic_cast<IAdvertisingService*>(change.item);
    if (!service) return;
    // The exact runtime type is the key, so a later service of the same class takes the place of
    // the earlier one.
    std::type_index type(typeid(*service));
    std::lock_guard lock(servicesMutex_);
    if (change.action == CollectionChangeAction::Add) {
        // The change carries a plain pointer. The loop finds the shared pointer that already owns
        // the service, so the map shares that ownership rather than starting a second one.
        for (const auto& known : services)
            if (known.get() == change.item)
                availableAdvertisingServices_[type] = std::dynamic_pointer_cast<IAdvertisingService>(known);
    } else {
        availableAdvertisingServices_.erase(type);
    }
}

// Returns a shared pointer copied under the lock, so the caller's service stays alive even if it
// is removed from the map right after.
std::shared_ptr<IAdvertisingService> BaseAdvertisingManager::FindService(std::type_index type, const char* typeName) {
    std::lock_guard lock(servicesMutex_);
    auto found = availableAdvertisingServices_.find(type);
    if (found == availableAdvertisingServices_.end()) {
        CustomDebug::LogErrorFormat("Service with type {0} is empty", typeName);
        return nullptr;
    }
    return found->second;
}

}  // namespace Modules::Advertising
