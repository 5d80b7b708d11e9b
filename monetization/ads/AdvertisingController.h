/*
 * Links ad services to their manager for one advert kind T. Initialize hooks implementor events
 * and service start events, but a service can be chosen only after a successful start has added
 * its entry. FindReady then walks a snapshot of the entries in start order. Implementor events
 * pass through handlers that report to the tracker and write a log line; show, hide, respond and
 * click are also raised again as the controller's own events. Derived classes share the showing
 * flag, placement and hide callback with these handlers, and the mutex does not cover that state.
 */
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/CustomDebug.h"
#include "monetization/ads/AdAnalyticsTracker.h"
#include "monetization/ads/AdvertisingServiceInfo.h"
#include "monetization/ads/IAdvertisingService.h"
#include "monetization/ads/IEventAds.h"
#include "platform/core/Event.h"

namespace Modules::Advertising {

using AdCallback = engine::Action<AdActionResultType>;

// Between the manager and the ad services for one advert kind: takes each
// started service's implementor of kind T, finds the first ready one, keeps
// the showing state and the pending callback, and relays service events.
// Services may report their start on a worker thread, so the entry list is
// guarded and read through snapshots.
template <class T>
class AdvertisingController {
public:
    using Info = AdvertisingServiceInfo<T>;
    using InfoPtr = std::shared_ptr<Info>;

    AdvertisingController() = default;
    // Handlers are bound to this object's address, so they must come off before the members they
    // use are destroyed.
    virtual ~AdvertisingController() { Unsubscribe(); }
    // A copy would hold entries and a callback while the events still went to the original object.
    AdvertisingController(const AdvertisingController&) = delete;
    AdvertisingController& operator=(const AdvertisingController&) = delete;

    // The argument order differs between the events: a respond passes the delay before the result,
    // as in (module, 120, Success), while a show passes (module, Success, 120).
    engine::Event<AdModule, int, AdActionResultType, const AdText&, const AdText&> OnAdRespond;
    engine::Event<AdModule, AdActionResultType, int, const AdText&, const AdText&, const std::string&> OnAdShow;
    engine::Event<AdModule, AdActionResultType, const AdText&, const AdText&> OnAdHide;
    engine::Event<AdModule, const AdText&, const std::string&> OnAdClick;

    // Sent with show and click reports. Nothing in this class changes it, so the default stays
    // until a caller writes a placement.
    std::string AdvertisingPlacement = "EMPTY_PLACEMENT";
    // This class only lowers the flag, on a hide or a failed show; raising it belongs to the code
    // that starts the show.
    bool IsShowing = false;

    // Call once, before the services start: the lists are appended to without being cleared, and
    // entries are made only in answer to a start event. The tracker is not owned and may be null.
    void Initialize(const std::vector<std::shared_ptr<IAdvertisingService>>& services, AdAnalyticsTracker* tracker) {
        // Set before any handler is attached, so an event raised during the loop already finds the
        // tracker.
        analyticsTracker = tracker;
        for (const auto& service : services) {
            auto implementor = FirstOfKind(*service);
            // A service with no module of kind T is left out completely, so its start is not
            // listened to either.
            if (!implementor) continue;
            service->OnServiceInitialized() += ServiceHandler();
            pendingServices_.push_back(service);
            SubscribeOnServiceEvents(*implementor);
            // Kept so that Unsubscribe can detach from exactly the implementors that were
            // subscribed.
            subscribed_.push_back(implementor);
        }
    }

    // The lock is held only while the list is copied, so callers can ask services questions
    // without blocking a start on another thread. The copy shares the Info objects, so a unit id
    // set later shows through it.
    std::vector<InfoPtr> Entries() const {
        std::lock_guard lock(mutex_);
        return advertisingServiceInfos_;
    }

