/*
 * Holds what the menu needs from outside and what it remembers itself. Fields passes every public
 * reference and size to a visitor under its name, and the screen's code tests most references for
 * null before use. The private part is the panel's live state: the slot list, the senders that
 * block touches, and two flags that decide whether leaving counts as a skipped upgrade. Handlers
 * for buttons and game events are private, as they are meant to be reached only through the
 * subscriptions made between OnEnable and OnDisable.
 */
#pragma once
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/UIItem.h"
#include "platform/resources/TemplateRef.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/MenuScreenProposalType.h"
#include "progression/UpgradeType.h"
#include "screens/GUIProposalControl.h"
#include "screens/GUIScreen.h"
#include "screens/IGUIScreenBackButton.h"
#include "screens/StoreOfferSupport.h"

class GUIMovingMenuControl;
class MissionBase;
class GUIPopup;

// The main menu between runs: the play button, the bat and missions
// buttons with their badges, and the bottom panel of upgrade slots and the
// proposal slot, which open and close like a stack of cards.
class MenuScreen : public GUIScreen, public IGUIScreenBackButton {
public:
    // Distance in local z between neighbouring panel layers. The blocker, mask and tutorial
    // control are placed in multiples of it, so changing it moves them along with the slots.
    static constexpr float UPGRADES_Z_POSITION_DIFFERENCE = 10.0f;

    engine::Ref<engine::UIItem> startButton;
    engine::Ref<engine::UIItem> oppoIconButton;
    engine::Ref<engine::UIItem> noAdsButton;
    engine::Ref<engine::GameObject> noAdsLayouter;
    // Optional. When set, its hide animation runs before the base screen hides; when null, the
    // base hides at once.
    engine::Ref<GUIControl> showHideControl;
    // Instantiated once for each upgrade in the manager's menu order, whereas the proposal
    // template below gives a single slot.
    engine::TemplateRef bottomPanelUpgradeCellTemplate;
    engine::TemplateRef bottomPanelProposalCellTemplate;
    // Parent of the slots, which are placed under the menu's own transform when this is null.
    engine::Ref<GUILayoutCell> bottomPanelParentCell;
    engine::Ref<GUILayouter> bottomPanelParentLayouter;
    // Enabled only while at least one slot is moving.
    engine::Ref<engine::BoxCollider> bottomPanelTouchBlocker;
    engine::Ref<GUIControl> bottomPanelAppearControl;
    engine::Ref<GUIControl> bottomPanelTutorialControl;
    engine::Ref<engine::BoxCollider> bottomPanelTutorialCollider;
    // Used for both the show-hide control and the panel's appear control, together with the curve
    // below.
    float bottomPanelHideDuration = 0.3f;
    engine::AnimationCurve bottomPanelHideCurve{{engine::Keyframe(0, 0, 0, 1), engine::Keyframe(1, 1, 1, 0)}};
    // A game object in spite of its name; the code moves its transform.
    engine::Ref<engine::GameObject> bottomPanelRightMaskTransform;
    std::vector<engine::Ref<engine::GameObject>> bitsButtonObjects;
    engine::Ref<engine::UIItem> bitsChoosingPopupButton;
    engine::Ref<engine::BaseSprite> bitsButtonIconSprite;
    engine::Ref<engine::GameObject> bitsButtonNotification;
    engine::Ref<engine::UIItem> dailyMissionButton;
    engine::Ref<engine::GameObject> dailyMissionButtonRoot;
    engine::Ref<engine::GameObject> dailyMissionNotification;
    // Width of the front slot when open, with the closed width below. Slot i adds i times the
    // difference to both, so by default slot 2 has 480 + 236 = 716 open and 116 + 236 = 352
    // closed.
    float shownBottomPanelWidth = 480.0f;
    float hiddenBottomPanelWidth = 116.0f;
    float bottomPanelWidthDifference = 118.0f;
    // Added once more for the proposal slot only. After 3 upgrades it is 480 + 354 + 118 = 952
    // wide when open.
    float additionalBottomPanelWidthDifference = 118.0f;

