/*
 * Runs the subscription popups: the weekly offer, its first-launch variant, the week, month and
 * year choice, the daily subscriber reward and the follow offer. OnEnable looks up products or
 * managers and attaches listeners, Show fills texts and creates effects, Hide clears the effects,
 * and OnDisable detaches the listeners. In the offers that sell, a tap goes through the connection
 * check to a PurchaseFlow, whose success callback reports the purchase and hides the popup. Price
 * changes from the shop re-enter through SetPrice or SetPrices, so prices that arrive late replace
 * the loading state while the popup is open.
 */
#include "screens/SubscriptionPopups.h"

#include <algorithm>
#include <string>

#include "guikit/LocalisationManager.h"
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/scroll/UIScrollView.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/AnalyticsType.h"
#include "progression/CommonUtility.h"
#include "progression/ProposalManager.h"
#include "progression/ShopItemSubscription.h"
#include "progression/ShopManager.h"
#include "progression/StatisticsManager.h"
#include "progression/SubscribeManager.h"
#include "progression/SubscriptionManager.h"
#include "screens/GUIManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/StoreOfferSupport.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(SubscriptionFoolishPopup);
ENGINE_REGISTER_COMPONENT(FirstLaunchSubscriptionPopup);
ENGINE_REGISTER_COMPONENT(RenewableSubscriptionPopup);
ENGINE_REGISTER_COMPONENT(SubscriptionRewardPopup);
ENGINE_REGISTER_COMPONENT(SubscribePopup);

namespace {

using storeoffer::WireAll;

// Events are dropped when no StatisticsManager exists; sending one does not create the manager.
// The same holds for the two senders below.
void SimpleEvent(const char* name) {
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendSimpleEvent(name, AnalyticsType::DefaultGame);
}

void GameEvent(const char* name) {
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendGameEvent(name, nullptr, false);
}

// Builds a fresh parameter set with the play time, or with zero minutes when there is no
// StatisticsManager. Callers may add further keys before sending.
StatisticsManager::EventParameters Minutes() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    return {
        {AnalyticsKeys::Params::MINUTES_IN_GAME, static_cast<double>(statistics ? statistics->MinutesInGame() : 0.0f)}};
}

// The default argument is evaluated at each call, so the minutes are those of the moment of
// sending. The set is taken by value because SendGameEvent wants a pointer, which here points to
// this function's own copy.
void MinutesEvent(const char* name, StatisticsManager::EventParameters parameters = Minutes()) {
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendGameEvent(name, &parameters, false);
}

// Null both when the shop does not exist and when it has no such product, so callers need a single
// check.
ShopItem* ShopItemOf(ShopItemType type) {
    ShopManager* shop = ShopManager::InstanceIfExist();
    return shop ? shop->ShopItemByType(type) : nullptr;
}

// Shown only on the device families this platform is not.
void ApplyDeviceLayout(engine::GameObject* iOSLayout, engine::GameObject* androidMask, engine::GameObject* iphoneMask,
                       engine::GameObject* ipadMask, engine::GameObject* iphoneXRMask, UIScrollView* scroll,
                       float length) {
    if (iOSLayout) iOSLayout->SetActive(false);
    if (androidMask) androidMask->SetActive(true);
    // The three masks are switched as a group: if one of them is unset, the other two keep the
    // state they have.
    if (iphoneMask && ipadMask && iphoneXRMask) {
        iphoneMask->SetActive(false);
        ipadMask->SetActive(false);
        iphoneXRMask->SetActive(false);
    }
    // The length is given in unscaled GUI units. For example, 70 with a multiplier of 1.5 gives a
    // content length of 105.
    if (scroll) scroll->contentLength = length * GUIManager::GUIMultiplier();
}

std::string Localized(const char* key) { return LocalisationManager::LocalizedStringOrSource(key); }

}  // namespace

// [SECTION] Weekly offer

SubscriptionFoolishPopup::SubscriptionFoolishPopup() : purchase(std::make_unique<storeoffer::PurchaseFlow>(this)) {}
// Destroying the purchase member runs the PurchaseFlow destructor, which takes back the listeners,
// input lock and loading screen of a purchase still waiting. The destructor is defined here
// because unique_ptr needs the complete PurchaseFlow type to delete it.
SubscriptionFoolishPopup::~SubscriptionFoolishPopup() = default;

