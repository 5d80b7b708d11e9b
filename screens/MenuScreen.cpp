/*
 * Runs the main menu. Enabling hooks it to buttons and game events, Show builds the bottom panel
 * on first use and decides which buttons and badges are visible, and Hide plays the closing
 * animation before the base hide. The panel's slots stand in one list, front first: activating a
 * slot closes those ahead of it and opens it with all behind it. Slots that are moving register in
 * a shared sender list, which keeps touches blocked until the last one ends. Event handlers work
 * out a badge, icon or flag afresh from the managers, and a manager that does not exist counts as
 * nothing to show or do.
 */
#include "screens/MenuScreen.h"

#include <algorithm>

#include "flight/AudioManager.h"
#include "flight/GameManager.h"
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/BitManager.h"
#include "progression/BitNotificationController.h"
#include "progression/MissionBase.h"
#include "progression/MissionProgressType.h"
#include "progression/MissionsManager.h"
#include "progression/ProposalManager.h"
#include "progression/ShopItem.h"
#include "progression/ShopManager.h"
#include "progression/StatisticsManager.h"
#include "progression/SubscriptionManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeManager.h"
#include "publisher/plugin/QuelbySDKUtil.h"
#include "screens/DailyMissionsPopup.h"
#include "screens/GUIManager.h"
#include "screens/GUIPopup.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIProposalControl.h"
#include "screens/GUIUpgradeControl.h"
#include "screens/UniversalScreen.h"

ENGINE_REGISTER_COMPONENT(MenuScreen);

namespace {

// Holds the current menu in a function-local static, so it is built on first use. The registered
// reset can clear it without a capture because the variable has static storage.
engine::Ref<MenuScreen>& instance() {
    static engine::Ref<MenuScreen> r;
    static engine::StaticReset reset{"MenuScreen.instance", [] { r = nullptr; }};
    return r;
}

// Gives the settings, missions and bits popups the same show arguments. Without a popup manager
// the request is dropped.
void ShowUsualPopup(GUIPopupType type) {
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist()) popups->ShowPopup(type, nullptr, false, true);
}

// Names the popups after which the no-ads offer is refreshed on closing. SubscriptionReward is not
// among them.
bool IsSubscriptionPopup(GUIPopupType type) {
    return type == GUIPopupType::RenewableSubscription || type == GUIPopupType::FoolishSubscription ||
           type == GUIPopupType::FirstLaunchSubscription;
}

}  // namespace

MenuScreen* MenuScreen::Instance() { return instance().get(); }

// The event is shared by all menus rather than held by one, so listeners can subscribe before a
// menu exists. The reset drops its listeners.
engine::Event<MenuScreenProposalType>& MenuScreen::OnProposalShow() {
    static engine::Event<MenuScreenProposalType> e;
    static engine::StaticReset reset{"MenuScreen", [] { e.Clear(); }};
    return e;
}

void MenuScreen::Awake() {
    GUIScreen::Awake();
    // A menu that wakes later replaces the earlier one here without any check.
    instance() = this;
}

void MenuScreen::OnDestroy() {
    // Only the current menu may clear the reference. If menu B woke after menu A, destroying A
    // must leave B in place.
    if (instance().get() == this) instance() = nullptr;
    GUIScreen::OnDestroy();
}

// [SECTION] Activation

