/*
 * Declares the popups that sell subscriptions, pay out their daily reward and offer gems for a
 * social follow. They build on GUIPopup, and each class has a Fields template that hands its
 * base's fields and then its own to a visitor. FirstLaunchSubscriptionPopup extends
 * SubscriptionFoolishPopup and replaces its price, click and purchase steps, while
 * RenewableSubscriptionPopup stands apart and sends its three period buttons through one Buy.
 * Members left out of Fields, such as shop items, effect handles and claim state, are never shown
 * to the visitor by these classes.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/scroll/UIScrollView.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "progression/ShopItem.h"
#include "progression/ShopItemSubscription.h"
#include "screens/GUIPopup.h"
#include "world/ParticleSystemHandler.h"

namespace storeoffer {
// A forward declaration is enough for the unique_ptr members below, but deleting a PurchaseFlow
// needs the complete type. Constructors and destructors of the owning popups must therefore be
// defined in a source file that includes its definition.
class PurchaseFlow;
}

// The weekly subscription offer with its legal links.
class SubscriptionFoolishPopup : public GUIPopup {
public:
    // Equals the upper bound of 10 characters given for PriceCellSize; keep the two in step when
    // the range changes.
    static constexpr int MAX_CHAR_VALUE = 10;
    static constexpr const char* OneWeekTextKey = "ui.popup.subscription.button.week";

    engine::Ref<engine::UIItem> weekButton;
    engine::Ref<SpriteTextMesh> weekPriceLabel;
    std::vector<engine::Ref<engine::GameObject>> weekObjects;
    std::vector<engine::Ref<SpriteTextMesh>> trialButtonsLabelPrice;
    std::vector<engine::Ref<engine::GameObject>> trialButtonsLabelLoading;
    std::vector<engine::Ref<engine::UIItem>> privacyPolicyButtons;
    std::vector<engine::Ref<engine::UIItem>> termsOfUseButtons;
    engine::Ref<engine::SkeletonAnimation> penguinAnimation;
    std::string startAnimationName;
    engine::Ref<engine::Transform> heartsEffectParentTransform;
    std::string heartsEffectName;
    engine::Ref<engine::Transform> diamondMembershipSparklesEffectParentTransform;
    engine::Ref<UIScrollView> scrollView;
    engine::Ref<engine::GameObject> androidLayout;
    engine::Ref<engine::GameObject> iOSLayout;
    engine::Ref<engine::GameObject> androidBottomMask;
    engine::Ref<engine::GameObject> iphoneBottomMask;
    engine::Ref<engine::GameObject> ipadBottomMask;
    engine::Ref<engine::GameObject> iphoneXRBottomMask;
    engine::Ref<GUILayouter> rootLayouter;
    engine::Ref<GUILayoutCell> subscriptionPriceCell;

    // A member template can't be virtual, so nothing chains these calls by itself: each class must
    // call its direct base's Fields, and the caller must know the concrete type. The visitor gets
    // the member itself along with its name, so it can write as well as read. A new member that
    // the visitor should handle needs a line here; declaring it isn't enough.
    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("weekButton", weekButton);
        v("weekPriceLabel", weekPriceLabel);
        v("weekObjects", weekObjects);
        v("trialButtonsLabelPrice", trialButtonsLabelPrice);
        v("trialButtonsLabelLoading", trialButtonsLabelLoading);
        v("privacyPolicyButtons", privacyPolicyButtons);
        v("termsOfUseButtons", termsOfUseButtons);
        v("penguinAnimation", penguinAnimation);
        v("startAnimationName", startAnimationName);
        v("heartsEffectParentTransform", heartsEffectParentTransform);
        v("heartsEffectName", heartsEffectName);
        v("diamondMembershipSparklesEffectParentTransform", diamondMembershipSparklesEffectParentTransform);
        v("scrollView", scrollView);
        v("androidLayout", androidLayout);
        v("iOSLayout", iOSLayout);
        v("androidBottomMask", androidBottomMask);
        v("iphoneBottomMask", iphoneBottomMask);
        v("ipadBottomMask", ipadBottomMask);
        v("iphoneXRBottomMask", iphoneXRBottomMask);
        v("rootLayouter", rootLayouter);
        v("subscriptionPriceCell", subscriptionPriceCell);
    }

    SubscriptionFoolishPopup();
    // Declared here without a body because the purchase member points to a type that is incomplete
    // in this header. A defaulted body at this place would fail to compile wherever the deletion
    // is instantiated.
    ~SubscriptionFoolishPopup() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    using GUIPopup::Hide;
    using GUIPopup::Show;
    // Declaring Show or Hide in this class hides every base overload of that name, so the
    // using-declarations above bring the shorter forms back. Those forms and this override have to
    // stay together.
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void CloseButton_OnClick() override;

    // Virtual so that a call made in this class reaches the derived popup's version. Default
    // arguments follow the static type of the call, not the override that runs, so an override
    // should repeat the same nullptr default.
    virtual void SetPrice(ShopItem* = nullptr);
    virtual void WeekButton_OnClick();
    virtual void ShopItem_OnItemPurchased(ShopItem* item);

    // The price cell's width for a price text: 4 to 10 characters of `perChar`.
    static float PriceCellSize(const std::string& priceText, float perChar);

    // The subscription manager's legal pages.
    static void OpenPrivacyPolicy();
    // Both legal pages are opened by static methods, so a caller needs no popup instance and the
    // methods can't depend on the state of one.
    static void OpenTermsOfUse();

protected:
    // Protected along with the members below, so that a derived popup can start a purchase from
    // its own click handler without a second PurchaseFlow.
    void StartPurchase(ShopItem* item);

    engine::Ref<ShopItemSubscription> subscriptionWeekItem;
    std::vector<engine::Ref<ParticleSystemHandler>> effectsHandlers;
    // Unlike heartsEffectName, this name isn't passed to the visitor in Fields, so it stays empty
    // until code sets it.
    std::string textEffectName;
    // The popup is the sole owner: the flow is destroyed with the popup or when another is
    // assigned, so a callback from the flow must not count on it after that. The member also makes
    // the popup non-copyable.
    std::unique_ptr<storeoffer::PurchaseFlow> purchase;
};

// The first-launch weekly offer, with restore; it records the player's answers.
class FirstLaunchSubscriptionPopup : public SubscriptionFoolishPopup {
public:
    // Five characters long, which lies inside the 4 to 10 range of PriceCellSize, so neither limit
    // applies to this text.
    static constexpr const char* SUBSCRIPTION_WEEKLY_DEFAULT_PRICE = "$7.99";
    static constexpr int IPAD_PRO_X_SIZE = 2048;
    static constexpr const char* CLOSE_BUTTON_ANDROID_SPRITE_NAME = "btn_close_diamond_dark";

    engine::Ref<engine::UIItem> restoreButton;
    engine::Ref<engine::UIItem> tryForFreeButton;
    engine::Ref<engine::Transform> vipSparklesEffectParentTransform;

    // Calls the direct base, which calls GUIPopup in turn, so the visit runs from the root class
    // down to this one. Calling GUIPopup::Fields here instead would drop the whole middle layer,
    // weekButton and the layouts included.
    template <class V>
    void Fields(V& v) {
        SubscriptionFoolishPopup::Fields(v);
        v("restoreButton", restoreButton);
        v("tryForFreeButton", tryForFreeButton);
        v("vipSparklesEffectParentTransform", vipSparklesEffectParentTransform);
    }

    // Awake and Hide are not overridden, so those two steps run as SubscriptionFoolishPopup
    // defines them. A change to either in the base also changes this popup.
    void OnEnable() override;
    void OnDisable() override;
    // This declaration hides the inherited Show overloads, and no using-declaration restores them
    // here. Through this type only the four-argument form is found by name; a shorter call has to
    // go through a base reference. Hide isn't redeclared, so its overloads stay visible.
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void CloseButton_OnClick() override;
    void SetPrice(ShopItem* = nullptr) override;
    void WeekButton_OnClick() override;
    void ShopItem_OnItemPurchased(ShopItem* item) override;
    void RestoreButton_OnClick();
};

// The weekly, monthly and yearly subscriptions.
class RenewableSubscriptionPopup : public GUIPopup {
public:
    // This limit and the week key repeat the values in SubscriptionFoolishPopup. The two classes
    // share only GUIPopup, so a change to one set doesn't reach the other.
    static constexpr int MAX_CHAR_VALUE = 10;
    static constexpr const char* OneWeekTextKey = "ui.popup.subscription.button.week";
    static constexpr const char* OneMonthTextKey = "ui.popup.subscription.button.month";
    static constexpr const char* OneYearTextKey = "ui.popup.subscription.button.year";

    engine::Ref<engine::UIItem> weekButton;
    engine::Ref<engine::UIItem> monthButton;
    engine::Ref<engine::UIItem> yearButton;
    std::vector<engine::Ref<SpriteTextMesh>> trialPriceLabels;
    // Week, month and year each have a price label and a loading root of their own. Another period
    // would need this pair plus a button, a text key, a shop item and a click handler, with the
    // scene references added to Fields.
    engine::Ref<SpriteTextMesh> weekPriceLabel;
    engine::Ref<engine::GameObject> weekLoadingRoot;
    engine::Ref<SpriteTextMesh> monthPriceLabel;
    engine::Ref<engine::GameObject> monthLoadingRoot;
    engine::Ref<SpriteTextMesh> yearPriceLabel;
    engine::Ref<engine::GameObject> yearLoadingRoot;
    std::vector<engine::Ref<engine::UIItem>> privacyPolicyButtons;
    std::vector<engine::Ref<engine::UIItem>> termsOfUseButtons;
    engine::Ref<engine::SkeletonAnimation> penguinAnimation;
    std::string startAnimationName;
    engine::Ref<engine::Transform> heartsEffectParentTransform;
    std::string heartsEffectName;
    engine::Ref<engine::GameObject> androidLayout;
    engine::Ref<engine::GameObject> iOSLayout;
    engine::Ref<UIScrollView> scrollView;
    engine::Ref<engine::GameObject> androidBottomMask;
    engine::Ref<engine::GameObject> iphoneBottomMask;
    engine::Ref<engine::GameObject> ipadBottomMask;
    engine::Ref<engine::GameObject> iphoneXRBottomMask;
    engine::Ref<GUILayouter> rootLayouter;
    engine::Ref<GUILayoutCell> subscriptionPriceCell;

    // Names need to be unique only within one object's visit. This class can therefore reuse names
    // such as weekButton from SubscriptionFoolishPopup, because the two are never visited as one
    // object.
    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("weekButton", weekButton);
        v("monthButton", monthButton);
        v("yearButton", yearButton);
        v("trialPriceLabels", trialPriceLabels);
        v("weekPriceLabel", weekPriceLabel);
        v("weekLoadingRoot", weekLoadingRoot);
        v("monthPriceLabel", monthPriceLabel);
        v("monthLoadingRoot", monthLoadingRoot);
        v("yearPriceLabel", yearPriceLabel);
        v("yearLoadingRoot", yearLoadingRoot);
        v("privacyPolicyButtons", privacyPolicyButtons);
        v("termsOfUseButtons", termsOfUseButtons);
        v("penguinAnimation", penguinAnimation);
        v("startAnimationName", startAnimationName);
        v("heartsEffectParentTransform", heartsEffectParentTransform);
        v("heartsEffectName", heartsEffectName);
        v("androidLayout", androidLayout);
        v("iOSLayout", iOSLayout);
        v("scrollView", scrollView);
        v("androidBottomMask", androidBottomMask);
        v("iphoneBottomMask", iphoneBottomMask);
        v("ipadBottomMask", ipadBottomMask);
        v("iphoneXRBottomMask", iphoneXRBottomMask);
        v("rootLayouter", rootLayouter);
        v("subscriptionPriceCell", subscriptionPriceCell);
    }

    RenewableSubscriptionPopup();
    ~RenewableSubscriptionPopup() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;

    // The three handlers differ only in the item they pass, so rules that hold for every period
    // belong in Buy. The pointer is borrowed from the Ref member, and ownership doesn't move with
    // the call.
    void WeekButton_OnClick() { Buy(subscriptionWeekItem.get()); }
    void MonthButton_OnClick() { Buy(subscriptionMonthItem.get()); }
    void YearButton_OnClick() { Buy(subscriptionYearItem.get()); }

private:
    // The unnamed parameter defaults to null, so a refresh can be asked for without naming an
    // item. Being private and non-virtual, it can't be replaced by a derived popup as
    // SubscriptionFoolishPopup::SetPrice can.
    void SetPrices(ShopItem* = nullptr);
    void Buy(ShopItem* item);

    // Held as plain ShopItem, where SubscriptionFoolishPopup keeps its week item as
    // ShopItemSubscription. Subscription-specific members need a cast here.
    engine::Ref<ShopItem> subscriptionWeekItem;
    engine::Ref<ShopItem> subscriptionMonthItem;
    engine::Ref<ShopItem> subscriptionYearItem;
    std::vector<engine::Ref<ParticleSystemHandler>> effectsHandlers;
    // One slot serves all three periods, so the popup owns at most one flow at a time, and
    // assigning a new one destroys the flow of an earlier choice.
    std::unique_ptr<storeoffer::PurchaseFlow> purchase;
};

// Pays the subscriber's daily coins and gems: one day per claim.
class SubscriptionRewardPopup : public GUIPopup {
public:
    engine::Ref<engine::UIItem> claimButton;
    engine::Ref<SpriteTextMesh> coinsLabel;
    engine::Ref<SpriteTextMesh> gemsLabel;
    std::vector<engine::Ref<engine::Transform>> effectParentsTransforms;
    engine::Ref<engine::Transform> mainEffectParentTransform;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("claimButton", claimButton);
        v("coinsLabel", coinsLabel);
        v("gemsLabel", gemsLabel);
        v("effectParentsTransforms", effectParentsTransforms);
        v("mainEffectParentTransform", mainEffectParentTransform);
    }

    // No destructor is declared because no member points to an incomplete type, so the implicit
    // one is enough. Adding a PurchaseFlow member would change that.
    void OnEnable() override;
    void OnDisable() override;
    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void ClaimButton_OnClick();

    // These getters are the outside view of the claim. They only read, so other code can't change
    // the amounts or mark the reward as claimed through them.
    int CoinsReward() const { return coinsReward; }
    int GemsReward() const { return gemsReward; }
    bool IsClaimed() const { return isClaimed; }

private:
    // A new popup reads as zero coins, zero gems and unclaimed. Zero therefore can't be told apart
    // from an amount that hasn't been set yet.
    int coinsReward = 0;
    int gemsReward = 0;
    bool isClaimed = false;
    std::vector<engine::Ref<ParticleSystemHandler>> effectsHandlers;
};

// Asks the player to follow the game's social account for gems.
class SubscribePopup : public GUIPopup {
public:
    engine::Ref<engine::UIItem> sendButton;
    engine::Ref<engine::Transform> effectParentTransform;
    engine::Ref<SpriteTextMesh> rewardTextMesh;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("sendButton", sendButton);
        v("effectParentTransform", effectParentTransform);
        v("rewardTextMesh", rewardTextMesh);
    }

    void OnEnable() override;
    void OnDisable() override;
    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void CloseButton_OnClick() override;
    void SendButton_OnClick();

private:
    // Takes no arguments, so whatever it needs to know about the reward must come from elsewhere.
    // It is private, while the click handlers are public.
    void SubscribeManager_OnRewardReceived();

    // A single handle, not a list as in the other popups, to go with the single
    // effectParentTransform.
    engine::Ref<ParticleSystemHandler> shineEffectHandler;
    // Not part of Fields, so it starts empty in each new popup and has to be filled by code.
    std::string subscribeLink;
};
