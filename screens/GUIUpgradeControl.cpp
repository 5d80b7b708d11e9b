/*
 * Runs one upgrade slot: shows the upgrade's price, level and state, and carries out its purchase.
 * SerCurrentUpgradeInfo picks the upgrade and must come before Show or EnableTutorialMode, which
 * both read it. InitializeBuyUpgradeLayouters redraws the slot from the level, the coins, the free
 * upgrades and the tutorial. A paid tap, a free tap and an invite reward make their own checks and
 * then meet in ApplyUpgrade, which raises the level, redraws and announces the upgrade.
 */
#include "screens/GUIUpgradeControl.h"

#include <cstdint>
#include <string_view>

#include "flight/AudioManager.h"
#include "framework/utilities/StringExtension.h"
#include "guikit/LocalisationManager.h"
#include "guikit/text/SpriteTextMesh.h"
#include "monetization/KXVibrationManager.h"
#include "monetization/VibrationType.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/format/Format.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/InviteManager.h"
#include "progression/ProposalManager.h"
#include "progression/ShopItemSubscription.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIManager.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(GUIUpgradeControl);

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

std::string ReplaceAll(std::string text, std::string_view tag, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the tag is not
    // replaced again. With the tag %tag_number% and the value 4, "Speed %tag_number%" becomes
    // "Speed 4".
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size())) {
        text.replace(at, tag.size(), value);
    }
    return text;
}

}  // namespace

// One event shared by all slots, created on first use. The reset registered beside it drops the
// listeners.
engine::Event<UpgradeType>& GUIUpgradeControl::OnUpgradeBought() {
    static engine::Event<UpgradeType> e;
    static engine::StaticReset reset{"GUIUpgradeControl", [] { e.Clear(); }};
    return e;
}

// The fraction is cut off, not rounded: 99.9 shows as 99.
std::string GUIUpgradeControl::PriceText(float price) { return engine::ToString(static_cast<std::int64_t>(price)); }

void GUIUpgradeControl::OnEnable() {
    // The base is enabled first and disabled last; each handler added here has its removal in
    // OnDisable.
    GUIMovingMenuControl::OnEnable();
    if (upgradeButton) upgradeButton->OnClick += {this, &GUIUpgradeControl::UpgradeButton_OnClick};
    if (freeButton) freeButton->OnClick += {this, &GUIUpgradeControl::FreeButton_OnClick};
    StatisticsManager::OnCoinsChanged() += {this, &GUIUpgradeControl::StatisticsManager_OnCoinsChanged};
    ShopItemSubscription::OnSubscriptionActive() +=
        {this, &GUIUpgradeControl::ShopItemSubscription_OnSubscriptionActive};
    InviteManager::OnRewardReceived() += {this, &GUIUpgradeControl::InviteManager_OnRewardReceived};
}

void GUIUpgradeControl::OnDisable() {
    if (upgradeButton) upgradeButton->OnClick -= {this, &GUIUpgradeControl::UpgradeButton_OnClick};
    if (freeButton) freeButton->OnClick -= {this, &GUIUpgradeControl::FreeButton_OnClick};
    StatisticsManager::OnCoinsChanged() -= {this, &GUIUpgradeControl::StatisticsManager_OnCoinsChanged};
    ShopItemSubscription::OnSubscriptionActive() -=
        {this, &GUIUpgradeControl::ShopItemSubscription_OnSubscriptionActive};
    InviteManager::OnRewardReceived() -= {this, &GUIUpgradeControl::InviteManager_OnRewardReceived};
    GUIMovingMenuControl::OnDisable();
}

void GUIUpgradeControl::Initialize(GUILayoutCell* parentCell, float showSize, float hideSize, float additionalRightSize,
                                   bool isVisibleValue) {
    GUIMovingMenuControl::Initialize(parentCell, showSize, hideSize, additionalRightSize, isVisibleValue);
    IsPurchaseAvailable = false;
    const float multiplier = GUIManager::GUIMultiplier();
    // The tutorial pointers' x and y follow the GUI scale while z keeps its depth. The position is
    // scaled in place: with a multiplier of 1.5, x goes from 100 to 150, and a second pass would
    // start from 150.
    for (engine::GameObject* pointer : {iconTutorialAnimationObject.get(), buyButtonTutorialAnimationObject.get()}) {
        if (!pointer) continue;
        engine::Vector3 p = pointer->transform()->localPosition();
        p.x *= multiplier;
        p.y *= multiplier;
        pointer->transform()->SetLocalPosition(p);
    }
    // Sets the pointers from the current tutorial flags instead of leaving them as the template
    // had them.
    UpdateTutorialAnimationsVisibility(false);
}