    // The base fields are visited first. A new public field has to be added here too, or the
    // visitor does not see it.
    template <class V>
    void Fields(V& v) {
        GUIScreen::Fields(v);
        v("startButton", startButton);
        v("oppoIconButton", oppoIconButton);
        v("noAdsButton", noAdsButton);
        v("noAdsLayouter", noAdsLayouter);
        v("showHideControl", showHideControl);
        v("bottomPanelUpgradeCellTemplate", bottomPanelUpgradeCellTemplate);
        v("bottomPanelProposalCellTemplate", bottomPanelProposalCellTemplate);
        v("bottomPanelParentCell", bottomPanelParentCell);
        v("bottomPanelParentLayouter", bottomPanelParentLayouter);
        v("bottomPanelTouchBlocker", bottomPanelTouchBlocker);
        v("bottomPanelAppearControl", bottomPanelAppearControl);
        v("bottomPanelTutorialControl", bottomPanelTutorialControl);
        v("bottomPanelTutorialCollider", bottomPanelTutorialCollider);
        v("bottomPanelHideDuration", bottomPanelHideDuration);
        v("bottomPanelHideCurve", bottomPanelHideCurve);
        v("bottomPanelRightMaskTransform", bottomPanelRightMaskTransform);
        v("bitsButtonObjects", bitsButtonObjects);
        v("bitsChoosingPopupButton", bitsChoosingPopupButton);
        v("bitsButtonIconSprite", bitsButtonIconSprite);
        v("bitsButtonNotification", bitsButtonNotification);
        v("dailyMissionButton", dailyMissionButton);
        v("dailyMissionButtonRoot", dailyMissionButtonRoot);
        v("dailyMissionNotification", dailyMissionNotification);
        v("shownBottomPanelWidth", shownBottomPanelWidth);
        v("hiddenBottomPanelWidth", hiddenBottomPanelWidth);
        v("bottomPanelWidthDifference", bottomPanelWidthDifference);
        v("additionalBottomPanelWidthDifference", additionalBottomPanelWidthDifference);
    }

    // The menu made last.
    static MenuScreen* Instance();
    // The proposal slot has shown a proposal.
    static engine::Event<MenuScreenProposalType>& OnProposalShow();

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    using GUIScreen::Hide;
    using GUIScreen::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    // The HUD's back button: the settings.
    void ApplyBackAction() override;

    // Can be called repeatedly: existing slots are kept, and only the opening of the panel is
    // repeated.
    void InitializeMovingMenus();
    void ProcessClickOnMovingControl(GUIMovingMenuControl* activatedControl);
    void ShowMarkedUpgrade();
    void EnableUpgradeTutorial(bool isEnabled);
    // Each enabling call needs a disabling call with the same sender, or touches stay blocked.
    void EnableUpgradeTouchBlocker(engine::Component* sender, bool isEnable);
    // Takes the proposal slot off the panel.
    void RemovePnl();
    void UpdateNoAdsLayouter();
    void ChangeBitButtonIconSprite();
    void RefreshDailyMissionNotifiation();
    // False forces the badge off, true works it out again.
    void RefreshBitsButtonNotification(bool isNeedRecalculate);
    void InitOppoIcon();

    // The panel's slots, front first.
    const std::vector<engine::Ref<GUIMovingMenuControl>>& MovingMenuControls() const { return movingMenuControls; }
    // Null until the panel has been built. After RemovePnl it still returns the slot, which is
    // then inactive.
    GUIProposalControl* ProposalControl() const { return proposalControl.get(); }
    bool IsUpgradeTouchBlockerEnabled() const;
    bool IsNoAdsPurchaseRunning() const { return noAdsPurchase.IsRunning(); }

private:
    void StartButton_OnClick();
    void OppoIconButton_OnClick();
    void DailyMissionButton_OnClick();
    void BitsChoosingPopupButton_OnClick();
    void NoAdsButton_OnClick();
    void ShopManager_OnPurchasesRestored();
    void GUIMovingMenuControl_OnIconButtonClick(GUIMovingMenuControl* control);
    void GUIPopup_OnShow(GUIPopup* popup);
    void GUIPopup_OnHide(GUIPopup* popup);
    // Any upgrade type counts, and from then on leaving the menu is not recorded as skipping.
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType) { wasUpgradeBought = true; }
    void TutorialManager_OnUpgradeTutorialFinished() { EnableUpgradeTutorial(false); }
    void StatisticsManager_OnCoinsChanged(float value, bool isAdded);
    void StatisticsManager_OnGemsChanged(float value, bool isAdded);
    void MissionsManager_OnMissionReached(MissionBase*) { RefreshDailyMissionNotifiation(); }
    void MissionsManager_OnMissionsGenerated();
    void BitManager_OnBitChanged() { ChangeBitButtonIconSprite(); }
    void SetPanelZ(engine::Component* part, float z);

    // The order matters: it sets the depth and decides which slots open or close on a click.
    std::vector<engine::Ref<GUIMovingMenuControl>> movingMenuControls;
    // Bare pointers used only for comparison and not dereferenced, each listed at most once.
    std::vector<engine::Component*> enableUpgradeTouchBlockerSenders;
    engine::Ref<GUIProposalControl> proposalControl;
    // Set while the slots are built if at least one can be bought; not updated afterwards.
    bool isUpgradesPurchaseAvailable = false;
    bool wasUpgradeBought = false;
    // Looked up again on each click that passes the online check, and null when there is no shop.
    engine::Ref<ShopItem> shopItemNoAds;
    storeoffer::PurchaseFlow noAdsPurchase{this};
};
