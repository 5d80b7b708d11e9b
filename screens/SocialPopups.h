/*
 * Declares popups built on one pattern over GUIPopup. Each class exposes its scene references as
 * public fields, hands them to a visitor in Fields after the base's own, and overrides the enable,
 * disable, show and hide steps. Effect handles are kept private and are not passed to the visitor.
 * Where a reward event closes the popup, as in SocialPopup, a private handler leads straight to
 * Hide and not through the close button.
 */
#pragma once
#include <vector>

#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "screens/GUIPopup.h"
#include "world/ParticleSystemHandler.h"

// Invite friends through the share sheet for gems.
class InvitePopup : public GUIPopup {
public:
    engine::Ref<engine::UIItem> sendButton;
    engine::Ref<SpriteTextMesh> invitedFriendsCountLabel;
    engine::Ref<engine::Transform> effectParentTransform;
    engine::Ref<SpriteTextMesh> rewardTextMesh;

    template <class V>
    void Fields(V& v) {
        // The base fields go first, so the visitor meets them in the same base-then-derived order
        // in all these popups. Every later call pairs a text name with a reference to the member,
        // which lets the visitor write the field as well as read it. A field left out here is
        // unknown to the visitor.
        GUIPopup::Fields(v);
        v("sendButton", sendButton);
        v("invitedFriendsCountLabel", invitedFriendsCountLabel);
        v("effectParentTransform", effectParentTransform);
        v("rewardTextMesh", rewardTextMesh);
    }

    void OnEnable() override;
    void OnDisable() override;
    using GUIPopup::Hide;
    using GUIPopup::Show;
    // In C++ an override hides the base's other overloads of the same name. The using declarations
    // above bring them back, so callers can still use the shorter forms of Show and Hide on this
    // type.
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void CloseButton_OnClick() override;
    void SendButton_OnClick();

private:
    void RefreshCountLabel();
    void InviteManager_OnRewardReceived();

    // Not listed in Fields, so it starts out empty and is filled by the popup's own code.
    engine::Ref<ParticleSystemHandler> shineEffectHandler;
};

// Rate the game in the store.
class RateUsPopup : public GUIPopup {
public:
    engine::Ref<engine::UIItem> rateButton;
    engine::Ref<engine::Transform> effectParentTransform;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("rateButton", rateButton);
        v("effectParentTransform", effectParentTransform);
    }

    void OnEnable() override;
    void OnDisable() override;
    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void RateButton_OnClick();

private:
    engine::Ref<ParticleSystemHandler> shineEffectHandler;
};

// Visit the game's social page; paid when the player comes back.
class SocialPopup : public GUIPopup {
public:
    engine::Ref<engine::UIItem> fetcherButton;
    std::vector<engine::Ref<engine::Transform>> effectParentTransforms;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("fetcherButton", fetcherButton);
        // The whole list is handed over as one field, so the number of anchors is up to the
        // visitor and can be zero.
        v("effectParentTransforms", effectParentTransforms);
    }

    void OnEnable() override;
    void OnDisable() override;
    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void FetcherButton_OnClick();

private:
    // The call without arguments resolves to a base overload, which is visible here only through
    // the using declaration for Hide.
    void SocialManager_OnRewardReceived() { Hide(); }

    // A list, where the sibling popups keep a single handle, because this popup has several effect
    // anchors.
    std::vector<engine::Ref<ParticleSystemHandler>> effectsHandlers;
};

// Advertises the free-gems offer wall (never offered in this game).
class OfferwallAdvicePopup : public GUIPopup {
public:
    engine::Ref<engine::Transform> closeButtonTransform;
    // Stays at zero unless the visitor supplies another value.
    float closeButtonAppearDelay = 0.0f;
    engine::Ref<engine::UIItem> freeButton;
    engine::Ref<engine::Transform> gemsEffectParentTransform;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("closeButtonTransform", closeButtonTransform);
        v("closeButtonAppearDelay", closeButtonAppearDelay);
        v("freeButton", freeButton);
        v("gemsEffectParentTransform", gemsEffectParentTransform);
    }

    void OnEnable() override;
    void OnDisable() override;
    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void CloseButton_OnClick() override;
    void FreeButton_OnClick();

private:
    engine::Ref<ParticleSystemHandler> shineEffectHandler;
};

// Hands out offer-wall gems; nothing in the game pays through it.
class OfferwallRewardPopup : public GUIPopup {
public:
    engine::Ref<SpriteTextMesh> gemsLabel;
    engine::Ref<engine::Transform> gemsEffectParentTransform;
    engine::Ref<engine::Transform> closeButtonParentTransform;
    engine::Ref<engine::UIItem> claimButton;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("gemsLabel", gemsLabel);
        v("gemsEffectParentTransform", gemsEffectParentTransform);
        v("closeButtonParentTransform", closeButtonParentTransform);
        v("claimButton", claimButton);
    }

    void OnEnable() override;
    void OnDisable() override;
    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Init(int gemsCount);
    void ClaimButton_OnClick();
    void AdvertisingManager_OnOfferwallRewardSpend(int reward);
    int RewardAmount() const { return rewardAmount; }

private:
    void ShowCloseButton();

    // Read through RewardAmount, which returns zero until a reward has been set.
    int rewardAmount = 0;
    engine::Ref<ParticleSystemHandler> shineEffectHandler;
};