void GUIUpgradeControl::MarkVisible(bool isUpgradeVisible, bool isImmediately) {
    // The base goes first, so isVisible below is read after it has handled the change.
    GUIMovingMenuControl::MarkVisible(isUpgradeVisible, isImmediately);
    if (isTutorialActivated && isUpgradeForTutorial) {
        if (animationTweenPosition) {
            // Showing and hiding have separate durations, so the tween gets its own before it
            // plays in the matching direction.
            animationTweenPosition->duration = isVisible ? showTweenDuration : hideTweenDuration;
            animationTweenPosition->Play(isVisible);
        }
        SetActive(iconTutorialAnimationObject, true);
    } else {
        SetActive(iconTutorialAnimationObject, false);
    }
    // The mark depends on isVisible, so it is worked out again after the change.
    UpdateNotificationVisibility();
}

void GUIUpgradeControl::UpdateTutorialAnimationsVisibility(bool isForcedDisappear) {
    // Forced hiding ignores the tutorial flags and turns both pointers off.
    if (isForcedDisappear) {
        SetActive(buyButtonTutorialAnimationObject, false);
        SetActive(iconTutorialAnimationObject, false);
        return;
    }
    // At most one pointer is on: at the buy button while the slot is open, at the icon while it is
    // closed.
    const bool isPointed = isTutorialActivated && isUpgradeForTutorial;
    SetActive(buyButtonTutorialAnimationObject, isPointed && isVisible);
    SetActive(iconTutorialAnimationObject, isPointed && !isVisible);
}

void GUIUpgradeControl::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIMovingMenuControl::Show(onFinished, isImmediately, delay, callInvokes);
    // The slot is redrawn on each show, as coins or levels may have changed while it was hidden.
    InitializeBuyUpgradeLayouters();
}

void GUIUpgradeControl::SerCurrentUpgradeInfo(UpgradeType upgradeType) {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    // Stays null without a manager; the slot then skips redrawing and buying.
    currentUpgradeInfo = upgrades ? upgrades->GetUpgradeInfo(upgradeType) : nullptr;
}

void GUIUpgradeControl::EnableTutorialMode(bool isTutorialEnabled, UpgradeType tutorialUpgradeType) {
    isTutorialActivated = isTutorialEnabled;
    // Compared with the upgrade held now, so picking another upgrade later calls for this method
    // again.
    isUpgradeForTutorial = currentUpgradeInfo && tutorialUpgradeType == currentUpgradeInfo->Type();
    InitializeBuyUpgradeLayouters();
    UpdateTutorialAnimationsVisibility(false);
}

bool GUIUpgradeControl::IsFreeUpgradeAvailable() const {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    return currentUpgradeInfo && upgrades && upgrades->IsFreeUpgradeAvailable(currentUpgradeInfo->Type());
}

// The caller must make sure that an upgrade is set, as it is not tested here.
bool GUIUpgradeControl::IsComplete() const { return currentUpgradeInfo->Level() >= currentUpgradeInfo->MaxLevel(); }

// [SECTION] State

void GUIUpgradeControl::InitializeBuyUpgradeLayouters() {
    UpgradeInfo* info = currentUpgradeInfo.get();
    if (!info) return;
    const bool isComplete = IsComplete();
    const float price = info->CurrentPrice();
    // Exactly one of the five layouters ends up on. A complete upgrade shows just that; otherwise
    // the tutorial decides first, then a free upgrade, then the coins.
    bool purchase = false, unavailable = false, free = false, locked = false;
    if (!isComplete) {
        StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
        // Equal amounts are enough: at a price of 100, 100 coins can buy and 99 cannot. At the
        // maximum level the field is not refreshed.
        IsPurchaseAvailable = statistics && statistics->Coins() >= price;
        if (isTutorialActivated) {
            locked = !isUpgradeForTutorial;
            // The tutorial's upgrade shows the buy button even without enough coins, and the
            // others show as locked.
            purchase = isUpgradeForTutorial;
        } else if (IsFreeUpgradeAvailable()) {
            free = true;
        } else {
            purchase = IsPurchaseAvailable;
            unavailable = !IsPurchaseAvailable;
        }
        // At the maximum level the labels keep their last price, since the complete layouter is
        // shown instead.
        for (const auto& label : priceLabels) {
            if (label) label->SetText(PriceText(price));
        }
    }
    SetActive(completeLayouter, isComplete);
    SetActive(purchaseAvailableLayouter, purchase);
    SetActive(purchaseUnavailableLayouter, unavailable);
    SetActive(freeAvailableLayouter, free);
    SetActive(lockedButtonLayouter, locked);

    // An icon the sheet does not have keeps the template's picture.
    if (iconSprite && iconSprite->collection() &&
        iconSprite->collection()->GetSpriteIdByName(info->SpriteName()) >= 0) {
        iconSprite->SetSprite(info->SpriteName());
    }
    if (upgradeNameLabel) {
        // The level goes into the name after localization, so each language can place the tag
        // where it wants.
        upgradeNameLabel->SetText(ReplaceAll(LocalisationManager::LocalizedStringOrSource(info->UpgradeName()),
                                             "%tag_number%", std::to_string(info->Level())));
    }
    if (upgradeDescriptionLabel) {
        upgradeDescriptionLabel->SetText(LocalisationManager::LocalizedStringOrSource(info->UpgradeDescription()));
    }
    UpdateNotificationVisibility();
}