// Estimates a cell width from the text length, not from measured glyphs. The length is clamped
// from below to 4, so an empty text at 17 per character still gives 4 * 17 = 68 and the cell never
// collapses. MAX_CHAR_VALUE caps long prices and must not be less than 4, as std::clamp requires
// ordered bounds.
float SubscriptionFoolishPopup::PriceCellSize(const std::string& priceText, float perChar) {
    const int count = std::clamp(static_cast<int>(priceText.size()), 4, MAX_CHAR_VALUE);
    return static_cast<float>(count) * perChar;
}

void SubscriptionFoolishPopup::Awake() {
    GUIPopup::Awake();
    // The first-launch type picks between 90 and 70 and never reaches the iPhone 12 test, since
    // that test belongs to the outer else. Other types get 100 on those phones and keep the 70 set
    // here elsewhere.
    float length = 70.0f;
    if (popupType == GUIPopupType::FirstLaunchSubscription)
        length = CommonUtility::IsIPhoneX() ? 90.0f : 70.0f;
    else if (CommonUtility::IsIphone12OrPro() || CommonUtility::IsIphone12Mini())
        length = 100.0f;
    ApplyDeviceLayout(iOSLayout.get(), androidBottomMask.get(), iphoneBottomMask.get(), ipadBottomMask.get(),
                      iphoneXRBottomMask.get(), scrollView.get(), length);
}

void SubscriptionFoolishPopup::OpenPrivacyPolicy() {
    if (const SubscriptionManager* subscription = SubscriptionManager::InstanceIfExist())
        CommonUtility::OpenLink(subscription->PrivacyPolicyLink());
}

void SubscriptionFoolishPopup::OpenTermsOfUse() {
    if (const SubscriptionManager* subscription = SubscriptionManager::InstanceIfExist())
        CommonUtility::OpenLink(subscription->TermsOfUseLink());
}

void SubscriptionFoolishPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (weekButton) weekButton->OnClick += {this, &SubscriptionFoolishPopup::WeekButton_OnClick};
    // The cast gives null when the product is absent or of another class. The popup then has no
    // price listener, SetPrice returns at once and a tap on the week button buys nothing.
    subscriptionWeekItem = dynamic_cast<ShopItemSubscription*>(ShopItemOf(ShopItemType::SubscriptionWeekly));
    if (subscriptionWeekItem) subscriptionWeekItem->OnPriceChanged += {this, &SubscriptionFoolishPopup::SetPrice};
    WireAll(privacyPolicyButtons, &SubscriptionFoolishPopup::OpenPrivacyPolicy, true);
    WireAll(termsOfUseButtons, &SubscriptionFoolishPopup::OpenTermsOfUse, true);
    // Set on every enable and read later in Show. A derived class that wants another effect must
    // assign its name after calling this method.
    textEffectName = "FxDailyMissionScreenSparkles";
}

void SubscriptionFoolishPopup::OnDisable() {
    if (weekButton) weekButton->OnClick -= {this, &SubscriptionFoolishPopup::WeekButton_OnClick};
    if (subscriptionWeekItem) subscriptionWeekItem->OnPriceChanged -= {this, &SubscriptionFoolishPopup::SetPrice};
    WireAll(privacyPolicyButtons, &SubscriptionFoolishPopup::OpenPrivacyPolicy, false);
    WireAll(termsOfUseButtons, &SubscriptionFoolishPopup::OpenTermsOfUse, false);
    // Gives up a purchase that is still waiting, so the GUI is not left locked behind the loading
    // screen by a closed popup. An answer that comes later no longer reaches this popup.
    purchase->Undo();
    GUIPopup::OnDisable();
}

void SubscriptionFoolishPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // The state is tested as well as the component, because the skeleton may have none yet. Track
    // 0 plays the animation in a loop.
    if (penguinAnimation && penguinAnimation->state() && !startAnimationName.empty())
        penguinAnimation->state()->SetAnimation(0, startAnimationName, true);
    // Hidden first and shown again by SetPrice, which does so only when the weekly product was
    // found. Without a product there is thus no button to tap. Swapping the two calls would leave
    // the button hidden until the next price change.
    if (weekButton) weekButton->gameObject()->SetActive(false);
    SetPrice();
    if (ParticleSystemHandler* text =
            storeoffer::MakeEffect(textEffectName, diamondMembershipSparklesEffectParentTransform.get(), false))
        effectsHandlers.emplace_back(text);
    // The first-launch popup derives from this class and sends its own events, so the type check
    // keeps its views out of the weekly offer's figures. The try, done and skip events below are
    // guarded the same way.
    if (popupType == GUIPopupType::FoolishSubscription) SimpleEvent(AnalyticsKeys::SUBSCRIPTION_FOOLISH_SHOW);
    if (ParticleSystemHandler* hearts =
            storeoffer::MakeEffect(heartsEffectName, heartsEffectParentTransform.get(), false)) {
        hearts->Play(true);
        effectsHandlers.emplace_back(hearts);
    }
}

void SubscriptionFoolishPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    storeoffer::ClearEffects(effectsHandlers);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

// Also the price listener, hence the parameter, which is ignored in favour of the stored product.
// An empty price turns the loading objects on and the price labels off; a price such as "$4.99"
// does the reverse and is written to the labels. The button is shown in both cases.
void SubscriptionFoolishPopup::SetPrice(ShopItem*) {
    if (!subscriptionWeekItem) return;
    const std::string price = subscriptionWeekItem->PriceString();
    const bool loading = price.empty();
    if (weekButton) weekButton->gameObject()->SetActive(true);
    for (const auto& object : weekObjects)
        if (object) object->SetActive(true);
    for (const auto& object : trialButtonsLabelLoading)
        if (object) object->SetActive(loading);
    for (const auto& label : trialButtonsLabelPrice) {
        if (!label) continue;
        label->gameObject()->SetActive(!loading);
        if (!loading) label->SetText(price);
    }
    if (weekPriceLabel) {
        if (!loading) weekPriceLabel->SetText(price + Localized(OneWeekTextKey));
        weekPriceLabel->gameObject()->SetActive(!loading);
    }
    // A list shorter than three counts as no text.
    const std::string third =
        trialButtonsLabelPrice.size() > 2 && trialButtonsLabelPrice[2] ? trialButtonsLabelPrice[2]->Text() : "";
    // The width follows the third trial label. While the price is loading that label keeps its
    // earlier text, so the cell is sized for that text. The layouter has to run after this, or it
    // would place the row with the old width.
    if (subscriptionPriceCell) subscriptionPriceCell->SetSizeValue(PriceCellSize(third, 17.0f));
    if (rootLayouter) rootLayouter->UpdateLayout();
}

// The callback holds a Ref and checks it, since the popup may be gone by the time the store
// answers. No failure callback is needed: the flow has already unlocked the input and hidden the
// loading screen, and the popup stays open for another try.
void SubscriptionFoolishPopup::StartPurchase(ShopItem* item) {
    const engine::Ref<SubscriptionFoolishPopup> self(this);
    purchase->Start(
        item,
        [self](ShopItem* bought) {
            if (SubscriptionFoolishPopup* popup = self.get()) popup->ShopItem_OnItemPurchased(bought);
        },
        nullptr);
}

void SubscriptionFoolishPopup::WeekButton_OnClick() {
    // An owned subscription is not bought again. The try event below is sent whatever happens
    // here, so it counts taps, including those made offline or on an owned product.
    if (subscriptionWeekItem && !subscriptionWeekItem->Bought()) {
        if (storeoffer::IsOnline())
            StartPurchase(subscriptionWeekItem.get());
        else
            storeoffer::ShowNoInternet(true);
    }
    if (popupType == GUIPopupType::FoolishSubscription) SimpleEvent(AnalyticsKeys::SUBSCRIPTION_FOOLISH_TRY);
}

void SubscriptionFoolishPopup::ShopItem_OnItemPurchased(ShopItem*) {
    if (popupType == GUIPopupType::FoolishSubscription) SimpleEvent(AnalyticsKeys::SUBSCRIPTION_FOOLISH_DONE);
    Hide();
}

void SubscriptionFoolishPopup::CloseButton_OnClick() {
    if (popupType == GUIPopupType::FoolishSubscription) SimpleEvent(AnalyticsKeys::SUBSCRIPTION_FOOLISH_SKIP);
    GUIPopup::CloseButton_OnClick();
}

// [SECTION] First-launch offer

