/*
 * Decides when banners, interstitials and rewarded videos may appear, on top of the base manager's
 * controllers. Initialization subscribes to application and player events, stores the A/B data and
 * then hands over to the base. Rules are registered by name, placements list those names, and a
 * show request is answered by the rules of its placement, with cross promotion taking precedence
 * for interstitials. Show and hide reports feed back the counter, the time stamp and the sound
 * block. The player information and A/B data must be set before a rule reads them, because their
 * accessors throw otherwise.
 */
#include "monetization/ads/AdvertisingManager.h"

#include <climits>

#include "framework/Scheduler.h"
#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "framework/native/KXApplicationStateRegister.h"
#include "host/Ioc/ServiceProviderExtension.h"
#include "monetization/ads/AdAvailabilityParameterType.h"
#include "monetization/ads/AdPlacementType.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"

namespace Modules::Advertising {

INIT_QUEUE_REGISTER_SERVICE(AdvertisingManager);

using General::Abstraction::AdAvailabilityParameter;
using General::Abstraction::AdPlacementModel;
using General::Abstraction::AdPlacementType;
using General::ServicesInitialization::InitializationStatus;
using Type = AdAvailabilityParameterType;

namespace {

// A function-local static is built on first use, so it is ready whatever the order in which static
// objects of different files are constructed.
std::shared_ptr<IAdvertisingManager>& CachedInstance() {
    static std::shared_ptr<IAdvertisingManager> instance;
    return instance;
}
// Drops the shared pointer, so the next Instance() call asks the services again.
engine::StaticReset reset_{"AdvertisingManager", [] { CachedInstance().reset(); }};

using Keys = std::vector<std::string>;

}  // namespace

AdvertisingManager::AdvertisingManager() = default;

// The events hold handlers bound to this object, so they must be removed before it goes.
AdvertisingManager::~AdvertisingManager() { Unsubscribe(); }

// A null answer from the services is not final: the next call asks again. The returned pointer is
// owned by the cache, so callers must not delete it.
IAdvertisingManager* AdvertisingManager::Instance() {
    auto& instance = CachedInstance();
    if (!instance) instance = General::Services::AdvertisingManager();
    return instance.get();
}

// The registered settings must be an AdvertisingManagerSettings. With none, or another
// implementation, Failed is reported before anything has been subscribed or changed.
void AdvertisingManager::InitilizeService(Trellis::Ioc::IServiceContainer& container,
                                          engine::Action<> onCompleteCallback, ErrorCallback onErrorCallback) {
    auto settings = Trellis::Ioc::ServiceProviderExtension::GetService<IAdvertisingManagerSettings>(container);
    auto* record = dynamic_cast<AdvertisingManagerSettings*>(settings.get());
    if (!record) {
        if (onErrorCallback) onErrorCallback(this, InitializationStatus::Failed);
        return;
    }
    // Kept in a member because the handler needs its own handle to remove itself. It does so
    // before reporting, so a later status does not call the callbacks a second time.
    initializedHandler_ = [this, onCompleteCallback, onErrorCallback](InitializationStatus status) {
        ServicesInitializer::OnInitialized.Remove(initializedHandler_);
        if (status == InitializationStatus::Failed) {
            if (onErrorCallback) onErrorCallback(this, status);
        } else if (status != InitializationStatus::Warning && onCompleteCallback) {
            onCompleteCallback();
        }
    };
    // Added before Initialize, so a status raised while that call is running is not missed.
    ServicesInitializer::OnInitialized.Add(initializedHandler_);
    // Set before Initialize, so a rule checked during it already sees the player's switch.
    isBannerAndInterstitialOff_ = record->IsBannerAndInterstitialOff;
    // Absent optional rules and placements become null pointers. The others point into the
    // settings record, which the local shared pointer keeps alive during the call.
    Initialize(record->AdServices, record->AdvertisingInfo, record->AbTestData,
               record->AdAvailabilityParameters ? &*record->AdAvailabilityParameters : nullptr,
               record->AdvertisingPlacements ? &*record->AdvertisingPlacements : nullptr);
}

// The order matters: player information, A/B data and the reward controller are in place before
// the base starts the ad services, whose reports can lead to rule checks.
void AdvertisingManager::Initialize(const Services& adServices,
                                    std::shared_ptr<General::Abstraction::IAdvertisingNecessaryInfo> advertisingInfo,
                                    const AbTestData& abTestData, const Rules* rules, const Placements* placements) {
    General::KXApplicationStateRegister::OnApplicationEnteredBackground +=
        engine::Action<bool>(this, &AdvertisingManager::OnBackground);
    advertisingNecessaryInfo_ = std::move(advertisingInfo);
    if (advertisingNecessaryInfo_) {
        advertisingNecessaryInfo_->OnPersonalDataDeletingDetect() +=
            engine::Action<>(this, &AdvertisingManager::OnPersonalDataDeletingDetect);
        advertisingNecessaryInfo_->OnPurchasesListUpdate() +=
            engine::Action<>(this, &AdvertisingManager::OnPurchasesListUpdate);
        advertisingNecessaryInfo_->OnPlayerLevelUpdate() +=
            engine::Action<int>(this, &AdvertisingManager::OnPlayerLevelUpdate);
    }
    // Set even without player information, since the background subscription above has been made
    // in either case. It also lets the destructor clean up if the loop below throws.
    subscribed_ = true;
    std::map<std::string, General::Abstraction::AbTestRvSettings> rewards;
    // One object may implement several of these interfaces, so each cast is tried separately. For
    // the in-game and cross promotion data a later object replaces an earlier one; a null entry
    // fails the casts and is passed over.
    for (const auto& data : abTestData) {
        if (auto inGame = std::dynamic_pointer_cast<IInGameAdvertisingAbTestData>(data)) {
            inGameAdvertisingAbTestData_ = inGame;
            analyticsTracker.ShareAdvertisingAvailabilityEventInfo(inGame->advertisingAvailabilityEventInfo());
        }
        // Placement names must be unique across the reward data of the whole list. emplace reports
        // a repeated name with false, and the exception then leaves before the base is
        // initialized.
        if (auto rewardData = std::dynamic_pointer_cast<General::Abstraction::IAbTestRewardSettingsData>(data))
            for (const auto& entry : rewardData->GetRewardsSettings())
                if (!rewards.emplace(entry.PlacementName(), entry.RvSettings()).second)
                    throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                                    entry.PlacementName());
        if (auto crossPromo = std::dynamic_pointer_cast<General::Abstraction::ICrossPromoAdvertisingAbTestData>(data))
            crossPromoAdvertisingAbTestData_ = crossPromo;
    }
    adsRewardedVideoPlacementsController_ = std::make_unique<AdsRewardedVideoPlacementsController>(std::move(rewards));
    BaseAdvertisingManager::Initialize(adServices, rules, placements);
}