void MenuScreen::OnEnable() {
    // Each subscription below has its counterpart in OnDisable with the same object and method.
    // Add or remove them in pairs, otherwise a disabled menu goes on receiving events or a
    // re-enabled one is subscribed twice.
    GUIScreen::OnEnable();
    if (startButton) startButton->OnClick += {this, &MenuScreen::StartButton_OnClick};
    if (oppoIconButton) oppoIconButton->OnClick += {this, &MenuScreen::OppoIconButton_OnClick};
    if (dailyMissionButton) dailyMissionButton->OnClick += {this, &MenuScreen::DailyMissionButton_OnClick};
    if (bitsChoosingPopupButton) {
        bitsChoosingPopupButton->OnClick += {this, &MenuScreen::BitsChoosingPopupButton_OnClick};
    }
    if (noAdsButton) noAdsButton->OnClick += {this, &MenuScreen::NoAdsButton_OnClick};
    ShopManager::OnPurchasesRestored() += {this, &MenuScreen::ShopManager_OnPurchasesRestored};
    GUIPopup::OnShow() += {this, &MenuScreen::GUIPopup_OnShow};
    GUIPopup::OnHide() += {this, &MenuScreen::GUIPopup_OnHide};
    BitManager::OnBitChanged() += {this, &MenuScreen::BitManager_OnBitChanged};
    UpgradeManager::OnUpgradeLeveledUp() += {this, &MenuScreen::UpgradeManager_OnUpgradeLeveledUp};
    TutorialManager::OnUpgradeTutorialFinished() += {this, &MenuScreen::TutorialManager_OnUpgradeTutorialFinished};
    StatisticsManager::OnCoinsChanged() += {this, &MenuScreen::StatisticsManager_OnCoinsChanged};
    StatisticsManager::OnGemsChanged() += {this, &MenuScreen::StatisticsManager_OnGemsChanged};
    GUIMovingMenuControl::OnIconButtonClick() += {this, &MenuScreen::GUIMovingMenuControl_OnIconButtonClick};
    MissionsManager::OnMissionReached() += {this, &MenuScreen::MissionsManager_OnMissionReached};
    MissionsManager::OnMissionsGenerated() += {this, &MenuScreen::MissionsManager_OnMissionsGenerated};
    DailyMissionsPopup::OnNotificationStateChanged() += {this, &MenuScreen::RefreshDailyMissionNotifiation};
    UpdateNoAdsLayouter();
    // The icon is worked out at once and again whenever the config action registered below fires,
    // since the channel test may come out differently by then.
    InitOppoIcon();
    if (QuelbySDKUtil* sdk = QuelbySDKUtil::Instance())
        sdk->AddQuelbyConfigDataAction({this, &MenuScreen::InitOppoIcon});
}

void MenuScreen::OnDisable() {
    if (startButton) startButton->OnClick -= {this, &MenuScreen::StartButton_OnClick};
    if (oppoIconButton) oppoIconButton->OnClick -= {this, &MenuScreen::OppoIconButton_OnClick};
    if (dailyMissionButton) dailyMissionButton->OnClick -= {this, &MenuScreen::DailyMissionButton_OnClick};
    if (bitsChoosingPopupButton) {
        bitsChoosingPopupButton->OnClick -= {this, &MenuScreen::BitsChoosingPopupButton_OnClick};
    }
    if (noAdsButton) noAdsButton->OnClick -= {this, &MenuScreen::NoAdsButton_OnClick};
    ShopManager::OnPurchasesRestored() -= {this, &MenuScreen::ShopManager_OnPurchasesRestored};
    // The purchase was started with lambdas that hold a bare this, so it is undone along with the
    // subscriptions and not left to report to a disabled menu.
    noAdsPurchase.Undo();
    GUIPopup::OnShow() -= {this, &MenuScreen::GUIPopup_OnShow};
    GUIPopup::OnHide() -= {this, &MenuScreen::GUIPopup_OnHide};
    BitManager::OnBitChanged() -= {this, &MenuScreen::BitManager_OnBitChanged};
    UpgradeManager::OnUpgradeLeveledUp() -= {this, &MenuScreen::UpgradeManager_OnUpgradeLeveledUp};
    TutorialManager::OnUpgradeTutorialFinished() -= {this, &MenuScreen::TutorialManager_OnUpgradeTutorialFinished};
    StatisticsManager::OnCoinsChanged() -= {this, &MenuScreen::StatisticsManager_OnCoinsChanged};
    StatisticsManager::OnGemsChanged() -= {this, &MenuScreen::StatisticsManager_OnGemsChanged};
    GUIMovingMenuControl::OnIconButtonClick() -= {this, &MenuScreen::GUIMovingMenuControl_OnIconButtonClick};
    MissionsManager::OnMissionReached() -= {this, &MenuScreen::MissionsManager_OnMissionReached};
    MissionsManager::OnMissionsGenerated() -= {this, &MenuScreen::MissionsManager_OnMissionsGenerated};
    DailyMissionsPopup::OnNotificationStateChanged() -= {this, &MenuScreen::RefreshDailyMissionNotifiation};
    if (QuelbySDKUtil* sdk = QuelbySDKUtil::Instance()) {
        sdk->RemovedQuelbyConfigDataAction({this, &MenuScreen::InitOppoIcon});
    }
    // The base goes last here and first in OnEnable, so the menu's own hooks exist only inside the
    // base's enabled span.
    GUIScreen::OnDisable();
}