    void Service_OnServiceInitialized(General::ServicesInitialization::IInitializable* initializable,
                                      General::ServicesInitialization::InitializationStatus status) {
        // A failed start returns before the handler is removed, so a later success from the same
        // service can still add it.
        if (status != General::ServicesInitialization::InitializationStatus::Success) return;
        auto* service = dynamic_cast<IAdvertisingService*>(initializable);
        // The cast gives null for a null argument as well as for an object that is not an ad
        // service.
        if (!service) return;
        // Removed before the entry is added, so a repeated success report does not list the
        // service twice.
        initializable->OnServiceInitialized() -= ServiceHandler();
        // Looked up before the lock is taken, which keeps the call into the service outside the
        // mutex. FindReady dereferences the result unchecked; this handler is attached only where
        // Initialize found an implementor.
        auto implementor = FirstOfKind(*service);
        std::lock_guard lock(mutex_);
        advertisingServiceInfos_.push_back(std::make_shared<Info>(service, std::move(implementor), ""));
    }

protected:
    // Readiness of one implementor; asked with analytics by FindReady.
    virtual bool IsReady(const T& implementor) const = 0;

    // The first ready entry, reporting each readiness asked to the tracker.
    InfoPtr FindReady(const std::string& placement) const {
        // Start order is the priority. If A is not ready and B is, the tracker gets false for A
        // and true for B, B is returned, and a later C is not asked.
        for (const auto& info : Entries()) {
            bool ready = IsReady(*info->controlledElement);
            if (analyticsTracker)
                analyticsTracker->SendAdAvailabilityCheck(*info->advertisingService,
                                                          info->controlledElement->AdModule(), ready, placement);
            if (ready) return info;
        }
        // Null covers both no started service and none ready, so callers must check it.
        return nullptr;
    }

    // An empty callback is allowed and simply gets no answer.
    static void Answer(const AdCallback& callback, AdActionResultType result) {
        if (callback) callback(result);
    }

    // Runs from Initialize rather than the constructor, so a derived override is reached. An
    // override that adds handlers of its own must also remove them, because Unsubscribe detaches
    // just the seven attached here.
    virtual void SubscribeOnServiceEvents(T& implementor) {
        implementor.OnAdClick() += engine::Action<IAdvertisingService*, AdModule, const AdText&>(
            this, &AdvertisingController::AdvertisingService_OnAdClick);
        // The show handler is virtual, so a call through this member pointer reaches a derived
        // override.
        implementor.OnAdShow() +=
            engine::Action<IAdvertisingService*, AdModule, AdActionResultType, int, const AdText&, const AdText&>(
                this, &AdvertisingController::AdvertisingService_OnAdShow);
        implementor.OnAdHide() +=
            engine::Action<IAdvertisingService*, AdModule, AdActionResultType, const AdText&, const AdText&>(
                this, &AdvertisingController::AdvertisingService_OnAdHide);
        implementor.OnAdExpire() += engine::Action<IAdvertisingService*, AdModule, int, const AdText&>(
            this, &AdvertisingController::AdvertisingService_OnAdExpire);
        implementor.OnAdRequested() += engine::Action<IAdvertisingService*, AdModule, const AdText&>(
            this, &AdvertisingController::AdvertisingService_OnAdRequested);
        implementor.OnAdRespond() +=
            engine::Action<IAdvertisingService*, AdModule, int, AdActionResultType, const AdText&, const AdText&>(
                this, &AdvertisingController::AdvertisingService_OnAdRespond);
        implementor.OnImpressionDataReceive() +=
            engine::Action<IAdvertisingService*, AdModule, const AdText&, const AdText&, float>(
                this, &AdvertisingController::AdvertisingService_OnImpressionDataReceive);
    }

    virtual void AdvertisingService_OnAdShow(IAdvertisingService* service, AdModule module, AdActionResultType result,
                                             int delay, const AdText& error, const AdText& adId) {
        // Cross-promo shows, responds and clicks are kept from the tracker but are still logged
        // and relayed.
        if (!IsCrossPromo(service) && analyticsTracker)
            analyticsTracker->SendAdShow(*service, module, result, delay, error, adId, AdvertisingPlacement);
        if (result == AdActionResultType::Error) {
            // Lowered before the callback and OnAdShow run, so both see the advert as not showing.
            // A successful show leaves the flag alone.
            IsShowing = false;
            // Answered here; the service's later hide must not answer again.
            auto callback = std::move(advertisingHideCallback);
            // A moved-from callback is not guaranteed to be empty, so it is cleared explicitly.
            // Clearing before the answer also means that a callback which stores a new one does
            // not have it wiped.
            advertisingHideCallback = nullptr;
            Answer(callback, AdActionResultType::Error);
        }
        CustomDebug::Log(engine::Format("On {0} AdShow: AdType = {1}; ", Name(service), engine::EnumToString(module)) +
                         engine::Format("AdId = {0}; Result = {1}; ", Text(adId), engine::EnumToString(result)) +
                         engine::Format("Error: {0}; Delay = {1}", Text(error), delay));
        OnAdShow(module, result, delay, error, adId, AdvertisingPlacement);
    }

