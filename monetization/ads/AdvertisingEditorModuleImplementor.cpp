/*
 * Imitates the life cycle of a loaded advert on top of a module base. Initialize schedules a
 * successful response, which makes the advert available; a successful show uses it up; a hide
 * reported by the canvas is passed on and schedules the next response. The canvas event is shared
 * by the three kinds, so the handler filters by kind.
 */
#include "monetization/ads/AdvertisingEditorModuleImplementor.h"

#include "framework/Scheduler.h"
#include "monetization/ads/AdvertisingEditorCanvas.h"
#include "monetization/ads/BannerModuleImplementor.h"
#include "monetization/ads/InterstitialModuleImplementor.h"
#include "monetization/ads/RewardedVideoModuleImplementor.h"
#include "platform/core/MainThread.h"

namespace Modules::Advertising {

template <class Base>
AdvertisingEditorModuleImplementor<Base>::AdvertisingEditorModuleImplementor(IAdvertisingService* service,
                                                                             AdvertisingEditorSettings& settings)
    : Base(service), advertisingEditorSettings(&settings) {
    // The event is static and holds this object's address, so the destructor has to remove the
    // same pairing of object and method.
    AdvertisingEditorCanvas::OnEditorAdHide() += engine::Action<::AdModule, AdActionResultType>(
        this, &AdvertisingEditorModuleImplementor::AdvertisingEditorCanvas_OnEditorAdHide);
}

template <class Base>
AdvertisingEditorModuleImplementor<Base>::~AdvertisingEditorModuleImplementor() {
    *alive_ = false;
    AdvertisingEditorCanvas::OnEditorAdHide() -= engine::Action<::AdModule, AdActionResultType>(
        this, &AdvertisingEditorModuleImplementor::AdvertisingEditorCanvas_OnEditorAdHide);
}

template <class Base>
void AdvertisingEditorModuleImplementor<Base>::Initialize() {
    DelayedAdRespondCall(ModuleSettings().firstLoadDelay);
}

template <class Base>
void AdvertisingEditorModuleImplementor<Base>::Invoke_OnAdRespond(int delay, AdActionResultType responseResultType,
                                                                  const AdText& errorDescription,
                                                                  const AdText& adIdentifier) {
    // Set before the base call, so code reached from there already reads the advert as available.
    // Another result leaves the flag as it was.
    if (responseResultType == AdActionResultType::Success) isAvailable = true;
    Base::Invoke_OnAdRespond(delay, responseResultType, errorDescription, adIdentifier);
}

template <class Base>
void AdvertisingEditorModuleImplementor<Base>::Invoke_OnAdShow(AdActionResultType responseResultType, int delay,
                                                               const AdText& errorDescription,
                                                               const AdText& adIdentifier) {
    // A shown advert is used up; the flag stays false until a later successful response.
    if (responseResultType == AdActionResultType::Success) isAvailable = false;
    Base::Invoke_OnAdShow(responseResultType, delay, errorDescription, adIdentifier);
}

template <class Base>
void AdvertisingEditorModuleImplementor<Base>::DelayedAdRespondCall(int delay) {
    // A weak pointer lets a waiting request outlive the implementor without keeping its token
    // alive.
    std::weak_ptr<bool> alive = alive_;
    auto schedule = [this, alive, delay] {
        General::Abstraction::IScheduler* scheduler = General::Scheduler::Instance();
        // Without a scheduler the report is dropped, and availability does not change.
        if (!scheduler) return;
        scheduler->CallMethodWithDelay(
            scheduler,
            [this, alive, delay] {
                // Once alive_ has been destroyed, lock() gives an empty pointer and the call
                // through this is skipped. The delay waited is also the delay reported.
                if (alive.lock()) Invoke_OnAdRespond(delay, AdActionResultType::Success, "", "");
            },
            static_cast<float>(delay), false);
    };
    // The scheduler takes requests from any thread, but off the main thread
    // it cannot be made: then the request goes over through the main thread.
    if (engine::MainThread::IsMainThread() || General::Scheduler::InstanceIfExist()) {
        schedule();
    } else {
        engine::MainThread::Post(schedule);
    }
}

template <class Base>
void AdvertisingEditorModuleImplementor<Base>::AdvertisingEditorCanvas_OnEditorAdHide(::AdModule module,
                                                                                      AdActionResultType result) {
    // A hidden banner, for example, also reaches the interstitial and rewarded video implementors,
    // which stop here.
    if (module != this->AdModule()) return;
    this->Invoke_OnAdHide(result, std::nullopt, AdText("adIdentifier"));
    // The next load starts after the hide whatever its result, so an advert is available again
    // once reloadDelay has passed.
    DelayedAdRespondCall(ModuleSettings().reloadDelay);
}

// The member definitions live in this source file, so other files can link just the bases
// instantiated here; a further base needs its own line.
template class AdvertisingEditorModuleImplementor<BannerModuleImplementor>;
template class AdvertisingEditorModuleImplementor<InterstitialModuleImplementor>;
template class AdvertisingEditorModuleImplementor<RewardedVideoModuleImplementor>;

}  // namespace Modules::Advertising