// [SECTION] Show and hide

void MenuScreen::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    // The base show comes first, then the panel, then the badges. The steps after it do not wait
    // for its animation, since onFinished is handed to the base and nothing here hangs on it.
    GUIScreen::Show(onFinished, isImmediately, delay, callInvokes);
    if (showHideControl) {
        // The settings have to be applied before the control starts, so that this show already
        // runs with the menu's duration and curve.
        UniversalScreen::ApplyControlSettings(showHideControl.get(), bottomPanelHideDuration, bottomPanelHideCurve);
        showHideControl->Show();
    }
    InitializeMovingMenus();
    ChangeBitButtonIconSprite();
    if (AudioManager* audio = AudioManager::InstanceIfExist()) {
        // Switches the music by volume alone: the run's theme goes silent and the menu's theme
        // goes to full. Neither sound is started or stopped here.
        audio->SetVolumeForSound("main_theme", 0.0f);
        audio->SetVolumeForSound("main_menu_theme", 1.0f);
    }
    if (SubscriptionManager* subscription = SubscriptionManager::InstanceIfExist()) {
        GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
        // One waiting in the queue counts too: a second would pay the day twice.
        if (popups && subscription->SubscriptionRewardCount() > 0 &&
            !popups->IsPopupActive(GUIPopupType::SubscriptionReward) &&
            !popups->IsPopupQueued(GUIPopupType::SubscriptionReward))
            popups->ShowPopup(GUIPopupType::SubscriptionReward);
    }

    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    ProposalManager* proposals = ProposalManager::InstanceIfExist();
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    BitManager* bits = BitManager::InstanceIfExist();
    bool isBitButtonAvailable = bits && bits->IsBitButtonAvailable();
    // A second way to unlock the button, which can only add to the bit manager's answer. With a
    // minimum of 3, a player with 3 matches gets the button even if the manager says no, while one
    // with 2 depends on the manager.
    if (statistics && proposals && statistics->MatchesCount() >= proposals->MinMatchesForBitButton()) {
        isBitButtonAvailable = true;
    }
    const bool isAnyTutorial = tutorials && tutorials->IsAnyTutorialActive();
    for (const auto& object : bitsButtonObjects) {
        // Any active tutorial hides these objects, even when the button is unlocked.
        if (object) object->SetActive(isBitButtonAvailable && !isAnyTutorial);
    }
    if (dailyMissionButtonRoot) {
        MissionsManager* missions = MissionsManager::InstanceIfExist();
        const bool isHitTutorial = tutorials && tutorials->IsHitTutorialActive();
        // Here only the hit tutorial hides the button, unlike the bits button above, which gives
        // way to every tutorial.
        dailyMissionButtonRoot->SetActive(missions && missions->IsMissionsStarted() && !isHitTutorial);
    }
    RefreshDailyMissionNotifiation();
    RefreshBitsButtonNotification(true);
}

