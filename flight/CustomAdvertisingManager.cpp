/*
 * Extends the framework's advertising manager with the game's events, popups and pausing. A
 * request goes from ShowVideo or ShowInterstitial to TryShowAdByModule, whose result callback
 * reports the outcome to the caller. Separately, the controller callbacks follow the advert on
 * screen: a successful show pauses and mutes the game, and the hide undoes both. The file also
 * feeds player data to the framework, passing on purchases and the match count as events once
 * InitListeners has run.
 */
#include "flight/CustomAdvertisingManager.h"

#include <climits>

#include "flight/AudioManager.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "monetization/KXStoreManager.h"
#include "monetization/ads/AdAvailabilityParameterType.h"
#include "platform/core/StaticState.h"
#include "platform/device/Analytics.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIPopupManager.h"

using namespace Modules::Advertising;

INIT_QUEUE_REGISTER_SERVICE(CustomAdvertisingManager);

namespace {

// Returns a reference to the pointer, so that Instance can fill it while the destructor and the
// static reset can clear it.
CustomAdvertisingManager*& CachedInstance() {
    static CustomAdvertisingManager* instance = nullptr;
    return instance;
}
engine::StaticReset reset_{"CustomAdvertisingManager", [] { CachedInstance() = nullptr; }};

// The event is dropped when there is no statistics manager.
void SendSimple(const char* name) {
    if (auto* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendSimpleEvent(name, AnalyticsType::DefaultGame);
}

// Show and hide pause and mute with the same sender: the game shell when it
// exists, else the sound manager itself.
void SetFullScreenAdShowing(bool isShowing) {
    GameManager* game = GameManager::InstanceIfExist();
    // One flag drives both directions: true pauses, false resumes.
    if (game) game->PauseGame(isShowing, game);
    auto* audio = AudioManager::InstanceIfExist();
    if (!audio) return;
    // The two managers are different pointer types, so the cast gives the choice a common type.
    // The unmute has to name the same sender as the mute it ends.
    const engine::Component* sender = game ? static_cast<const engine::Component*>(game) : audio;
    if (isShowing)
        audio->MuteSounds(sender);
    else
        audio->UnMuteSounds(sender);
}

void ShowOverlaidPopup(GUIPopupType type) {
    if (auto* popups = GUIPopupManager::Instance()) popups->ShowPopup(type, nullptr, true, true, false);
}

}  // namespace

AdvertisingNecessaryGameData::~AdvertisingNecessaryGameData() {
    // Nothing was subscribed if InitListeners never ran.
    if (!listening_) return;
    // Owner and key identify the subscription, so the lambda can be empty here. The keys must
    // match those used in InitListeners.
    KXStoreManager::OnRestoreComplete -= engine::Action<bool>::Keyed(this, "restore", [](bool) {});
    KXStoreManager::OnPurchaseSuccessful -=
        engine::Action<const PurchaseCallbackInfo&>::Keyed(this, "purchase", [](const PurchaseCallbackInfo&) {});
    StatisticsManager::OnMatchesCountChanged() -=
        engine::Action<int>(this, &AdvertisingNecessaryGameData::OnMatchesCountChanged);
}

// Without a statistics manager the player counts as level 0.
int AdvertisingNecessaryGameData::CurrentPlayerLevel() const {
    auto* statistics = StatisticsManager::InstanceIfExist();
    return statistics ? statistics->MatchesCount() : 0;
}

void AdvertisingNecessaryGameData::InitListeners() {
    // A repeated call must not subscribe twice, or one purchase would be announced twice.
    if (listening_) return;
    listening_ = true;
    // The restore result is ignored: listeners hear of a list update after a failed restore too,
    // and need to check the purchases themselves.
    KXStoreManager::OnRestoreComplete += engine::Action<bool>::Keyed(this, "restore", [this](bool) { OnPurchase(); });
    KXStoreManager::OnPurchaseSuccessful += engine::Action<const PurchaseCallbackInfo&>::Keyed(
        this, "purchase", [this](const PurchaseCallbackInfo&) { OnPurchase(); });
    StatisticsManager::OnMatchesCountChanged() +=
        engine::Action<int>(this, &AdvertisingNecessaryGameData::OnMatchesCountChanged);
}

CustomAdvertisingManager::~CustomAdvertisingManager() {
    // Only the cached manager clears the pointer; destroying another instance leaves it alone.
    if (CachedInstance() == this) CachedInstance() = nullptr;
    if (clickSubscribed_) OnAdClick() -= engine::Action<AdModule>(this, &CustomAdvertisingManager::OnClick);
}

CustomAdvertisingManager* CustomAdvertisingManager::Instance() {
    auto& instance = CachedInstance();
    // The lookup runs until it succeeds once. The cast gives null if the framework's manager is
    // absent or of another class, and the next call then tries again.
    if (!instance) instance = dynamic_cast<CustomAdvertisingManager*>(AdvertisingManager::Instance());
    return instance;
}

void CustomAdvertisingManager::Initialize(
    const Services& adServices, std::shared_ptr<Modules::General::Abstraction::IAdvertisingNecessaryInfo> info,
    const AbTestData& abTestData, const Rules* rules, const Placements* placements) {
    // The info pointer is moved into the base call and must not be used after it.
    AdvertisingManager::Initialize(adServices, std::move(info), abTestData, rules, placements);
    OnAdClick() += engine::Action<AdModule>(this, &CustomAdvertisingManager::OnClick);
    // Tells the destructor that there is a click handler to take off.
    clickSubscribed_ = true;
}

void CustomAdvertisingManager::FillPreDefinedAvailabilityParameters() {
    // The base adds its rules first, so that the ones below can replace them.
    AdvertisingManager::FillPreDefinedAvailabilityParameters();
    using Modules::General::Abstraction::AdAvailabilityParameter;
    // Last in their placements; they replace the framework's rules of the same name.
    availabilityParametersLib.Add(std::make_shared<AdAvailabilityParameter>(
        AdModule::Banner, AdAvailabilityParameterType::DefaultParameter,
        [this](const std::string& placement) {
            const auto* levels = LevelsManager::InstanceIfExist();
            const Level* level = levels ? levels->currentLevel : nullptr;
            // A banner is allowed only during flight, and only if the framework also finds one
            // available. Without a level manager or a current level the answer is no.
            return level && level->CurrentLevelState() == LevelState::Flying && IsBannerAvailable(placement);
        },
        INT_MAX));
    availabilityParametersLib.Add(std::make_shared<AdAvailabilityParameter>(
        AdModule::Interstitial, AdAvailabilityParameterType::NoShowingSubscription,
        [](const std::string&) {
            // An interstitial is held back while one of three subscription popups is open. With no
            // popup manager none can be open, so it is allowed.
            const auto* popups = GUIPopupManager::InstanceIfExist();
            if (!popups) return true;
            for (GUIPopupType type : {GUIPopupType::FirstLaunchSubscription, GUIPopupType::RenewableSubscription,
                                      GUIPopupType::FoolishSubscription})
                if (popups->IsPopupActive(type)) return false;
            return true;
        },
        INT_MAX));
}

void CustomAdvertisingManager::OnClick(AdModule module) {
    switch (module) {
        case AdModule::RewardedVideo:
            return SendSimple("video_click");
        case AdModule::Interstitial:
            return SendSimple("interstitial_click");
        case AdModule::Banner:
            return SendSimple("banner_click");
        default:
            // Other modules have no click event.
            return;
    }
}

// Asks for a rewarded video and passes true to the callback only on Success. For NotAvailable, the
// request events are sent, the NoVideo popup opens and the callback gets false.
void CustomAdvertisingManager::ShowVideo(std::function<void(bool)> callback, const std::string& placement) {
    // Sent on each call, before it is known whether a video can be shown.
    SendSimple("video_time");
    TryShowAdByModule(AdModule::RewardedVideo, placement, Callback([callback](AdActionResultType result) {
                          bool answer = false;
                          // Without internet the attempt is not counted as a request; only the
                          // popup appears, and the answer stays false.
                          if (result == AdActionResultType::NoInternet) {
                              ShowOverlaidPopup(GUIPopupType::NoInternet);
                          } else {
                              engine::Analytics::CustomEvent("video_request");
                              SendSimple("video_request");
                              if (result == AdActionResultType::NotAvailable) ShowOverlaidPopup(GUIPopupType::NoVideo);
                              answer = result == AdActionResultType::Success;
                          }
                          // An empty callback is allowed; calling it unchecked would throw.
                          if (callback) callback(answer);
                      }));
}

// The callback gets no result and runs after a failure as well, so the caller's flow continues
// whether or not an advert was shown.
void CustomAdvertisingManager::ShowInterstitial(const std::string& placement, std::function<void()> callback) {
    SendSimple("interstitial_time");
    TryShowAdByModule(AdModule::Interstitial, placement, Callback([callback](AdActionResultType result) {
                          if (result != AdActionResultType::NoInternet) {
                              engine::Analytics::CustomEvent("interstitial_request");
                              SendSimple("interstitial_request");
                          }
                          if (callback) callback();
                      }));
}

void CustomAdvertisingManager::ShowBanner() {
    // Unlocking does not depend on the flag, while HideBanner locks only once until the next
    // ShowBanner. Both must use the same LockReason.
    UnlockAd(AdModule::Banner, LockReason);
    isBannerLocked_ = false;
}

void CustomAdvertisingManager::HideBanner() {
    if (isBannerLocked_) return;
    LockAd(AdModule::Banner, LockReason);
    isBannerLocked_ = true;
}

void CustomAdvertisingManager::Controller_OnAdShow(AdModule module, AdActionResultType result, int delay,
                                                   const AdText& error, const AdText& adId,
                                                   const std::string& placement) {
    // The base handles every result first; the game's own steps follow only for Success.
    AdvertisingManager::Controller_OnAdShow(module, result, delay, error, adId, placement);
    if (result != AdActionResultType::Success) return;
    switch (module) {
        case AdModule::RewardedVideo:
            SetFullScreenAdShowing(true);
            SendSimple("video_show");
            break;
        case AdModule::Banner:
            SendSimple("banner_load");
            // Set when the banner has shown, not when ShowBanner is called.
            isBannerShowing_ = true;
            break;
        case AdModule::Interstitial:
            SetFullScreenAdShowing(true);
            SendSimple("interstitial_show");
            if (auto* statistics = StatisticsManager::InstanceIfExist())
                statistics->SetLastMatchWithInterstitial(statistics->MatchesCount());
            break;
        default:
            break;
    }
}

// The result is not checked here: pause and mute are lifted even if the hide reports a failure, so
// the game does not stay frozen.
void CustomAdvertisingManager::Controller_OnAdHide(AdModule module, AdActionResultType result, const AdText& error,
                                                   const AdText& adId) {
    AdvertisingManager::Controller_OnAdHide(module, result, error, adId);
    if (module == AdModule::RewardedVideo || module == AdModule::Interstitial)
        SetFullScreenAdShowing(false);
    else if (module == AdModule::Banner)
        isBannerShowing_ = false;
}