    // A null service yields an empty name, so the log lines need no check of their own.
    static std::string Name(IAdvertisingService* service) { return service ? service->ServiceName() : std::string(); }
    static std::string Text(const AdText& text) { return text.value_or(""); }
    // The match is exact and case-sensitive; a null service does not count as cross-promo.
    static bool IsCrossPromo(IAdvertisingService* service) { return Name(service) == "crosspromo"; }

    // Not owned; while it is null the handlers skip reporting but still log and relay.
    AdAnalyticsTracker* analyticsTracker = nullptr;
    // Answered with Error by a failed show, otherwise with the result of the hide.
    AdCallback advertisingHideCallback;

private:
    // Builds a new Action on each call, so removal depends on Actions with the same object and
    // method comparing equal.
    engine::Action<General::ServicesInitialization::IInitializable*,
                   General::ServicesInitialization::InitializationStatus>
    ServiceHandler() {
        return {this, &AdvertisingController::Service_OnServiceInitialized};
    }

    // Takes the first match in the service's own order; further modules of the same kind are
    // ignored. The result shares ownership with the service's list.
    static std::shared_ptr<T> FirstOfKind(const IAdvertisingService& service) {
        for (const auto& module : service.SupportedAdsModules())
            if (auto implementor = std::dynamic_pointer_cast<T>(module)) return implementor;
        return nullptr;
    }

    // The raw json and the revenue go to the tracker but not to the log. No controller event
    // follows, so the manager does not hear of impressions from here.
    void AdvertisingService_OnImpressionDataReceive(IAdvertisingService* service, AdModule module, const AdText& json,
                                                    const AdText& adId, float revenue) {
        if (analyticsTracker) analyticsTracker->SendImpressionDataReceive(*service, module, json, adId, revenue);
        CustomDebug::Log("On " + Name(service) + " ImpressionDataReceive: " +
                         engine::Format("AdType = {0}; AdId = {1};", engine::EnumToString(module), Text(adId)));
    }
    void AdvertisingService_OnAdRequested(IAdvertisingService* service, AdModule module, const AdText& adId) {
        if (analyticsTracker) analyticsTracker->SendAdRequested(*service, module, adId);
        CustomDebug::Log("On " + Name(service) + " AdRequested: " +
                         engine::Format("AdType = {0}; AdId = {1}", engine::EnumToString(module), Text(adId)));
    }
    // Expiry is reported and logged only; the entry stays listed, and FindReady relies on IsReady
    // to pass over an expired advert.
    void AdvertisingService_OnAdExpire(IAdvertisingService* service, AdModule module, int delay, const AdText& adId) {
        if (analyticsTracker) analyticsTracker->SendAdExpire(*service, module, delay, adId);
        CustomDebug::Log(
            "On " + Name(service) + " AdExpire: " +
            engine::Format("AdType = {0}; AdId = {1}; Delay = {2}", engine::EnumToString(module), Text(adId), delay));
    }
    void AdvertisingService_OnAdRespond(IAdvertisingService* service, AdModule module, int delay,
                                        AdActionResultType result, const AdText& error, const AdText& adId) {
        // Only a successful respond records the id, so a failed one keeps the previous value.
        if (result == AdActionResultType::Success) {
            // The lock ends with this block. The mutex is not recursive, so holding it while
            // listeners run would deadlock one that calls Entries.
            std::lock_guard lock(mutex_);
            for (auto& info : advertisingServiceInfos_)
                if (info->advertisingService == service) {
                    info->unitId = Text(adId);
                    break;
                }
        }
        if (!IsCrossPromo(service) && analyticsTracker)
            analyticsTracker->SendAdRespond(*service, module, delay, result, error, adId);
        CustomDebug::Log(
            engine::Format("On {0} AdRespond: AdType = {1}; ", Name(service), engine::EnumToString(module)) +
            engine::Format("AdId = {0}; Result = {1}; ", Text(adId), engine::EnumToString(result)) +
            engine::Format("Error: {0}; Delay = {1}", Text(error), delay));
        OnAdRespond(module, delay, result, error, adId);
    }
    void AdvertisingService_OnAdHide(IAdvertisingService* service, AdModule module, AdActionResultType result,
                                     const AdText& error, const AdText& adId) {
        // Lowered first, so listeners and the callback already see the advert as closed.
        IsShowing = false;
        CustomDebug::Log(engine::Format("On {0} AdHide: AdType = {1}; ", Name(service), engine::EnumToString(module)) +
                         engine::Format("AdId = {0}; Result = {1}; Error: {2};", Text(adId),
                                        engine::EnumToString(result), Text(error)));
        OnAdHide(module, result, error, adId);
        // Comes after the OnAdHide listeners. Following a failed show the callback is already
        // empty, so nothing is answered twice.
        Answer(advertisingHideCallback, result);
    }
    void AdvertisingService_OnAdClick(IAdvertisingService* service, AdModule module, const AdText& adId) {
        if (!IsCrossPromo(service) && analyticsTracker)
            analyticsTracker->SendAdClick(*service, module, adId, AdvertisingPlacement);
        CustomDebug::Log(engine::Format("On {0} AdClick: AdType = {1}; ", Name(service), engine::EnumToString(module)) +
                         "AdId = " + Text(adId) + ";");
        OnAdClick(module, adId, AdvertisingPlacement);
    }