// Closes in two stages: the menu's own show-hide control first, the base screen when that has
// finished. The caller's callback goes to the base, so it fires after both.
void MenuScreen::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    if (bottomPanelAppearControl && bottomPanelAppearControl->IsShown()) {
        bottomPanelAppearControl->Hide();
        // Counts a skipped upgrade when the player leaves an open panel that had something to buy
        // when it was built and no upgrade has been levelled up since. Being inside the IsShown
        // check, a second Hide during the closing animation should not be counted again.
        if (isUpgradesPurchaseAvailable && !wasUpgradeBought) {
            if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
                statistics->SetUpgradesSkippedCount(statistics->UpgradesSkippedCount() + 1);
            }
        }
    }
    // Without the control there is no first stage to wait for, so the base hides directly.
    if (!showHideControl) {
        GUIScreen::Hide(onFinished, isImmediately, delay, callInvokes);
        return;
    }
    engine::Ref<MenuScreen> self(this);
    // Copied because onFinished is a reference and may be gone when the animation ends.
    const Callback callback = onFinished;
    showHideControl->Hide([self, callback, isImmediately, delay, callInvokes](GUIControl*) {
        // If the menu no longer exists by then, neither the base hide nor the caller's callback
        // runs. The qualified call avoids entering this override again.
        if (MenuScreen* menu = self.get()) menu->GUIScreen::Hide(callback, isImmediately, delay, callInvokes);
    });
}

void MenuScreen::ApplyBackAction() { ShowUsualPopup(GUIPopupType::Settings); }

// [SECTION] Bottom panel

void MenuScreen::SetPanelZ(engine::Component* part, float z) {
    // Accepting null lets callers pass optional panel parts without a check of their own. Only the
    // local z changes, while x and y keep what the layout gave them.
    if (!part) return;
    engine::Vector3 p = part->transform()->localPosition();
    p.z = z;
    part->transform()->SetLocalPosition(p);
}