// Without a completed subscription step there is nothing to remove. The actions are built anew
// here and match the added ones by object and method, so both lists must be kept in step.
void AdvertisingManager::Unsubscribe() {
    if (!subscribed_) return;
    General::KXApplicationStateRegister::OnApplicationEnteredBackground -=
        engine::Action<bool>(this, &AdvertisingManager::OnBackground);
    if (advertisingNecessaryInfo_) {
        advertisingNecessaryInfo_->OnPersonalDataDeletingDetect() -=
            engine::Action<>(this, &AdvertisingManager::OnPersonalDataDeletingDetect);
        advertisingNecessaryInfo_->OnPurchasesListUpdate() -=
            engine::Action<>(this, &AdvertisingManager::OnPurchasesListUpdate);
        advertisingNecessaryInfo_->OnPlayerLevelUpdate() -=
            engine::Action<int>(this, &AdvertisingManager::OnPlayerLevelUpdate);
    }
}

// Throws instead of returning null, so a rule or query that needs player data fails loudly when
// Initialize was given none.
General::Abstraction::IAdvertisingNecessaryInfo& AdvertisingManager::advertisingNecessaryInfo() const {
    if (!advertisingNecessaryInfo_)
        throw engine::NotImplementedException(
            "Empty value for advertisingNecessaryInfo. You should call Initialize before use them.");
    return *advertisingNecessaryInfo_;
}

// Present if one of the A/B data objects implemented the interface; the level, delay and switch
// rules throw without it.
IInGameAdvertisingAbTestData& AdvertisingManager::inGameAdvertisingAbTestData() const {
    if (!inGameAdvertisingAbTestData_)
        throw engine::NotImplementedException("Empty value for inGameAdvertisingAbTestData.");
    return *inGameAdvertisingAbTestData_;
}

