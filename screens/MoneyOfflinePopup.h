/*
 * Holds the state and the hooks that a coin popup shares with its subclasses. Show has coins
 * filled first and multipliedCoins derived from it, and the claim handlers pay out one of the two.
 * Amounts, analytics and claim handlers are virtual so that a subclass can supply its own source
 * of coins, while the delayed button, the effects and the storing of skipped money are common.
 * Scene references and settings are exposed through Fields; the protected and private members are
 * filled at run time.
 */
#pragma once
#include <string>
#include <vector>

#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/sprites/BaseSprite.h"
#include "platform/time/TimeSpan.h"
#include "progression/GUIMoneyPopupMultiplierType.h"
#include "screens/GUIPopup.h"

class ParticleSystemHandler;
class ProposalManager;

namespace engine {
class ParticleSystem;
class SkeletonEvent;
class TrackEntry;
}  // namespace engine

// Pays the offline earnings on the return to the game: the plain amount on
// the claim button, the multiplied one on the video button (left inactive:
// every coin popup here opens ad-free).
class MoneyOfflinePopup : public GUIPopup {
public:
    static constexpr const char* SparklesEffectName = "FxPopupOfflineSparkles";
    static constexpr const char* GoldEffectName = "FxGrailGold";
    // Stored by a plain claim for the next offline popup. InitializeCoins adds it before doubling,
    // so 100 here can raise that payout by up to 200 coins.
    static constexpr int SkippedMoneyAfterClaim = 100;

    // One row of the multiplier table: type is the key searched for, multiplier the factor applied
    // to coins, and spriteName the picture shown with it.
    struct CoinsMultiplierInfo {
        GUIMoneyPopupMultiplierType type = GUIMoneyPopupMultiplierType::None;
        int multiplier = 1;
        std::string spriteName;

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("multiplier", multiplier);
            v("spriteName", spriteName);
        }
    };

    engine::Ref<engine::UIItem> claimButton;
    engine::Ref<engine::UIItem> claimXButton;
    engine::Ref<SpriteTextMesh> claimLabel;
    engine::Ref<SpriteTextMesh> claimXLabel;
    engine::Ref<Modules::Legacy::Tweens::TweenScale> claimButtonTween;
    // Counted from Show; the button's tween, and with it the first accepted tap, has to wait for
    // this delay.
    float claimButtonTweenDelay = 0.0f;
    engine::Ref<engine::BaseSprite> coinsMultiplierSprite;
    std::vector<CoinsMultiplierInfo> multipliersInfos;
    // While this is false, SetSkippedMoney stores nothing and going to the background leaves the
    // popup open.
    bool isNeedToStoreReward = false;
    engine::Ref<engine::SkeletonAnimation> popupAnimation;
    // Compared for an exact match with the name of each event the popup's animation raises.
    std::string popupAnimationEffectEvent;
    engine::Ref<engine::Transform> popupAnimationEffectTransform;
    engine::Ref<engine::Transform> sparkleEffectParentTransform;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("claimButton", claimButton);
        v("claimXButton", claimXButton);
        v("claimLabel", claimLabel);
        v("claimXLabel", claimXLabel);
        v("claimButtonTween", claimButtonTween);
        v("claimButtonTweenDelay", claimButtonTweenDelay);
        v("coinsMultiplierSprite", coinsMultiplierSprite);
        v("multipliersInfos", multipliersInfos);
        v("isNeedToStoreReward", isNeedToStoreReward);
        v("popupAnimation", popupAnimation);
        v("popupAnimationEffectEvent", popupAnimationEffectEvent);
        v("popupAnimationEffectTransform", popupAnimationEffectTransform);
        v("sparkleEffectParentTransform", sparkleEffectParentTransform);
    }

    // Already doubled by InitializeCoins; the plain claim credits exactly this number.
    int Coins() const { return coins; }
    int MultipliedCoins() const { return multipliedCoins; }
    const CoinsMultiplierInfo* CurrentPopupInfo() const { return currentPopupInfo; }
    GUIMoneyPopupMultiplierType CurrentPopupMultiplierType() const { return currentPopupMultiplierType; }

    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;

    // An override has to set coins, because InitializeMultipliedCoins runs next and multiplies it.
    virtual void InitializeCoins();
    virtual void InitializeMultipliedCoins();
    virtual void SendSkipPopupAnalytics();
    virtual void ClaimXButton_OnClick();
    virtual void ClaimButton_OnClick();

    // The rewarded video has ended: (complete, advert position id).
    void AdFinsh(bool isComplete, const std::string& positionId);
    void PopupAnimation_State_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* e);
    void GameManager_OnGameSuspend(bool isEnteredBackground, bool isStartApplication, engine::TimeSpan timeAway);

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    ProposalManager* CachedProposalManager();
    void SetSkippedMoney(int value, GUIMoneyPopupMultiplierType type);
    void GetVideoReward();
    // The rewarded video when one is ready, else the no-video popup.
    bool TryShowRewardedVideo();

    int coins = 0;
    int multipliedCoins = 0;
    // Points into multipliersInfos and owns nothing, so that vector must not be resized while this
    // is in use. Null until a matching entry has been found.
    const CoinsMultiplierInfo* currentPopupInfo = nullptr;
    GUIMoneyPopupMultiplierType currentPopupMultiplierType = GUIMoneyPopupMultiplierType::None;
    // Read from the proposal manager in Awake, not at each Show; keeps its default value when
    // there is no manager.
    engine::TimeSpan timeOffline;
    // Show sets this to true each time, and the video button is active only when it is false.
    bool isAdFreePopup = true;

private:
    engine::Ref<ProposalManager> cachedProposalManager;
    engine::Ref<ParticleSystemHandler> effectHandler;
    engine::Ref<ParticleSystemHandler> animationEffectHandler;
    // Copies of the two handlers' system lists, which Update steps by hand while the time scale is
    // zero.
    std::vector<engine::Ref<engine::ParticleSystem>> idleParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> moneyParticles;
};