// Has two halves. The first builds the slots and runs only while the list is empty; the second
// opens the panel or starts the upgrade tutorial and runs on each call, so Show and RemovePnl can
// both use it.
void MenuScreen::InitializeMovingMenus() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    if (movingMenuControls.empty()) {
        // Both flags restart only with a new build. Later shows keep the same slots and therefore
        // the same flags, which Hide reads.
        isUpgradesPurchaseAvailable = false;
        wasUpgradeBought = false;
        engine::Transform* parent = bottomPanelParentCell ? bottomPanelParentCell->transform() : transform();
        // Without an upgrade manager the order is empty and the proposal slot is the only one that
        // can be made.
        const std::vector<UpgradeType> order = upgrades ? upgrades->MenuUpgradesOrder() : std::vector<UpgradeType>{};
        const int n = static_cast<int>(order.size());
        for (int i = 0; i < n; ++i) {
            auto* slot = bottomPanelUpgradeCellTemplate.Instantiate<GUIUpgradeControl>(parent);
            // A failed template ends the loop but keeps the slots already made, and the proposal
            // slot is still tried below.
            if (!slot) break;
            // Each slot is wider than the one in front of it by the same step, so its edge stays
            // visible behind that one.
            const float extra = bottomPanelWidthDifference * static_cast<float>(i);
            slot->Initialize(bottomPanelParentCell.get(), shownBottomPanelWidth + extra, hiddenBottomPanelWidth + extra,
                             extra, i == 0);
            slot->SerCurrentUpgradeInfo(order[static_cast<std::size_t>(i)]);
            // Lower z lies nearer the front. With 3 upgrades the slots get -30, -20 and -10, and
            // the proposal slot behind them gets 0.
            SetPanelZ(slot, static_cast<float>(i - n) * UPGRADES_Z_POSITION_DIFFERENCE);
            slot->ShowImmediately();
            // One slot that can be bought is enough. It is asked only after the slot has received
            // its upgrade, since the answer depends on which one it shows.
            if (slot->IsPurchaseAvailable) isUpgradesPurchaseAvailable = true;
            movingMenuControls.emplace_back(slot);
        }
        if (auto* proposal = bottomPanelProposalCellTemplate.Instantiate<GUIProposalControl>(parent)) {
            // The proposal comes after all n upgrades, plus its own additional step. With 3
            // upgrades and the default sizes this is 118 * 3 + 118 = 472.
            const float extra =
                bottomPanelWidthDifference * static_cast<float>(n) + additionalBottomPanelWidthDifference;
            proposal->Initialize(bottomPanelParentCell.get(), shownBottomPanelWidth + extra,
                                 hiddenBottomPanelWidth + extra, extra, false);
            SetPanelZ(proposal, 0.0f);
            proposal->ShowImmediately();
            proposalControl = proposal;
            movingMenuControls.emplace_back(proposal);
        }
        // Laid out once after all slots are in, instead of after each one.
        if (bottomPanelParentLayouter) bottomPanelParentLayouter->UpdateLayout();
        // Counts the slots really made, so the layers below stay in front even if a template
        // failed. With 4 slots, the touch blocker goes to -40, the right mask to -50 and the
        // tutorial control to -55.
        const float count = static_cast<float>(movingMenuControls.size());
        if (bottomPanelTouchBlocker) {
            // The blocker starts off because EnableUpgradeTouchBlocker switches it on only when a
            // slot begins to move, and plays its sound at that change.
            bottomPanelTouchBlocker->SetEnabled(false);
            SetPanelZ(bottomPanelTouchBlocker.get(), -count * UPGRADES_Z_POSITION_DIFFERENCE);
        }
        if (bottomPanelTutorialControl) {
            SetPanelZ(bottomPanelTutorialControl.get(), (count + 1.5f) * -UPGRADES_Z_POSITION_DIFFERENCE);
            bottomPanelTutorialControl->HideImmediately();
        }
        SetPanelZ(bottomPanelTutorialCollider.get(), -5.0f);
        if (bottomPanelRightMaskTransform) {
            SetPanelZ(bottomPanelRightMaskTransform->transform(), (count + 1.0f) * -UPGRADES_Z_POSITION_DIFFERENCE);
        }
        if (bottomPanelAppearControl) {
            UniversalScreen::ApplyControlSettings(bottomPanelAppearControl.get(), bottomPanelHideDuration,
                                                  bottomPanelHideCurve);
        }
    }

    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    if (tutorials && tutorials->IsUpgradesAvailable()) {
        engine::Ref<MenuScreen> self(this);
        const auto refresh = [self](GUIControl*) {
            // The menu is looked up again because this can run after an animation, when the menu
            // may be gone.
            if (MenuScreen* menu = self.get()) {
                for (const auto& slot : menu->movingMenuControls) {
                    if (slot) slot->Refresh();
                }
            }
        };
        if (bottomPanelAppearControl) {
            bottomPanelAppearControl->Show(refresh, true, true);
        } else {
            // With no appear control there is no animation to wait for, so the slots are refreshed
            // straight away.
            refresh(nullptr);
        }
        ShowMarkedUpgrade();
    } else if (tutorials && tutorials->IsUpgradeTutorialActive() && isUpgradesPurchaseAvailable) {
        EnableUpgradeTutorial(true);
    }
}