    // The services outlive the manager's controllers in tests, so no handler may stay behind.
    void Unsubscribe() {
        // The list is not trimmed when a service starts, so for a started service this removes a
        // handler that is already gone.
        for (const auto& service : pendingServices_) service->OnServiceInitialized() -= ServiceHandler();
        // Mirrors SubscribeOnServiceEvents; an event added there needs its removal here, with the
        // same signature.
        for (const auto& implementor : subscribed_) {
            implementor->OnAdClick() -= engine::Action<IAdvertisingService*, AdModule, const AdText&>(
                this, &AdvertisingController::AdvertisingService_OnAdClick);
            implementor->OnAdShow() -=
                engine::Action<IAdvertisingService*, AdModule, AdActionResultType, int, const AdText&, const AdText&>(
                    this, &AdvertisingController::AdvertisingService_OnAdShow);
            implementor->OnAdHide() -=
                engine::Action<IAdvertisingService*, AdModule, AdActionResultType, const AdText&, const AdText&>(
                    this, &AdvertisingController::AdvertisingService_OnAdHide);
            implementor->OnAdExpire() -= engine::Action<IAdvertisingService*, AdModule, int, const AdText&>(
                this, &AdvertisingController::AdvertisingService_OnAdExpire);
            implementor->OnAdRequested() -= engine::Action<IAdvertisingService*, AdModule, const AdText&>(
                this, &AdvertisingController::AdvertisingService_OnAdRequested);
            implementor->OnAdRespond() -=
                engine::Action<IAdvertisingService*, AdModule, int, AdActionResultType, const AdText&, const AdText&>(
                    this, &AdvertisingController::AdvertisingService_OnAdRespond);
            implementor->OnImpressionDataReceive() -=
                engine::Action<IAdvertisingService*, AdModule, const AdText&, const AdText&, float>(
                    this, &AdvertisingController::AdvertisingService_OnImpressionDataReceive);
        }
    }

    // Guards the entry list and the unit ids written through it. The two lists below it are filled
    // by Initialize and read by Unsubscribe without the lock.
    mutable std::mutex mutex_;
    std::vector<InfoPtr> advertisingServiceInfos_;
    // Holds started services too, despite the name, and keeps them alive until their handlers are
    // removed.
    std::vector<std::shared_ptr<IAdvertisingService>> pendingServices_;
    std::vector<std::shared_ptr<T>> subscribed_;
};

}  // namespace Modules::Advertising
