/*
 * Fills one wheel slot from a drawn reward and later dims it if it lost. InitSlot stores the
 * reward and branches on its type: money shows a sprite with an amount, an upgrade shows its own
 * sprite and text, and the emoji and penguin replace the sprite with an animation. PrepareSlot
 * relies on the winner flag and the effect handle that InitSlot leaves behind, so it has to run
 * after it. Amounts are worked out on first request and then kept.
 */
#include "screens/GUIRouletteSlot.h"

#include <string>

#include "framework/CustomDebug.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/CommonUtility.h"
#include "progression/LocalizationKeys.h"
#include "progression/RouletteManager.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIManager.h"
#include "screens/ScreenEffects.h"
#include "screens/ScreenText.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(GUIRouletteSlot);

namespace {

// ShowMoney puts this prefix before gem amounts as well as coin amounts.
constexpr const char* SLOT_PREFIX_KEY = LocalizationKeys::LABEL_PREFIX_COINS;

void ScaleLocalPosition(engine::Component* component) {
    if (!component) return;
    engine::Transform* t = component->transform();
    // Multiplies the present position in place, so calls add up: with a multiplier of 1.5 an x of
    // 10 becomes 15, and a second call would make it 22.5.
    t->SetLocalPosition(GUIRouletteSlot::ScaleExceptZCoordinate(t->localPosition(), GUIManager::GUIMultiplier()));
}

}  // namespace

engine::Vector3 GUIRouletteSlot::ScaleExceptZCoordinate(engine::Vector3 vector, float scale) {
    // Depth stays as it was, so scaling for the screen size cannot change what is drawn in front:
    // (10, 20, -3) at 1.5 gives (15, 30, -3).
    return {vector.x * scale, vector.y * scale, vector.z};
}

engine::Transform* GUIRouletteSlot::RewardSpriteParentTransform() const {
    return rewardSprite ? rewardSprite->transform()->parent() : nullptr;
}

int GUIRouletteSlot::CoinReward() {
    // Here -1 means "not worked out yet", so an amount given through SetCoinReward before InitSlot
    // wins over the manager's, and setting -1 again forces a new calculation.
    if (coinReward != -1) return coinReward;
    if (currentRewardInfo.type == RouletteRewardType::None) return -1;
    RouletteManager* roulette = RouletteManager::InstanceIfExist();
    // The rounded result is kept, so the slot goes on reporting the amount it displayed even if
    // the manager's figure changes afterwards. A missing manager feeds 0 into the rounding.
    coinReward = CommonUtility::RoundToValue(roulette ? roulette->CoinsRewardByType(currentRewardInfo.type) : 0, 100);
    return coinReward;
}

int GUIRouletteSlot::GemReward() {
    if (gemReward != -1) return gemReward;
    if (currentRewardInfo.type == RouletteRewardType::None) return -1;
    gemReward = currentRewardInfo.fixedReward;
    return gemReward;
}

void GUIRouletteSlot::InitSlot(RouletteSlotType slotType, const RouletteRewardInfo& info) {
    isWinnerSlot = slotType == RouletteSlotType::Winner;
    rewardType = info.type;
    // Must be stored before the switch, because CoinReward, GemReward and ShowMoney all read it.
    currentRewardInfo = info;
    if (hideControl) hideControl->HideImmediately();
    ScaleLocalPosition(rewardLabel.get());

    switch (rewardType) {
        case RouletteRewardType::CoinsSmall:
        case RouletteRewardType::CoinsMedium:
        case RouletteRewardType::CoinsLarge:
        case RouletteRewardType::CoinsJackpot:
            ShowMoney(CoinReward(),
                      rewardType == RouletteRewardType::CoinsJackpot ? "FxRouletteScreenSuperGoldShineIdle" : nullptr);
            break;
        case RouletteRewardType::GemsMedium:
        case RouletteRewardType::GemsJackpot:
            ShowMoney(GemReward(), nullptr);
            break;
        case RouletteRewardType::Upgrade: {
            UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
            // The draw is random, so the result is held in the member: whoever reads
            // CurrentUpgradeInfo later gets the same upgrade that the slot shows.
            currentUpgradeInfo = upgrades ? upgrades->GetRandomUpgradeReward() : nullptr;
            UpgradeInfo* upgrade = currentUpgradeInfo.get();
            // Every menu upgrade may be complete already: the slot then shows nothing.
            if (!upgrade) {
                CustomDebug::LogWarning("No upgrade available!");
                if (rewardLabel) rewardLabel->SetText("");
                if (rewardSprite) rewardSprite->gameObject()->SetActive(false);
                break;
            }
            if (rewardLabel) rewardLabel->SetText(upgrade->RouletteText());
            if (rewardSprite) {
                ScreenText::SetSpriteIfKnown(rewardSprite.get(), upgrade->RouletteSpriteName());
                rewardSprite->SetScale({UPGRADE_REWARD_SPRITE_SCALE, UPGRADE_REWARD_SPRITE_SCALE, 1.0f});
            }
            break;
        }
        case RouletteRewardType::Emoji:
            ShowAnimated(emojiAnimation.get(), LocalizationKeys::ROULETTE_EMOJI, "FxRouletteScreenPoop");
            break;
        case RouletteRewardType::Penguin:
            ShowAnimated(penguinAnimation.get(), LocalizationKeys::ROULETTE_PENGUIN, "FxRouletteScreenPenguin");
            break;
        case RouletteRewardType::None:
            if (rewardLabel) rewardLabel->SetText("");
            break;
    }
}

void GUIRouletteSlot::ShowMoney(int amount, const char* idleEffect) {
    if (rewardLabel) rewardLabel->SetText(ScreenText::Localized(SLOT_PREFIX_KEY) + std::to_string(amount));
    if (rewardSprite) {
        ScaleLocalPosition(rewardSprite.get());
        ScreenText::SetSpriteIfKnown(rewardSprite.get(), currentRewardInfo.spriteName);
        rewardSprite->SetScale({STANDARD_REWARD_SPRITE_SCALE, STANDARD_REWARD_SPRITE_SCALE, 1.0f});
    }
    if (idleEffect) PlayIdleEffect(idleEffect);
}

void GUIRouletteSlot::ShowAnimated(engine::SkeletonAnimation* animation, const char* textKey, const char* effectName) {
    if (animation) animation->gameObject()->SetActive(true);
    if (rewardSprite) rewardSprite->gameObject()->SetActive(false);
    if (rewardLabel) rewardLabel->SetText(ScreenText::Localized(textKey));
    ScaleLocalPosition(animation);
    PlayIdleEffect(effectName);
    // The sprite has just been switched off, so the fade is pointed at the animation that stands
    // in its place.
    if (fadeTweenColor && animation) fadeTweenColor->SetTarget(animation->gameObject());
}

void GUIRouletteSlot::PlayIdleEffect(const char* name) {
    effectHandler = ScreenEffects::CreateLocal(name, true, effectParentTransform.get());
    if (effectHandler) effectHandler->Play(true);
}

void GUIRouletteSlot::PrepareSlot() {
    // The winner keeps its overlay hidden and its idle effect running.
    if (isWinnerSlot) return;
    if (hideControl) hideControl->Show();
    if (effectHandler) {
        effectHandler->Stop();
        effectHandler->Clear();
    }
}