// Walks the slots from front to back and opens or closes each by its place relative to the
// activated one. With slots 0 to 3 and slot 2 activated, 0 and 1 hide while 2 and 3 show. A null
// or unknown slot never sets isBehind, so all of them hide.
void MenuScreen::ProcessClickOnMovingControl(GUIMovingMenuControl* activated) {
    bool isBehind = false;
    // Loops over a copy of the list, because slot calls and their callbacks may lead to code that
    // changes the original and would break the iteration.
    for (const auto& held : std::vector<engine::Ref<GUIMovingMenuControl>>(movingMenuControls)) {
        GUIMovingMenuControl* slot = held.get();
        if (!slot) continue;
        if (slot == activated) isBehind = true;
        // Only the activated slot is marked visible, although those behind it are opened too. The
        // icon click handler relies on this mark.
        slot->MarkVisible(slot == activated, false);
        engine::Ref<MenuScreen> self(this);
        engine::Ref<GUIMovingMenuControl> watched(slot);
        const auto release = [self, watched](GUIControl*) {
            if (MenuScreen* menu = self.get()) menu->EnableUpgradeTouchBlocker(watched.get(), false);
        };
        if (!isBehind) {
            if (!slot->IsHidden()) {
                // Block before starting the move. If Hide finished at once, release would run
                // first, and a block added afterwards would have nothing left to lift it.
                EnableUpgradeTouchBlocker(slot, true);
                slot->Hide(release);
            }
        } else if (!slot->IsShown()) {
            // The same order as for hiding: the block must be in place before release can run.
            EnableUpgradeTouchBlocker(slot, true);
            slot->Show(release);
        }
        slot->Refresh();
    }
}

// Clicking the slot that is already visible folds the stack back: the front slot is activated, so
// every slot opens. Clicking another slot activates that one.
void MenuScreen::GUIMovingMenuControl_OnIconButtonClick(GUIMovingMenuControl* control) {
    if (control && control->IsVisible()) {
        ProcessClickOnMovingControl(movingMenuControls.empty() ? nullptr : movingMenuControls.front().get());
    } else {
        ProcessClickOnMovingControl(control);
    }
}

void MenuScreen::ShowMarkedUpgrade() {
    for (const auto& held : movingMenuControls) {
        // The cast filters out the proposal slot, which shares the list but has no free upgrade.
        auto* slot = dynamic_cast<GUIUpgradeControl*>(held.get());
        if (slot && slot->IsFreeUpgradeAvailable()) {
            ProcessClickOnMovingControl(slot);
            // Stops at the first match, so the free upgrade nearest the front wins. Leaving at
            // once also means the loop does not go on after slots have changed.
            return;
        }
    }
}

// Keeps the blocker on as long as at least one sender asks for it. If slots 0 and 1 move together
// and 0 ends first, touches stay blocked until 1 is released too.
void MenuScreen::EnableUpgradeTouchBlocker(engine::Component* sender, bool isEnable) {
    auto found = std::find(enableUpgradeTouchBlockerSenders.begin(), enableUpgradeTouchBlockerSenders.end(), sender);
    if (isEnable) {
        // A sender is listed once however often it asks, so a single release is enough to remove
        // it.
        if (found == enableUpgradeTouchBlockerSenders.end()) enableUpgradeTouchBlockerSenders.push_back(sender);
    } else if (found != enableUpgradeTouchBlockerSenders.end()) {
        enableUpgradeTouchBlockerSenders.erase(found);
    }
    if (!bottomPanelTouchBlocker) return;
    const bool isOn = !enableUpgradeTouchBlockerSenders.empty();
    // The sound belongs to the change from off to on. When several slots start moving together,
    // only the first one plays it.
    if (isOn && !bottomPanelTouchBlocker->enabled()) {
        if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey("rolling_1");
    }
    bottomPanelTouchBlocker->SetEnabled(isOn);
}

bool MenuScreen::IsUpgradeTouchBlockerEnabled() const {
    return bottomPanelTouchBlocker && bottomPanelTouchBlocker->enabled();
}