// Cross promotion is optional, so code that can run without it tests the pointer itself, as the
// CrossPromoAbTestDataExist rule does.
General::Abstraction::ICrossPromoAdvertisingAbTestData& AdvertisingManager::crossPromoAdvertisingAbTestData() const {
    if (!crossPromoAdvertisingAbTestData_)
        throw engine::NotImplementedException("Empty value for advertisingAbTestData.");
    return *crossPromoAdvertisingAbTestData_;
}

// Registers checks, without running them. The lambdas hold this and read the state at the moment
// of the check, so later changes to level, subscription or counters count without registering
// again.
void AdvertisingManager::FillPreDefinedAvailabilityParameters() {
    BaseAdvertisingManager::FillPreDefinedAvailabilityParameters();
    auto add = [&](AdModule module, const char* name, AdAvailabilityParameter::Check check, int priority = 0) {
        availabilityParametersLib.Add(
            std::make_shared<AdAvailabilityParameter>(module, name, std::move(check), priority));
    };
    auto personalData = [this](const std::string&) { return !advertisingNecessaryInfo().IsPersonalDataDeleted(); };
    auto noSubscription = [this](const std::string&) { return !isSubscriptionShowing_; };
    // A function rather than a reference: the data is looked up when a rule runs, so registering
    // does not throw when it is absent.
    auto ab = [this] { return &inGameAdvertisingAbTestData(); };
    add(AdModule::RewardedVideo, Type::PersonalDataNotDeleted, personalData);
    add(AdModule::Banner, Type::NoShowingSubscription, noSubscription);
    add(AdModule::Banner, Type::PersonalDataNotDeleted, personalData);
    // The comparison is strict: with a minimum of 5, a player at level 5 gets no banner and one at
    // level 6 does.
    add(AdModule::Banner, Type::MinLevelForBannerShowing, [this, ab](const std::string&) {
        return advertisingNecessaryInfo().CurrentPlayerLevel() > ab()->minLevelForBannerShowing();
    });
    // Tests the pointer alone and so cannot throw, unlike the offset and daily limit rules, which
    // use the throwing accessor. Its priority number lies far below their 0.
    add(
        AdModule::Interstitial, Type::CrossPromoAbTestDataExist,
        [this](const std::string&) { return crossPromoAdvertisingAbTestData_ != nullptr; }, INT_MIN + 1);
    // Passes in every case; it is listed for its effect on crossPromoController, whose daily count
    // the CrossPromoDailyLimit rule reads. INT_MIN places it ahead of that rule.
    add(
        AdModule::Interstitial, Type::UpdateCrossPromoDailyData,
        [this](const std::string&) {
            crossPromoController.UpdateInterstitialDailyData();
            return true;
        },
        INT_MIN);
    // n is the distance of the coming interstitial from the first one meant for cross promotion.
    // With first number 3 and offset 2, two shows so far give n = 0 and pass, three give 1 and
    // fail, four give 2 and pass: the 3rd, 5th and 7th.
    add(AdModule::Interstitial, Type::CrossPromoPresentationOffset, [this](const std::string&) {
        const auto& data = crossPromoAdvertisingAbTestData();
        // In 64 bits: the stored values are arbitrary 32-bit numbers.
        long long n = static_cast<long long>(interstitialTimesShown_) + 1 - data.xPromoFirstInterstitialShowNumber();
        if (n < 0) return false;
        long long k = data.xPromoIntersititalPresentationOffset();
        // An offset of 0 would divide by zero below; it means a single cross promotion turn, at
        // the first number itself.
        if (k == 0) return n == 0;
        return n % k == 0;
    });
    // Strictly less: a maximum of 3 passes with 0, 1 or 2 shown today, and a maximum of 0 switches
    // cross promotion off.
    add(AdModule::Interstitial, Type::CrossPromoDailyLimit, [this](const std::string&) {
        return crossPromoController.CountInterstitialShownPerDay() <
               crossPromoAdvertisingAbTestData().xPromoInterstitialMaxPerDay();
    });
    add(AdModule::Interstitial, Type::NoShowingSubscription, noSubscription);
    add(AdModule::Interstitial, Type::PersonalDataNotDeleted, personalData);
    // Measured from the last hide, which may also be that of a rewarded video. With a delay of 60,
    // an advert closed at 12:00:00 blocks this rule until 12:01:00.
    add(AdModule::Interstitial, Type::DelayBetweenInterstitials, [this, ab](const std::string&) {
        return (engine::DateTime::Now() - lastInterstitialShowDateTime_).TotalSeconds() >=
               ab()->delayBetweenInterstitials();
    });
    add(AdModule::Interstitial, Type::MinLevelForIntestitialShowing, [this, ab](const std::string&) {
        return advertisingNecessaryInfo().CurrentPlayerLevel() > ab()->minLevelForInterstitialShowing();
    });
    using Switch = bool (IInGameAdvertisingAbTestData::*)() const;
    // Pairs a rule name with the A/B getter that answers it. A new switch needs a row here and a
    // placement that lists its name.
    const std::pair<const char*, Switch> switches[] = {
        {Type::GalleryOpenInterstitialAvailable, &IInGameAdvertisingAbTestData::isNeedShowGalleryOpenInterstitials},
        {Type::GalleryCloseInterstitialAvailable, &IInGameAdvertisingAbTestData::isNeedShowGalleryCloseInterstitials},
        {Type::SettingsOpenInterstitialAvailable, &IInGameAdvertisingAbTestData::isNeedShowSettingsOpenInterstitials},
        {Type::SettingsCloseInterstitialAvailable, &IInGameAdvertisingAbTestData::isNeedShowSettingsCloseInterstitials},
        {Type::AfterBackgroundInterstitialAvailable,
         &IInGameAdvertisingAbTestData::isNeedShowInterstitialAfterBackground},
        {Type::BeforeResultInterstitialAvailable, &IInGameAdvertisingAbTestData::isNeedShowInterstitialBeforeResult},
        {Type::AfterResultInterstitialAvailable, &IInGameAdvertisingAbTestData::isNeedShowInterstitialAfterResult},
        {Type::InGameRestartInterstitialAvailable, &IInGameAdvertisingAbTestData::isNeedShowInGameRestartInterstitial},
        {Type::NineChestInterstitialAvailable, &IInGameAdvertisingAbTestData::isNeedShow9ChestInterstitial},
        {Type::InactivityInterstitialAvailable, &IInGameAdvertisingAbTestData::isNeedShowInactivityInterstitial},
    };
    // The getter is copied into the lambda because the table is local and is gone when the check
    // runs.
    for (const auto& [name, getter] : switches)
        add(AdModule::Interstitial, name, [ab, getter = getter](const std::string&) { return (ab()->*getter)(); });
    // The timer is advanced by UpdateInactivityTimer and goes back to 0 when an inactivity show
    // has reported its result.
    add(AdModule::Interstitial, Type::DelayBetweenInactivityInterstitials,
        [this, ab](const std::string&) { return inactivityTimer_ >= ab()->delayBetweenInactivityInterstitials(); });
    add(AdModule::Interstitial, Type::InterstitialBetweenLevelSegmentsAvailable,
        [ab](const std::string&) { return ab()->isNeedShowInterstitialAfterSegment(); });
    // Runs before every other rule of the placements that list it.
    for (AdModule module : {AdModule::Banner, AdModule::Interstitial})
        add(
            module, OffForPlayerRule, [this](const std::string&) { return !isBannerAndInterstitialOff_; }, INT_MIN);
}