void GUIUpgradeControl::UpdateNotificationVisibility() {
    UpgradeInfo* info = currentUpgradeInfo.get();
    // IsComplete below needs an upgrade, so this test must stay ahead of it.
    if (!notificationLayouter || !info) return;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // A free upgrade counts as affordable whatever the coins.
    const bool affordable = (statistics && info->CurrentPrice() <= statistics->Coins()) || IsFreeUpgradeAvailable();
    // The mark invites the player to a closed slot, so it is off while the slot is open, at the
    // maximum level, and during the tutorial for upgrades the tutorial is not about.
    notificationLayouter->SetActive(affordable && !IsComplete() && !isVisible &&
                                    (!isTutorialActivated || isUpgradeForTutorial));
}

// [SECTION] Buying

void GUIUpgradeControl::UpgradeButton_OnClick() {
    UpgradeInfo* info = currentUpgradeInfo.get();
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!info || !statistics) return;
    // Read once before the level rises, so the coins taken and the amount reported are the same
    // price.
    const float price = info->CurrentPrice();
    // The tutorial offers its upgrade whatever the coins; it is never paid for with coins the player lacks.
    if (statistics->Coins() < price) return;
    statistics->DecreaseCoins(price);
    StatisticsManager::EventParameters parameters;
    parameters["currency_type"] = std::string("coins");
    parameters["currency_amount"] = static_cast<double>(price);
    parameters["content_class"] = std::string("flying_character_upgrade");
    // The type's name is sent in snake case.
    parameters["content_type"] = StringExtension::PascalToSnakeCase(engine::EnumToString(info->Type()));
    parameters["minutes_in_game"] = static_cast<double>(statistics->MinutesInGame());
    statistics->SendGameEvent("spend_ingame_currency", &parameters, false);
    // The coins are gone by now, so the redraw inside sees the reduced balance.
    ApplyUpgrade();
}

void GUIUpgradeControl::FreeButton_OnClick() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    // A second tap before the slot refreshes finds no level left; the
    // stored count must not go below 0.
    if (!currentUpgradeInfo || !upgrades || !upgrades->IsFreeUpgradeAvailable(currentUpgradeInfo->Type())) return;
    // The count drops before ApplyUpgrade because its redraw asks again whether a free upgrade is
    // left; the other order would judge by the old count.
    upgrades->DecrementFreeUpgrade(currentUpgradeInfo->Type());
    ApplyUpgrade();
}

void GUIUpgradeControl::ApplyUpgrade() {
    UpgradeInfo* info = currentUpgradeInfo.get();
    if (!info) return;
    const UpgradeType type = info->Type();
    // The level rises before the redraw, which reads the level and the price from the same info.
    info->UpgradeLevel();
    InitializeBuyUpgradeLayouters();
    PlayLevelEffects();
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey("button_upgrade_1");
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (statistics && statistics->IsVibrationAvailable()) KXVibrationManager::PlayVibration(upgradeVibrationType);
    // Listeners run after the level and the slot are up to date, and get the type read at the
    // start.
    OnUpgradeBought().Invoke(type);
    // Comes after the listeners, so the icon pointer ends up off even if one of them turned it on.
    SetActive(iconTutorialAnimationObject, false);
}

void GUIUpgradeControl::InviteManager_OnRewardReceived() {
    ProposalManager* proposals = ProposalManager::InstanceIfExist();
    // The reward is for one upgrade type; slots holding another type ignore the event.
    if (!currentUpgradeInfo || !proposals || proposals->CurrentSocialUpgradeType() != currentUpgradeInfo->Type())
        return;
    ApplyUpgrade();
}

void GUIUpgradeControl::PlayLevelEffects() {
    // Both effects are created on the first upgrade and replayed on later ones.
    if (!iconEffect)
        iconEffect = ScreenEffects::CreateLocal("FxScreenSlotIconUnlock", false, iconEffectParentTransform.get());
    // The shine hangs on the button's transform, so it is not made without a button.
    if (!buttonEffect && upgradeButton)
        buttonEffect = ScreenEffects::CreateLocal("FxScreenSlotButtonShine", false, upgradeButton->transform());
    if (iconEffect) iconEffect->Play(true);
    if (buttonEffect) buttonEffect->Play(true);
    if (upgradeIconTweenScale) {
        // The reset returns the scale tween to its start, so a second upgrade plays it from there
        // again.
        upgradeIconTweenScale->ResetTween();
        upgradeIconTweenScale->SetEnabled(true);
    }
}