void FirstLaunchSubscriptionPopup::OnEnable() {
    SubscriptionFoolishPopup::OnEnable();
    if (restoreButton) restoreButton->OnClick += {this, &FirstLaunchSubscriptionPopup::RestoreButton_OnClick};
    if (tryForFreeButton) tryForFreeButton->OnClick += {this, &FirstLaunchSubscriptionPopup::WeekButton_OnClick};
    // Replaces the name the base has just set, so it must stay after the base call.
    textEffectName = "FxDailyMissionScreenSparklesDailyMission";
}

void FirstLaunchSubscriptionPopup::OnDisable() {
    if (restoreButton) restoreButton->OnClick -= {this, &FirstLaunchSubscriptionPopup::RestoreButton_OnClick};
    if (tryForFreeButton) tryForFreeButton->OnClick -= {this, &FirstLaunchSubscriptionPopup::WeekButton_OnClick};
    SubscriptionFoolishPopup::OnDisable();
}

void FirstLaunchSubscriptionPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    SubscriptionFoolishPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // Fills in this class's own price display, with its default price, after the base has set up
    // the popup.
    SetPrice();
    if (ParticleSystemHandler* vip =
            storeoffer::MakeEffect("FxDailyMissionScreenSparklesVip", vipSparklesEffectParentTransform.get(), false))
        effectsHandlers.emplace_back(vip);
    if (popupType == GUIPopupType::FirstLaunchSubscription) GameEvent(AnalyticsKeys::SUBSCRIPTION_START_SHOW);
}

// Unlike the weekly offer, this variant has no loading state. If the store has given no price yet,
// the labels show SUBSCRIPTION_WEEKLY_DEFAULT_PRICE, and the price listener or the next Show
// replaces it once the real one is known. The loading objects are therefore switched off in every
// case.
void FirstLaunchSubscriptionPopup::SetPrice(ShopItem*) {
    if (!subscriptionWeekItem) return;
    if (tryForFreeButton) tryForFreeButton->gameObject()->SetActive(true);
    for (const auto& object : trialButtonsLabelLoading)
        if (object) object->SetActive(false);
    std::string price = subscriptionWeekItem->PriceString();
    if (price.empty()) price = SUBSCRIPTION_WEEKLY_DEFAULT_PRICE;
    for (const auto& label : trialButtonsLabelPrice) {
        if (!label) continue;
        label->gameObject()->SetActive(true);
        label->SetText(price);
    }
    const std::string third =
        trialButtonsLabelPrice.size() > 2 && trialButtonsLabelPrice[2] ? trialButtonsLabelPrice[2]->Text() : "";
    if (subscriptionPriceCell) subscriptionPriceCell->SetSizeValue(PriceCellSize(third, 17.0f));
    if (rootLayouter) rootLayouter->UpdateLayout();
}

void FirstLaunchSubscriptionPopup::CloseButton_OnClick() {
    // Closing the popup, buying and a successful restore each clear this flag; an offline tap or a
    // failed purchase leaves it as it was.
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SetIsFirstLaunchPopupAvailable(false);
    if (popupType == GUIPopupType::FirstLaunchSubscription) GameEvent(AnalyticsKeys::SUBSCRIPTION_START_SKIP);
    // Goes directly to GUIPopup and bypasses the weekly offer's close handler, whose skip event is
    // meant for the other popup type.
    GUIPopup::CloseButton_OnClick();
}

void FirstLaunchSubscriptionPopup::WeekButton_OnClick() {
    // The flag is written on the first tap only, while the try event below is sent on each one.
    // The base handler then does the connection check and the purchase.
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
        statistics && !statistics->IsFirstLaunchPopupButtonClicked())
        statistics->SetIsFirstLaunchPopupButtonClicked(true);
    GameEvent(AnalyticsKeys::SUBSCRIPTION_START_TRY);
    SubscriptionFoolishPopup::WeekButton_OnClick();
}

void FirstLaunchSubscriptionPopup::ShopItem_OnItemPurchased(ShopItem* item) {
    // Reported and stored before the base call, because that call hides the popup.
    GameEvent(AnalyticsKeys::SUBSCRIPTION_START_DONE);
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SetIsFirstLaunchPopupAvailable(false);
    SubscriptionFoolishPopup::ShopItem_OnItemPurchased(item);
}