// Turns the tutorial's collider, its control and the slots' tutorial mode on or off together.
// Switching it off leaves the panel itself open, as the appear control is only ever shown here.
void MenuScreen::EnableUpgradeTutorial(bool isEnabled) {
    if (bottomPanelTutorialCollider) bottomPanelTutorialCollider->SetEnabled(isEnabled);
    if (isEnabled) {
        // The state checks keep a repeated call from restarting an animation that has already
        // ended.
        if (bottomPanelTutorialControl && !bottomPanelTutorialControl->IsShown()) bottomPanelTutorialControl->Show();
        if (bottomPanelAppearControl && !bottomPanelAppearControl->IsShown()) bottomPanelAppearControl->Show();
    } else if (bottomPanelTutorialControl && !bottomPanelTutorialControl->IsHidden()) {
        bottomPanelTutorialControl->Hide();
    }
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    // Found once and handed to every upgrade slot, so each can compare its own type with it.
    // Without a manager it is None.
    const UpgradeType cheapest = upgrades ? upgrades->CheapestUpgradeType() : UpgradeType::None;
    for (const auto& held : movingMenuControls) {
        if (auto* slot = dynamic_cast<GUIUpgradeControl*>(held.get())) slot->EnableTutorialMode(isEnabled, cheapest);
    }
}

// The slot is only deactivated and not destroyed, so proposalControl still points to it
// afterwards.
void MenuScreen::RemovePnl() {
    GUIProposalControl* proposal = proposalControl.get();
    if (!proposal) return;
    std::erase_if(movingMenuControls, [proposal](const auto& slot) { return slot.get() == proposal; });
    proposal->gameObject()->SetActive(false);
    // While upgrade slots remain the list is not empty, so nothing is rebuilt and only the opening
    // half runs for the slots that are left.
    InitializeMovingMenus();
}

// [SECTION] Buttons, badges and icons

void MenuScreen::StartButton_OnClick() {
    if (GameManager* shell = GameManager::InstanceIfExist()) shell->StartGame(false);
}

void MenuScreen::OppoIconButton_OnClick() {
    QuelbySDKUtil* sdk = QuelbySDKUtil::Instance();
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    // Repeats the test that InitOppoIcon uses for visibility, since the icon may have been shown
    // under earlier conditions. Keep the two in step.
    if (sdk && sdk->MChannel() == MC::M_oppo && tutorials && tutorials->IsRumblehornAbilityTutorialFinished()) {
        sdk->OppoLeisure();
    }
}

void MenuScreen::DailyMissionButton_OnClick() { ShowUsualPopup(GUIPopupType::DailyMissionsPopup); }

void MenuScreen::BitsChoosingPopupButton_OnClick() { ShowUsualPopup(GUIPopupType::BitsChoosingPopup); }

void MenuScreen::InitOppoIcon() {
    if (!oppoIconButton) return;
    QuelbySDKUtil* sdk = QuelbySDKUtil::Instance();
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    oppoIconButton->gameObject()->SetActive(sdk && sdk->MChannel() == MC::M_oppo && tutorials &&
                                            tutorials->IsRumblehornAbilityTutorialFinished());
}

// Checks in order: connection, then shop item, then whether it is already owned. Being offline is
// the only one of these that shows the player a message.
void MenuScreen::NoAdsButton_OnClick() {
    if (!storeoffer::IsOnline()) {
        storeoffer::ShowNoInternet(true);
        return;
    }
    ShopManager* shop = ShopManager::InstanceIfExist();
    shopItemNoAds = shop ? shop->ShopItemByType(ShopItemType::NoAds) : nullptr;
    if (!shopItemNoAds || shopItemNoAds->Bought()) return;
    // Gives up at once when the store has no data for it.
    noAdsPurchase.Start(
        shopItemNoAds.get(), [this](ShopItem*) { UpdateNoAdsLayouter(); },
        [this](ShopItem*) { UpdateNoAdsLayouter(); });
    // Covers a purchase that did not start or has already ended when Start returns.
    if (!noAdsPurchase.IsRunning()) UpdateNoAdsLayouter();
}

void MenuScreen::ShopManager_OnPurchasesRestored() {
    // A restore may have delivered the same item, so the flow is undone before the offer is
    // refreshed.
    noAdsPurchase.Undo();
    UpdateNoAdsLayouter();
}

void MenuScreen::UpdateNoAdsLayouter() {
    if (noAdsLayouter) noAdsLayouter->SetActive(false);
}