// Builds the placements out of the rule names registered above. Interstitials form a chain, with a
// more specific placement naming the one it extends; parents are added before the placements that
// refer to them.
void AdvertisingManager::FillPreDefinedPlacements() {
    BaseAdvertisingManager::FillPreDefinedPlacements();
    const std::string defaultName = AdPlacementType::DefaultPlacement;
    const std::string withoutLimits = AdPlacementType::DefaultPlacementWithoutTimeAndMinLevelLimit;
    AddPlacement(AdPlacementModel(AdModule::Banner, defaultName,
                                  Keys{OffForPlayerRule, Type::NoShowingSubscription, Type::PersonalDataNotDeleted,
                                       Type::MinLevelForBannerShowing, Type::DefaultParameter}));
    AddPlacement(AdPlacementModel(AdModule::RewardedVideo, defaultName,
                                  Keys{Type::PersonalDataNotDeleted, Type::DefaultParameter}));
    // Leaves out the player switch, subscription and personal data rules. TryShowAdByModule covers
    // them by also checking the placement that was requested.
    AddPlacement(AdPlacementModel(
        AdModule::Interstitial, AdPlacementType::DefaultCrossPromoPlacement,
        Keys{Type::CrossPromoAbTestDataExist, Type::UpdateCrossPromoDailyData, Type::CrossPromoPresentationOffset,
             Type::CrossPromoDailyLimit, Type::DefaultCrossPromoAvailability}));
    // The extra check accepts either source, so the placement can be available when cross
    // promotion is ready but no ordinary interstitial is loaded.
    AddPlacement(AdPlacementModel(
        AdModule::Interstitial, withoutLimits,
        Keys{OffForPlayerRule, Type::NoShowingSubscription, Type::PersonalDataNotDeleted},
        [this](const std::string& p) { return IsCrossPromoAvailable() || IsInterstitialAvailable(p); }));
    // Adds the time and level limits to the placement without them, so the placements below can
    // choose which of the two to extend.
    AddPlacement(AdPlacementModel(AdModule::Interstitial, defaultName, withoutLimits,
                                  Keys{Type::DelayBetweenInterstitials, Type::MinLevelForIntestitialShowing}));
    // Extends the placement without limits, so the delay between interstitials and the minimum
    // level are not among its rules.
    AddPlacement(AdPlacementModel(AdModule::Interstitial, AdPlacementType::NineChests, withoutLimits,
                                  Keys{Type::NineChestInterstitialAvailable}));
    // These extend the default placement. GalleryOpen, for example, adds its own switch to the
    // delay and level rules there, which in turn extend the player switch, subscription and
    // personal data rules.
    const std::pair<const char*, Keys> children[] = {
        {AdPlacementType::GalleryOpen, {Type::GalleryOpenInterstitialAvailable}},
        {AdPlacementType::GalleryClose, {Type::GalleryCloseInterstitialAvailable}},
        {AdPlacementType::SettingsOpen, {Type::SettingsOpenInterstitialAvailable}},
        {AdPlacementType::SettingsClose, {Type::SettingsCloseInterstitialAvailable}},
        {AdPlacementType::Background, {Type::AfterBackgroundInterstitialAvailable}},
        {AdPlacementType::Inactivity,
         {Type::InactivityInterstitialAvailable, Type::DelayBetweenInactivityInterstitials}},
        {AdPlacementType::InGameRestart, {Type::InGameRestartInterstitialAvailable}},
        {AdPlacementType::BeforeResult, {Type::BeforeResultInterstitialAvailable}},
        {AdPlacementType::AfterResult, {Type::AfterResultInterstitialAvailable}},
        {AdPlacementType::NextLevelSegment, {Type::InterstitialBetweenLevelSegmentsAvailable}},
    };
    for (const auto& [name, keys] : children)
        AddPlacement(AdPlacementModel(AdModule::Interstitial, name, defaultName, keys));
}

