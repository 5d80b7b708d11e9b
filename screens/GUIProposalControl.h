/*
 * Declares a menu control that swaps its colours, icon, texts and animation according to the
 * current proposal type. The looks come in as a list of GUIProposalInfo records, and a private map
 * keyed by type allows a direct look-up. InitializeProposals is the shared way to rebuild the
 * slot: Refresh and both shop handlers lead straight to it, so new state belongs there and not in
 * one of the handlers.
 */
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "guikit/text/SpriteTextMesh.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/sprites/SlicedSprite.h"
#include "progression/MenuScreenProposalType.h"
#include "screens/GUIMovingMenuControl.h"

class GUIScreen;
class GUIPopup;
class ParticleSystemHandler;
class ProposalManager;
class ShopItem;

namespace engine {
// A forward declaration is enough although GameManager_OnGameSuspend takes this type by value,
// because the header only declares that function. Code that defines or calls it needs the complete
// type.
class TimeSpan;
}

// The menu's proposal slot, the last of its bottom panel: it dresses itself
// for the offer the proposal manager makes (daily gift, free chest with its
// countdown, coins multiplier, subscription) and opens it.
class GUIProposalControl : public GUIMovingMenuControl {
public:
    struct GUIProposalInfo {
        // A record whose data leaves out the type stays at None.
        MenuScreenProposalType proposalType = MenuScreenProposalType::None;
        engine::Color backColor = engine::Color::white();
        std::string iconName;
        std::string descriptionTopLabel;
        std::string descriptionBottomLabel;
        std::string buttonLabel;
        engine::Ref<engine::SkeletonAnimation> activeAnimation;

        template <class V>
        void Fields(V& v) {
            // The visitor sees the string key and not the member name, so a member may be renamed
            // freely while its key must keep the spelling used in the data.
            v("proposalType", proposalType);
            v("backColor", backColor);
            v("iconName", iconName);
            v("descriptionTopLabel", descriptionTopLabel);
            v("descriptionBottomLabel", descriptionBottomLabel);
            v("buttonLabel", buttonLabel);
            v("activeAnimation", activeAnimation);
        }
    };

    static constexpr const char* ShineEffectName = "FxMenuScreenGiftShine";
    static constexpr const char* ButtonTopLabelKey = "ui.proposal.freechest.button.label.top";

    engine::Ref<engine::GameObject> notificationLayouter;
    std::vector<GUIProposalInfo> proposalInfos;
    engine::Ref<engine::SlicedSprite> backSprite;
    engine::Ref<engine::UIItem> proposalButton;
    engine::Ref<SpriteTextMesh> descriptionTopLabel;
    engine::Ref<SpriteTextMesh> descriptionBottomLabel;
    engine::Ref<SpriteTextMesh> buttonLabel;
    engine::Ref<SpriteTextMesh> buttonTopLabel;
    engine::Ref<SpriteTextMesh> buttonBottomLabel;
    std::vector<engine::Ref<engine::SkeletonAnimation>> proposalAnimations;
    engine::Ref<engine::Transform> animationEffectParentTransform;

    template <class V>
    void Fields(V& v) {
        // Visits the inherited fields first; without this call the base control's own fields would
        // never reach the visitor.
        GUIMovingMenuControl::Fields(v);
        v("notificationLayouter", notificationLayouter);
        v("proposalInfos", proposalInfos);
        v("backSprite", backSprite);
        v("proposalButton", proposalButton);
        v("descriptionTopLabel", descriptionTopLabel);
        v("descriptionBottomLabel", descriptionBottomLabel);
        v("buttonLabel", buttonLabel);
        v("buttonTopLabel", buttonTopLabel);
        v("buttonBottomLabel", buttonBottomLabel);
        v("proposalAnimations", proposalAnimations);
        v("animationEffectParentTransform", animationEffectParentTransform);
    }

    static engine::Event<>& OnFreeChestClicked();
    // "{0:D2}:{1:D2}:{2:D2}" of the day part of the seconds (25 h read 01).
    static std::string CountdownText(int seconds);

    MenuScreenProposalType CurrentMenuProposalType();

    void OnEnable() override;
    void OnDisable() override;
    void Initialize(GUILayoutCell* parentCell, float showSize, float hideSize, float additionalRightSize,
                    bool isVisible) override;
    // A refresh has no lighter path of its own: it is a full rebuild of the slot.
    void Refresh() override { InitializeProposals(); }
    void IconButton_OnClick() override;

    void InitializeProposals();
    void EnableMainButtonLabels(bool isOnlyLabelActive);
    void EnableEffects(bool isSubscriptionActive);
    void UpdateChestLayouter(bool isActive);
    void UpdateTime(int time);
    void ProposalButton_OnClick();

    // Both getters lend a pointer without giving up ownership, and it is null while no effect is
    // held, so callers must test it.
    ParticleSystemHandler* ProposalEffect() const { return proposalEffectHandler.get(); }
    ParticleSystemHandler* SubscriptionEffect() const { return subscriptionEffectHandler.get(); }

private:
    struct ProposalTypeHash {
        // Uses the enumerator's number as its hash, so different types with non-negative values
        // get different hashes.
        std::size_t operator()(MenuScreenProposalType t) const { return static_cast<std::size_t>(t); }
    };

    ProposalManager* CachedProposalManager();
    void SetBadge(bool isShown);

    void ProposalManager_OnFreeChestStateChange(bool isActive);
    void ProposalManager_OnFreeChestTimerTimeChange(int seconds);
    // The purchased item is ignored: whichever item was bought, the offer is worked out anew.
    void ShopItem_OnItemPurchasedStatic(ShopItem*) { InitializeProposals(); }
    void ShopManager_OnChanged() { InitializeProposals(); }
    void GUIPopup_OnHide(GUIPopup* popup);
    void GameManager_OnGameSuspend(bool isEnteredBackground, bool isStartApplication, engine::TimeSpan timeAway);
    void GUIScreen_OnHide(GUIScreen* screen);

    engine::Ref<ProposalManager> cachedProposalManager;
    // Holds at most one record per type, whereas the proposalInfos list could name the same type
    // twice.
    std::unordered_map<MenuScreenProposalType, GUIProposalInfo, ProposalTypeHash> menuProposals;
    engine::Ref<ParticleSystemHandler> proposalEffectHandler;
    engine::Ref<ParticleSystemHandler> subscriptionEffectHandler;
};