void MenuScreen::ChangeBitButtonIconSprite() {
    BitManager* bits = BitManager::InstanceIfExist();
    if (!bits || !bitsButtonIconSprite) return;
    const std::string name = bits->GUIButtonSpriteNameByType(bits->CurrentBitType());
    // An icon the sheet does not have keeps the current picture.
    const auto& sheet = bitsButtonIconSprite->collection();
    // Index 0 is a valid sprite, hence the test for zero or more. The sheet is tested before it is
    // searched.
    if (!name.empty() && sheet && sheet->GetSpriteIdByName(name) >= 0) bitsButtonIconSprite->SetSprite(name);
}

void MenuScreen::RefreshDailyMissionNotifiation() {
    if (!dailyMissionNotification) return;
    MissionsManager* missions = MissionsManager::InstanceIfExist();
    // Either reason lights the badge: a mission that is reached but still counted as such, or
    // newly generated missions not yet seen.
    const bool isOn = missions && (missions->MissionsCountWithProgress(MissionProgressType::Reached) > 0 ||
                                   missions->IsNewMissionsNotificationNeeded());
    dailyMissionNotification->SetActive(isOn);
}

void MenuScreen::MissionsManager_OnMissionsGenerated() {
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (popups && popups->IsPopupActive(GUIPopupType::DailyMissionsPopup)) {
        // With the popup open the player is already looking at the list, so the new missions count
        // as seen and the badge is left alone.
        if (MissionsManager* missions = MissionsManager::InstanceIfExist())
            missions->SetIsNewMissionsNotificationNeeded(false);
        return;
    }
    RefreshDailyMissionNotifiation();
}

// Passing false switches the badge off without asking anyone; passing true lets the notification
// controller decide.
void MenuScreen::RefreshBitsButtonNotification(bool isNeedRecalculate) {
    if (!bitsButtonNotification) return;
    bool isOn = false;
    if (isNeedRecalculate) {
        BitManager* bits = BitManager::InstanceIfExist();
        BitNotificationController* notifications = bits ? bits->BitNotificationControllerInstance() : nullptr;
        isOn = notifications && notifications->IsNeedShowBitNotification();
    }
    bitsButtonNotification->SetActive(isOn);
}

void MenuScreen::GUIPopup_OnShow(GUIPopup* popup) {
    if (!popup || popup->PopupType() != GUIPopupType::BitsChoosingPopup) return;
    // Opening the popup answers the badge, so it goes off at once. The controller then saves what
    // was notified.
    RefreshBitsButtonNotification(false);
    BitManager* bits = BitManager::InstanceIfExist();
    if (BitNotificationController* notifications = bits ? bits->BitNotificationControllerInstance() : nullptr) {
        notifications->SaveLastNotificationInfo();
    }
}

void MenuScreen::GUIPopup_OnHide(GUIPopup* popup) {
    if (!popup) return;
    if (IsSubscriptionPopup(popup->PopupType())) UpdateNoAdsLayouter();
    if (popup->PopupType() == GUIPopupType::BitsChoosingPopup) {
        BitManager* bits = BitManager::InstanceIfExist();
        if (BitNotificationController* notifications = bits ? bits->BitNotificationControllerInstance() : nullptr) {
            notifications->ClearLastScrollItemsNotification();
        }
    }
}

void MenuScreen::StatisticsManager_OnCoinsChanged(float, bool isAdded) {
    // Only a gain can bring something new within reach, so spending coins does not recalculate the
    // badge.
    if (isAdded) RefreshBitsButtonNotification(true);
}

void MenuScreen::StatisticsManager_OnGemsChanged(float, bool isAdded) {
    if (!isAdded) return;
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    // While the bits popup is open its badge stays as it is, so a gain of gems does not light it
    // again behind the popup.
    if (!popups || !popups->IsPopupActive(GUIPopupType::BitsChoosingPopup)) RefreshBitsButtonNotification(true);
}