// Evaluates the rules anew, so the answer can change from one call to the next. A placement that
// is not found counts as not available.
bool AdvertisingManager::IsCrossPromoAvailable() {
    const std::string name = AdPlacementType::DefaultCrossPromoPlacement;
    auto placement = adPlacementsController.GetPlacement(AdModule::Interstitial, name);
    return placement && placement->IsAvailable();
}

// Chooses the source of an interstitial. Other kinds, and interstitials while cross promotion is
// unavailable, take the base path.
void AdvertisingManager::TryShowAdByModule(AdModule module, const std::string& placement, Callback callback) {
    if (module != AdModule::Interstitial || !IsCrossPromoAvailable())
        return BaseAdvertisingManager::TryShowAdByModule(module, placement, std::move(callback));
    // The cross promotion rules know nothing of the requested placement, so its own limits are
    // checked here. If they fail, the caller gets NotAvailable and the base path is not tried.
    if (IsAdModuleByPlacementAvailable(AdModule::Interstitial, placement)) {
        // The banner goes first, so it is not on screen together with the cross promotion
        // interstitial.
        bannerController.HideBanner(nullptr);
        crossPromoController.ShowInterstitial(placement, std::move(callback));
    } else if (callback) {
        callback(AdActionResultType::NotAvailable);
    }
}

// Blocks and unblocks under the same reason, so the two calls match. Without a sound manager the
// request is dropped.
void AdvertisingManager::SetSoundBlocked(bool isBlocked) {
    if (auto sound = General::Services::SoundManager()) sound->SetBlocked(isBlocked, SoundBlockReason);
}

void AdvertisingManager::Controller_OnAdShow(AdModule module, AdActionResultType result, int delay, const AdText& error,
                                             const AdText& adId, const std::string& placement) {
    BaseAdvertisingManager::Controller_OnAdShow(module, result, delay, error, adId, placement);
    // This count drives CrossPromoPresentationOffset, so failed shows must not advance it.
    if (module == AdModule::Interstitial && result == AdActionResultType::Success) ++interstitialTimesShown_;
    // A failed show may never be followed by a hide, so it must not leave the sound blocked.
    if (module == AdModule::RewardedVideo || module == AdModule::Interstitial)
        SetSoundBlocked(result != AdActionResultType::Error);
}