void FirstLaunchSubscriptionPopup::RestoreButton_OnClick() {
    GameEvent(AnalyticsKeys::SUBSCRIPTION_START_RESTORE_TRY);
    if (!storeoffer::IsOnline()) return storeoffer::ShowNoInternet(false);
    // Restoring does not go through the purchase member, so the lock taken here has to be released
    // by the finished callback. That callback must therefore run on every path after this line.
    storeoffer::PurchaseFlow::LockWithLoading(this);
    const engine::Ref<FirstLaunchSubscriptionPopup> self(this);
    const auto finished = [self](bool succeeded) {
        // The popup can be gone when the shop answers. A success is still announced, reported and
        // stored then; only the steps that need the popup itself are left out.
        FirstLaunchSubscriptionPopup* popup = self.get();
        if (popup) storeoffer::PurchaseFlow::UnlockAndHideLoading(popup);
        if (!succeeded) return;
        if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist())
            popups->ShowPopup(GUIPopupType::RestorePurchases, nullptr, true, false, false);
        GameEvent(AnalyticsKeys::SUBSCRIPTION_START_RESTORE_DONE);
        if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
            statistics->SetIsFirstLaunchPopupAvailable(false);
        if (popup) popup->Hide();
    };
    ShopManager* shop = ShopManager::InstanceIfExist();
    // Without a shop nobody would call back, so the callback is run by hand as a failure, which
    // releases the lock and ends there.
    if (!shop) return finished(false);
    shop->RestorePurchases(finished);
}

// [SECTION] Renewable subscriptions

RenewableSubscriptionPopup::RenewableSubscriptionPopup() : purchase(std::make_unique<storeoffer::PurchaseFlow>(this)) {}
RenewableSubscriptionPopup::~RenewableSubscriptionPopup() = default;

void RenewableSubscriptionPopup::Awake() {
    GUIPopup::Awake();
    ApplyDeviceLayout(iOSLayout.get(), androidBottomMask.get(), iphoneBottomMask.get(), ipadBottomMask.get(),
                      iphoneXRBottomMask.get(), scrollView.get(), 70.0f);
}

void RenewableSubscriptionPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (weekButton) weekButton->OnClick += {this, &RenewableSubscriptionPopup::WeekButton_OnClick};
    if (monthButton) monthButton->OnClick += {this, &RenewableSubscriptionPopup::MonthButton_OnClick};
    if (yearButton) yearButton->OnClick += {this, &RenewableSubscriptionPopup::YearButton_OnClick};
    // These handlers are static functions of the weekly popup and need no instance, so both popups
    // open the same links.
    WireAll(privacyPolicyButtons, &SubscriptionFoolishPopup::OpenPrivacyPolicy, true);
    WireAll(termsOfUseButtons, &SubscriptionFoolishPopup::OpenTermsOfUse, true);
    subscriptionWeekItem = ShopItemOf(ShopItemType::SubscriptionWeekly);
    subscriptionMonthItem = ShopItemOf(ShopItemType::SubscriptionMonthly);
    subscriptionYearItem = ShopItemOf(ShopItemType::SubscriptionYearly);
    for (ShopItem* item : {subscriptionWeekItem.get(), subscriptionMonthItem.get(), subscriptionYearItem.get()})
        if (item) item->OnPriceChanged += {this, &RenewableSubscriptionPopup::SetPrices};
}

void RenewableSubscriptionPopup::OnDisable() {
    if (weekButton) weekButton->OnClick -= {this, &RenewableSubscriptionPopup::WeekButton_OnClick};
    if (monthButton) monthButton->OnClick -= {this, &RenewableSubscriptionPopup::MonthButton_OnClick};
    if (yearButton) yearButton->OnClick -= {this, &RenewableSubscriptionPopup::YearButton_OnClick};
    WireAll(privacyPolicyButtons, &SubscriptionFoolishPopup::OpenPrivacyPolicy, false);
    WireAll(termsOfUseButtons, &SubscriptionFoolishPopup::OpenTermsOfUse, false);
    // Uses the products stored by OnEnable and does not look them up again, so the listeners come
    // off the same objects they were added to.
    for (ShopItem* item : {subscriptionWeekItem.get(), subscriptionMonthItem.get(), subscriptionYearItem.get()})
        if (item) item->OnPriceChanged -= {this, &RenewableSubscriptionPopup::SetPrices};
    purchase->Undo();
    GUIPopup::OnDisable();
}

void RenewableSubscriptionPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    SetPrices();
    if (penguinAnimation && penguinAnimation->state() && !startAnimationName.empty())
        penguinAnimation->state()->SetAnimation(0, startAnimationName, true);
    SimpleEvent(AnalyticsKeys::SUBSCRIPTION_BUTTON_SHOW);
    if (ParticleSystemHandler* hearts =
            storeoffer::MakeEffect(heartsEffectName, heartsEffectParentTransform.get(), false)) {
        hearts->Play(true);
        effectsHandlers.emplace_back(hearts);
    }
}

void RenewableSubscriptionPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    storeoffer::ClearEffects(effectsHandlers);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void RenewableSubscriptionPopup::SetPrices(ShopItem*) {
    // Each label serves as its own price group: it is hidden while its price is missing, and that
    // period's loading root is shown instead. The three periods are independent, so one can show a
    // price while another still loads.
    storeoffer::ShowPrice(subscriptionWeekItem.get(), weekPriceLabel.get(),
                          weekPriceLabel ? weekPriceLabel->gameObject() : nullptr, weekLoadingRoot.get(),
                          Localized(OneWeekTextKey));
    storeoffer::ShowPrice(subscriptionMonthItem.get(), monthPriceLabel.get(),
                          monthPriceLabel ? monthPriceLabel->gameObject() : nullptr, monthLoadingRoot.get(),
                          Localized(OneMonthTextKey));
    storeoffer::ShowPrice(subscriptionYearItem.get(), yearPriceLabel.get(),
                          yearPriceLabel ? yearPriceLabel->gameObject() : nullptr, yearLoadingRoot.get(),
                          Localized(OneYearTextKey));
    // An empty list, an unset label or an empty text gives the four-character minimum, here 4 * 15
    // = 60.
    const std::string first = !trialPriceLabels.empty() && trialPriceLabels[0] ? trialPriceLabels[0]->Text() : "";
    if (subscriptionPriceCell)
        subscriptionPriceCell->SetSizeValue(SubscriptionFoolishPopup::PriceCellSize(first, 15.0f));
    if (rootLayouter) rootLayouter->UpdateLayout();
}

// Shared by the week, month and year buttons. The try event goes out first, so it also counts taps
// made offline or on a product the shop lacks. The connection is checked before the product, so an
// offline player gets the message even when the product is null.
void RenewableSubscriptionPopup::Buy(ShopItem* item) {
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendEngineEvent(AnalyticsKeys::SUBSCRIPTION_BUTTON_TRY);
    if (!storeoffer::IsOnline()) return storeoffer::ShowNoInternet(true);
    if (!item) return;
    const engine::Ref<RenewableSubscriptionPopup> self(this);
    purchase->Start(
        item,
        [self](ShopItem*) {
            // Sent before the popup is checked, so a completed purchase is reported even if the
            // popup no longer exists.
            SimpleEvent(AnalyticsKeys::SUBSCRIPTION_BUTTON_DONE);
            if (RenewableSubscriptionPopup* popup = self.get()) popup->Hide();
        },
        nullptr);
}

// [SECTION] Subscriber reward

void SubscriptionRewardPopup::OnEnable() {
    GUIPopup::OnEnable();
    // Without a claim button nothing can be collected, so the amounts and labels are left as they
    // are.
    if (!claimButton) return;
    claimButton->OnClick += {this, &SubscriptionRewardPopup::ClaimButton_OnClick};
    const SubscriptionManager* subscription = SubscriptionManager::InstanceIfExist();
    // The amounts are read once here, and both the labels and the later payment use them. The
    // player is thus paid what was shown, even if the manager's values change while the popup is
    // open. Without a manager both are zero and the labels read "+0".
    coinsReward = subscription ? subscription->CoinsForDay() : 0;
    gemsReward = subscription ? subscription->gemsForDay : 0;
    if (coinsLabel) coinsLabel->SetText("+" + std::to_string(coinsReward));
    if (gemsLabel) gemsLabel->SetText("+" + std::to_string(gemsReward));
}

void SubscriptionRewardPopup::OnDisable() {
    if (claimButton) claimButton->OnClick -= {this, &SubscriptionRewardPopup::ClaimButton_OnClick};
    GUIPopup::OnDisable();
}

void SubscriptionRewardPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    for (const auto& anchor : effectParentsTransforms) {
        // The icon effects are placed at their anchors' world positions, while the main shine
        // below sits at the local zero of its parent. An unset anchor gives null and is skipped.
        if (ParticleSystemHandler* icon =
                storeoffer::MakeEffect("FxSubscriptionRewardPopupShineIcon", anchor.get(), true))
            effectsHandlers.emplace_back(icon);
    }
    if (ParticleSystemHandler* main =
            storeoffer::MakeEffect("FxSubscriptionRewardPopupShine", mainEffectParentTransform.get(), false))
        effectsHandlers.emplace_back(main);
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
}

void SubscriptionRewardPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    storeoffer::ClearEffects(effectsHandlers);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

// A second tap while the popup closes pays nothing more, nor does a second
// popup of a day already claimed.
void SubscriptionRewardPopup::ClaimButton_OnClick() {
    if (isClaimed) return;
    // Set before anything is paid, so a repeated call cannot get past the check above.
    isClaimed = true;
    SubscriptionManager* subscription = SubscriptionManager::InstanceIfExist();
    // The manager has the last word on whether a reward is still due. With a count of zero nothing
    // is paid and the popup just closes.
    if (subscription && subscription->SubscriptionRewardCount() > 0) {
        if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
            statistics->AddCoins(static_cast<float>(coinsReward));
            statistics->AddGems(static_cast<float>(gemsReward));
        }
        subscription->ClaimReward();
    }
    Hide();
}

// [SECTION] Follow offer

void SubscribePopup::OnEnable() {
    GUIPopup::OnEnable();
    if (sendButton) sendButton->OnClick += {this, &SubscribePopup::SendButton_OnClick};
    // The event belongs to SubscribeManager as a whole and not to this popup, so OnDisable has to
    // take the handler off again, or the event would keep calling a closed popup.
    SubscribeManager::OnRewardReceived() += {this, &SubscribePopup::SubscribeManager_OnRewardReceived};
}

void SubscribePopup::OnDisable() {
    GUIPopup::OnDisable();
    if (sendButton) sendButton->OnClick -= {this, &SubscribePopup::SendButton_OnClick};
    SubscribeManager::OnRewardReceived() -= {this, &SubscribePopup::SubscribeManager_OnRewardReceived};
}

void SubscribePopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // A repeated Show without a Hide in between keeps the running effect and does not stack a
    // second one on it.
    if (!shineEffectHandler)
        shineEffectHandler = storeoffer::MakeEffect("FxPopupBackShine", effectParentTransform.get(), true);
    if (rewardTextMesh)
        rewardTextMesh->SetText("+ " + std::to_string(ProposalManager::SocialRewardGems(GUIPopupType::Subscribe)));
    MinutesEvent(AnalyticsKeys::INSTAGRAM_SHOW);
}

void SubscribePopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    storeoffer::ClearEffect(shineEffectHandler);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void SubscribePopup::SendButton_OnClick() {
    MinutesEvent(AnalyticsKeys::INSTAGRAM_TRY);
    if (!storeoffer::IsOnline()) return storeoffer::ShowNoInternet(true);
    // Tapping pays nothing and leaves the popup open. The link is remembered because the completed
    // event, sent when the reward arrives, reports it.
    if (SubscribeManager* follows = SubscribeManager::Instance()) subscribeLink = follows->GetSubscribe();
}

void SubscribePopup::SubscribeManager_OnRewardReceived() {
    // Starts from the minutes and adds the remembered link, which makes this the one follow event
    // with a second parameter. It then calls Hide and not the close handler, so a rewarded player
    // causes neither the skip event nor the cooldown.
    StatisticsManager::EventParameters parameters = Minutes();
    parameters[AnalyticsKeys::Params::INSTAGRAM_TYPE] = subscribeLink;
    MinutesEvent(AnalyticsKeys::INSTAGRAM_COMPLETED, parameters);
    Hide();
}

void SubscribePopup::CloseButton_OnClick() {
    // Only closing by the button starts the cooldown. It is set before the base handler closes the
    // popup.
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SetIsSubscribeOnCooldown(true);
    MinutesEvent(AnalyticsKeys::INSTAGRAM_SKIP);
    GUIPopup::CloseButton_OnClick();
}
