/*
 * Shows and hides adverts of four kinds by picking a ready entry from the controller's list and
 * calling its controlledElement. A show request records the placement and callback, marks
 * IsShowing and then calls the service; when no entry is ready it is answered NotAvailable at
 * once. Banners are answered by the show event and are hidden through the entry that showed them.
 * The cross-promo controller also keeps a show count and a window start in the preferences, and
 * its show event completes the bookkeeping that the request began.
 */
#include "monetization/ads/AdControllers.h"

#include <algorithm>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/DateTime.h"

namespace Modules::Advertising {

namespace {

// Writes the result even when it is null, so the caller's pointer can't keep an entry from an
// earlier query; out may be null when just the yes or no is wanted. Controller has to be named in
// the call, while Info is deduced.
template <class Controller, class Info>
bool Found(const Info& found, Info* out) {
    if (out) *out = found;
    return found != nullptr;
}

}  // namespace

bool InterstitialController::IsInterstitialAvailable(const std::string& placement, InfoPtr* info) const {
    return Found<InterstitialController>(FindReady(placement), info);
}

void InterstitialController::ShowInterstitial(const std::string& placement, AdCallback callback) {
    // Turned down before the two fields below are written, so a request made during a show leaves
    // that show's placement and callback as they were.
    if (IsShowing || Entries().empty()) return Answer(callback, AdActionResultType::NotAvailable);
    AdvertisingPlacement = placement;
    advertisingHideCallback = callback;
    if (auto info = FindReady(placement)) {
        // Set before the service is called, so a second request made from inside that call is
        // answered NotAvailable instead of starting another advert.
        IsShowing = true;
        info->controlledElement->ShowInterstitial(placement);
        return;
    }
    Answer(callback, AdActionResultType::NotAvailable);
}

void InterstitialController::HideInterstitial(const AdCallback& callback) {
    IsShowing = false;
    Answer(callback, AdActionResultType::Error);
    throw engine::NotImplementedException("HideInterstitial method for IInterstitial not implemented");
}

bool RewardedVideoController::IsRewardedVideoAvailable(const std::string& placement, InfoPtr* info) const {
    return Found<RewardedVideoController>(FindReady(placement), info);
}

void RewardedVideoController::ShowVideo(const std::string& placement, AdCallback callback) {
    if (IsShowing || Entries().empty()) return Answer(callback, AdActionResultType::NotAvailable);
    AdvertisingPlacement = placement;
    advertisingHideCallback = callback;
    // Looked up afresh even if the caller has just asked IsRewardedVideoAvailable, as the entry
    // found then may no longer be ready.
    if (auto info = FindReady(placement)) {
        IsShowing = true;
        info->controlledElement->ShowVideo(placement);
        return;
    }
    Answer(callback, AdActionResultType::NotAvailable);
}

void RewardedVideoController::HideRewardedVideo(const AdCallback& callback) {
    IsShowing = false;
    Answer(callback, AdActionResultType::Error);
    throw engine::NotImplementedException("HideRewardedVideo method for IRewardedVideo not implemented");
}

bool BannerController::IsBannerAvailable(const std::string& placement, InfoPtr* info) const {
    return Found<BannerController>(FindReady(placement), info);
}

void BannerController::ShowBanner(const std::string& placement, AdCallback callback) {
    // An empty name keeps the placement of the previous request: after a show at "Menu", a show at
    // "" asks for "Menu" again.
    if (!placement.empty()) AdvertisingPlacement = placement;
    ShowBanner(std::move(callback));
}

void BannerController::ShowBanner(AdCallback callback) {
    bool wasShowing = IsShowing;
    if (wasShowing) {
        // Answered now; the pending callback of the show in flight stays, so
        // the service's show event does not answer this request again.
        return Answer(callback, AdActionResultType::Success);
    }
    // Stored before the service is called, because AdvertisingService_OnAdShow takes the callback
    // from this field and the event may arrive while ShowBanner is still running.
    advertisingHideCallback = callback;
    if (!Entries().empty())
        if (auto info = FindReady(AdvertisingPlacement)) {
            IsShowing = true;
            // Kept so that HideBanner reaches the service that drew the banner, even if FindReady
            // would pick another entry by then.
            activeBannerServiceInfo_ = info;
            info->controlledElement->ShowBanner(AdvertisingPlacement);
            return;
        }
    // Nothing was started for this request, so the field is emptied before the direct answer; a
    // later show event would otherwise answer the same callback again.
    advertisingHideCallback = nullptr;
    Answer(callback, AdActionResultType::NotAvailable);
}

void BannerController::HideBanner(const AdCallback& callback) {
    if (IsShowing && !activeBannerServiceInfo_) {
        Answer(callback, AdActionResultType::Error);
        CustomDebug::LogError("No active banner showing");
        return;
    }
    if (IsShowing) {
        IsShowing = false;
        activeBannerServiceInfo_->controlledElement->HideBanner();
        activeBannerServiceInfo_ = nullptr;
    }
    // Hiding while no banner is showing also ends here and counts as Success, so callers may hide
    // without checking first.
    Answer(callback, AdActionResultType::Success);
}

void BannerController::AdvertisingService_OnAdShow(IAdvertisingService* service, AdModule module,
                                                   AdActionResultType result, int delay, const AdText& error,
                                                   const AdText& adId) {
    AdvertisingController::AdvertisingService_OnAdShow(service, module, result, delay, error, adId);
    // Taken out of the field and the field emptied before answering, so a callback that asks for
    // another banner can store its own without having it wiped afterwards.
    auto callback = std::move(advertisingHideCallback);
    advertisingHideCallback = nullptr;
    Answer(callback, result);
}

std::int32_t CrossPromoController::NowInSeconds() {
    // Clamping keeps the order of times at the limit: 2147483648 is stored as 2147483647, where a
    // plain cast would give a negative number.
    std::int64_t seconds = engine::DateTime::Now().ToUnixTimeSeconds();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

int CrossPromoController::CountInterstitialShownPerDay() const { return engine::PlayerPrefs::GetInt(TimesShownKey, 0); }
void CrossPromoController::SetCountInterstitialShownPerDay(int value) {
    engine::PlayerPrefs::SetInt(TimesShownKey, value);
}
int CrossPromoController::FirstInterstitialShownDataInSeconds() const {
    return engine::PlayerPrefs::GetInt(FirstShownKey, -1);
}
void CrossPromoController::SetFirstInterstitialShownDataInSeconds(int value) {
    engine::PlayerPrefs::SetInt(FirstShownKey, value);
}

void CrossPromoController::UpdateInterstitialDailyData() {
    // In 64 bits: the stored 32-bit values may lie far apart.
    std::int64_t elapsed =
        static_cast<std::int64_t>(NowInSeconds()) - static_cast<std::int64_t>(FirstInterstitialShownDataInSeconds());
    // Exactly 86400 seconds still belongs to the window; 86401 ends it. With the unset start of -1
    // the elapsed time is the whole Unix time plus one, so the count is cleared too. The start
    // isn't moved here, so each call clears the count again until a show event stores a new start.
    if (elapsed > 86400) SetCountInterstitialShownPerDay(0);
}

bool CrossPromoController::IsInterstitialAvailable(const std::string&, InfoPtr* info) {
    // Asking for availability can therefore write to the preferences; it runs even when no entry
    // turns out to be ready.
    UpdateInterstitialDailyData();
    InfoPtr found;
    // The first ready entry in list order wins, and the placement plays no part in the choice.
    for (const auto& entry : Entries())
        if (entry->controlledElement->IsInterstitialAvailable()) {
            found = entry;
            break;
        }
    return Found<CrossPromoController>(found, info);
}

void CrossPromoController::ShowInterstitial(const std::string& placement, AdCallback callback) {
    if (!IsShowing && !Entries().empty()) {
        AdvertisingPlacement = placement;
        advertisingHideCallback = callback;
        InfoPtr info;
        if (IsInterstitialAvailable(placement, &info)) {
            // The availability call has already cleared an outdated count, so a 5 left from an old
            // window becomes 1 here, not 6. Written before the show so that an event raised inside
            // that call reads the new count.
            SetCountInterstitialShownPerDay(CountInterstitialShownPerDay() + 1);
            IsShowing = true;
            info->controlledElement->ShowInterstitial();
            return;
        }
    }
    Answer(callback, AdActionResultType::NotAvailable);
}

void CrossPromoController::AdvertisingService_OnAdShow(IAdvertisingService* service, AdModule module,
                                                       AdActionResultType result, int delay, const AdText& error,
                                                       const AdText& adId) {
    AdvertisingController::AdvertisingService_OnAdShow(service, module, result, delay, error, adId);
    // A count of 1 marks the first show of a window, so its time becomes the window's start. Shows
    // 2, 3 and later leave it alone, which keeps the window from sliding forward with each show.
    if (CountInterstitialShownPerDay() == 1) SetFirstInterstitialShownDataInSeconds(NowInSeconds());
}

void CrossPromoController::SetSubscriptionPopupActive(bool isActive) {
    // Passed to each entry whether or not it has an advert ready, so whichever one shows next
    // knows the state.
    for (const auto& entry : Entries()) entry->controlledElement->SetIsSubscriptionPopupActive(isActive);
}

}  // namespace Modules::Advertising