void AdvertisingManager::Controller_OnAdHide(AdModule module, AdActionResultType result, const AdText& error,
                                             const AdText& adId) {
    BaseAdvertisingManager::Controller_OnAdHide(module, result, error, adId);
    if (module == AdModule::RewardedVideo || module == AdModule::Interstitial) {
        // The wait between interstitials starts when the advert closes, so the time spent watching
        // it does not count. A rewarded video restarts the wait too.
        lastInterstitialShowDateTime_ = engine::DateTime::Now();
        SetSoundBlocked(false);
    }
}

void AdvertisingManager::Controller_OnAdRespond(AdModule module, int delay, AdActionResultType result,
                                                const AdText& error, const AdText& adId) {
    BaseAdvertisingManager::Controller_OnAdRespond(module, delay, result, error, adId);
    // A banner is shown as soon as it has loaded, provided its default placement allows it; no
    // caller waits for the result.
    if (module == AdModule::Banner && result == AdActionResultType::Success)
        TryShowAdByModule(AdModule::Banner, AdPlacementType::DefaultPlacement, nullptr);
}

// Acts on the return from the background, not on entering it. The request goes to the scheduler
// with no delay instead of being made in the notification handler itself.
void AdvertisingManager::OnBackground(bool isEntered) {
    if (isEntered) return;
    General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        engine::Action<>([this] { TryShowAdByModule(AdModule::Interstitial, AdPlacementType::Background, nullptr); }),
        0.0f, false);
}

// Hides the banner without asking the rules, unlike the purchase handler below, which checks them
// first.
void AdvertisingManager::OnPersonalDataDeletingDetect() { TryHideAdByModule(AdModule::Banner, nullptr); }

// A purchase can make a banner rule fail, and a banner already on screen has to be taken down
// then. If the placement is still available, nothing changes.
void AdvertisingManager::OnPurchasesListUpdate() {
    if (!IsAdModuleByPlacementAvailable(AdModule::Banner, AdPlacementType::DefaultPlacement))
        TryHideAdByModule(AdModule::Banner, nullptr);
}

// The level passed in is ignored: the banner rule reads CurrentPlayerLevel, which must therefore
// already hold the new level when the event is raised.
void AdvertisingManager::OnPlayerLevelUpdate(int) {
    TryShowAdByModule(AdModule::Banner, AdPlacementType::DefaultPlacement, nullptr);
}

// The controller is created in Initialize, so a call before it throws. The lookup also needs the
// player level and throws if Initialize was given no player information.
General::Abstraction::RewardedVideoPlacementSettings AdvertisingManager::GetPlacementSettings(
    const std::string& placement) {
    if (!adsRewardedVideoPlacementsController_)
        throw engine::NotImplementedException(
            "Empty value for advertisingNecessaryInfo. You should call Initialize before use them.");
    return adsRewardedVideoPlacementsController_->GetPlacementSettings(placement,
                                                                       advertisingNecessaryInfo().CurrentPlayerLevel());
}

// Expects the time since the previous call, in the unit of the A/B delay. With a delay of 30 and
// steps of 0.5, the delay rule first passes at the 60th call. The reset ignores the result, so a
// refused show starts a new wait as well.
void AdvertisingManager::UpdateInactivityTimer(float deltaTime) {
    inactivityTimer_ += deltaTime;
    if (IsAdModuleByPlacementAvailable(AdModule::Interstitial, AdPlacementType::Inactivity))
        TryShowAdByModule(AdModule::Interstitial, AdPlacementType::Inactivity,
                          Callback([this](AdActionResultType) { inactivityTimer_ = 0; }));
}

// Repeated values stop here, so the popup state and the banner are updated on real changes alone.
// The flag is stored first because the NoShowingSubscription rules read it when the banner is
// evaluated again.
void AdvertisingManager::SetIsSubscriptionShowing(bool value) {
    if (value == isSubscriptionShowing_) return;
    isSubscriptionShowing_ = value;
    crossPromoController.SetSubscriptionPopupActive(value);
    UpdateBannerVisibility(bannerController.AdvertisingPlacement, nullptr);
}

}  // namespace Modules::Advertising
