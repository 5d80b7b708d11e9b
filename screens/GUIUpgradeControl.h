/*
 * Declares a menu control that shows one upgrade and sends different causes of a redraw down one
 * path. A change of coins, an active subscription and an outside Refresh all end in
 * InitializeBuyUpgradeLayouters, so none of them carries display logic of its own. The scene
 * objects and tween durations are public and are bound by name through Fields. The upgrade in use,
 * the tutorial flags and the two effects are private, stay out of Fields and start out empty or
 * false.
 */
#pragma once
#include <string>
#include <vector>

#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeType.h"
#include "screens/GUIMovingMenuControl.h"

// A forward declaration is enough here, since the header only stores references to the handler and
// hands out pointers; code that calls into it includes its header.
class ParticleSystemHandler;

// One upgrade slot of the menu's bottom panel: the upgrade's name, level
// and price, and one action at a time: buy the next level for coins, take
// a free level, or nothing.
class GUIUpgradeControl : public GUIMovingMenuControl {
public:
    engine::Ref<engine::UIItem> upgradeButton;
    engine::Ref<engine::UIItem> blockedButton;
    engine::Ref<engine::UIItem> freeButton;
    engine::Ref<engine::Transform> iconEffectParentTransform;
    engine::Ref<engine::GameObject> purchaseAvailableLayouter;
    engine::Ref<engine::GameObject> purchaseUnavailableLayouter;
    engine::Ref<engine::GameObject> freeAvailableLayouter;
    engine::Ref<engine::GameObject> completeLayouter;
    engine::Ref<engine::GameObject> lockedButtonLayouter;
    engine::Ref<engine::GameObject> notificationLayouter;
    engine::Ref<Modules::Legacy::Tweens::TweenScale> upgradeIconTweenScale;
    std::vector<engine::Ref<SpriteTextMesh>> priceLabels;
    engine::Ref<SpriteTextMesh> upgradeNameLabel;
    engine::Ref<SpriteTextMesh> upgradeDescriptionLabel;
    engine::Ref<engine::GameObject> iconTutorialAnimationObject;
    engine::Ref<engine::GameObject> buyButtonTutorialAnimationObject;
    engine::Ref<Modules::Legacy::Tweens::TweenPosition> animationTweenPosition;
    // Both durations keep 0.2 unless the visitor passed to Fields writes another value.
    float showTweenDuration = 0.2f;
    float hideTweenDuration = 0.2f;

    // Hands each bound member to the visitor by reference, so one list can serve reading and
    // writing alike. The base goes first, and a new scene field must be added here under its own
    // key or the visitor never meets it.
    template <class V>
    void Fields(V& v) {
        GUIMovingMenuControl::Fields(v);
        v("upgradeButton", upgradeButton);
        v("blockedButton", blockedButton);
        v("freeButton", freeButton);
        v("iconEffectParentTransform", iconEffectParentTransform);
        v("purchaseAvailableLayouter", purchaseAvailableLayouter);
        v("purchaseUnavailableLayouter", purchaseUnavailableLayouter);
        v("freeAvailableLayouter", freeAvailableLayouter);
        v("completeLayouter", completeLayouter);
        v("lockedButtonLayouter", lockedButtonLayouter);
        v("notificationLayouter", notificationLayouter);
        v("upgradeIconTweenScale", upgradeIconTweenScale);
        v("priceLabels", priceLabels);
        v("upgradeNameLabel", upgradeNameLabel);
        v("upgradeDescriptionLabel", upgradeDescriptionLabel);
        v("iconTutorialAnimationObject", iconTutorialAnimationObject);
        v("buyButtonTutorialAnimationObject", buyButtonTutorialAnimationObject);
        v("animationTweenPosition", animationTweenPosition);
        v("showTweenDuration", showTweenDuration);
        v("hideTweenDuration", hideTweenDuration);
    }

    // A level of the type was just granted.
    static engine::Event<UpgradeType>& OnUpgradeBought();
    // The price as its labels show it: whole coins, the fraction cut off.
    static std::string PriceText(float price);

    void OnEnable() override;
    void OnDisable() override;
    void Initialize(GUILayoutCell* parentCell, float showSize, float hideSize, float additionalRightSize,
                    bool isVisible) override;
    void MarkVisible(bool isUpgradeVisible, bool isImmediately) override;
    void Refresh() override { InitializeBuyUpgradeLayouters(); }

    using GUIMovingMenuControl::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;

    void SerCurrentUpgradeInfo(UpgradeType upgradeType);
    void EnableTutorialMode(bool isTutorialEnabled, UpgradeType tutorialUpgradeType);
    void InitializeBuyUpgradeLayouters();
    void ApplyUpgrade();
    void UpdateTutorialAnimationsVisibility(bool isForcedDisappear);
    // Both effect getters return a plain pointer that is null while no effect is held, so callers
    // check it before use.
    ParticleSystemHandler* IconEffect() const { return iconEffect.get(); }
    ParticleSystemHandler* ButtonEffect() const { return buttonEffect.get(); }

    // Null until an upgrade has been set; the pointer gives the caller no ownership.
    UpgradeInfo* CurrentUpgradeInfo() const { return currentUpgradeInfo.get(); }
    // Starts false and is not among the Fields, so its value comes from code at run time and not
    // from the scene.
    bool IsPurchaseAvailable = false;
    bool IsFreeUpgradeAvailable() const;

private:
    void UpgradeButton_OnClick();
    void FreeButton_OnClick();
    // Neither argument is used: the handler has this signature only to match the event, and the
    // amount does not choose what is redrawn.
    void StatisticsManager_OnCoinsChanged(float, bool) { InitializeBuyUpgradeLayouters(); }
    void ShopItemSubscription_OnSubscriptionActive() { Refresh(); }
    void InviteManager_OnRewardReceived();
    void PlayLevelEffects();
    void UpdateNotificationVisibility();
    bool IsComplete() const;

    engine::Ref<UpgradeInfo> currentUpgradeInfo;
    bool isTutorialActivated = false;
    bool isUpgradeForTutorial = false;
    engine::Ref<ParticleSystemHandler> iconEffect;
    engine::Ref<ParticleSystemHandler> buttonEffect;
};
