// The menu between runs: the day's gift, the missions, an upgrade, the play button.
#include <algorithm>
#include <cmath>

#include "app/GameScene.h"
#include "app/ScriptedPlayer.h"
#include "app/ScriptedPlayerSteps.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "platform/core/GameObject.h"
#include "platform/input/UIItem.h"
#include "platform/time/Clock.h"
#include "platform/time/TimeSpan.h"
#include "progression/DailyGiftCellType.h"
#include "progression/GiftManager.h"
#include "progression/MenuScreenProposalType.h"
#include "progression/MissionsManager.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "progression/SubscriptionManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "screens/DailyGiftScreen.h"
#include "screens/DailyMissionsPopup.h"
#include "screens/GUIDailyMissionSlot.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIProposalControl.h"
#include "screens/GUIScreenManager.h"
#include "screens/GUIScreenType.h"
#include "screens/GUIUpgradeControl.h"
#include "screens/MenuScreen.h"
#include "screens/RouletteScreen.h"
#include "screens/SubscriptionPopups.h"

using namespace scripted;

// Called once a frame in the menu phase. A visit has two halves: first the claims and purchases,
// which may take many frames, then the part that prints the visit's line and resets the run's
// counters. menuVisited marks both as done, so later frames only try to leave for the run; it is
// cleared on leaving, ready for the next visit.
void ScriptedPlayer::InMenu(Level& level) {
    const LevelState state = level.CurrentLevelState();
    if (state != LevelState::MainMenu && state != LevelState::WaitingJump) return;
    if (!menuVisited && IsSubscriberRewardOnItsWay()) return;
    if (!menuVisited) {
        // The record lives in visit while the steps below still need frames, so these resets
        // happen once a visit.
        if (!visit) {
            GameScene::PassUnfinishableTutorials();
            visit.emplace();
            visit->day = currentDay;
            missionsTried = freeChestTried = false;
            upgradeStep = UpgradeStep::None;
            upgradesBoughtThisVisit = 0;
            spentThisVisit = 0.0;
            subscriberRewardTapped = {};
            subscriberRewardWaitStart = -1;
        }
        // Each step returns true while it needs more frames, and || then keeps the later ones from
        // starting, so one step at a time uses the screen. The claims stand before the purchases,
        // so the coins they pay can be spent in the same visit.
        if (ClaimSubscriberReward(*visit) || ClaimGift(*visit) || ClaimMissions(*visit) || TakeFreeChest(*visit) ||
            BuyCheapestUpgrade(*visit))
            return;
        // Copied first, because the reset destroys the record.
        MenuRecord menu = *visit;
        visit.reset();
        runUpgradesBought = upgradesBoughtThisVisit;
        StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
        // Read after the purchases, so the balance printed is what is left for the run.
        coinsAtRunStart = statistics ? statistics->Coins() : 0.0f;
        menu.balance = static_cast<long long>(std::trunc(coinsAtRunStart));
        PrintMenuLine(menu);
        // From here on the counters belong to the coming run; its frames and game seconds
        // therefore leave out the claims and purchases.
        runStartFrame = frame;
        runGameSeconds = 0.0f;
        swingPlanned = false;
        swung = false;
        runDistance = 0.0f;
        runEnd.clear();
        runCoinsLaid = runGemsLaid = runCoinsTaken = runGemsTaken = 0;
        runTouched.clear();
        obstacleTouchable.clear();
        runFieryTouched.clear();
        wasFiery = wasSwimming = false;
        runSwims = 0;
        runFlightSeconds = 0.0f;
        runCoinPiecesLaid = 0;
        menuVisited = true;
    }
    const bool screensBuilt =
        HasScreen(static_cast<int>(GUIScreenType::Menu)) && HasScreen(static_cast<int>(GUIScreenType::Game));
    if (screensBuilt) {
        // Under the hit tutorial the level goes from the results straight back to the run screen.
        if (state == LevelState::WaitingJump && IsScreenShown(static_cast<int>(GUIScreenType::Game)) &&
            !IsScreenShown(static_cast<int>(GUIScreenType::Menu))) {
            phase = Phase::Swinging;
            menuVisited = false;
            return;
        }
        // Until a tap goes out the phase stays InMenu. menuVisited stays true meanwhile, so the
        // visit is neither repeated nor printed twice.
        if (frame - lastTapFrame < kTapRepeatFrames || !TapOnScreen(static_cast<int>(GUIScreenType::Menu), PlayButton))
            return;
    } else {
        // What the shell does once the run screen is shown.
        Fallback("no Menu screen: play through the shell");
        level.StartLevel();
        GameManager::OnGameStart().Invoke();
    }
    phase = Phase::Swinging;
    menuVisited = false;
}

namespace {

// The cheapest upgrade the coins reach, as the player reads the panel's prices.
UpgradeInfo* CheapestAffordableUpgrade() {
    // With 100 coins and prices of 120, 100 and 80, the first is passed over, the second is taken
    // for the moment and the third replaces it. A price equal to the coins is still within reach.
    // Returns null when nothing is.
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!upgrades || !statistics) return nullptr;
    UpgradeInfo* cheapest = nullptr;
    for (UpgradeType type : upgrades->MenuUpgradesOrder()) {
        UpgradeInfo* info = upgrades->GetUpgradeInfo(type);
        // An upgrade at its top level has nothing more to sell.
        if (!info || info->Level() >= info->MaxLevel()) continue;
        const float price = info->CurrentPrice();
        if (price > statistics->Coins()) continue;
        // The strict comparison lets the earlier one in menu order win when two prices are equal.
        if (!cheapest || price < cheapest->CurrentPrice()) cheapest = info;
    }
    return cheapest;
}

// Null when the menu is hidden or has no slot for that type. The panel also holds other kinds of
// control, which the cast turns into null and the loop passes over.
GUIUpgradeControl* MenuSlotOf(UpgradeType type) {
    MenuScreen* menu = MenuScreen::Instance();
    if (!menu || !menu->gameObject()->activeInHierarchy()) return nullptr;
    for (const auto& control : menu->MovingMenuControls()) {
        auto* slot = dynamic_cast<GUIUpgradeControl*>(control.get());
        if (slot && slot->CurrentUpgradeInfo() && slot->CurrentUpgradeInfo()->Type() == type) return slot;
    }
    return nullptr;
}

}  // namespace

// As a player who opens the slot of the cheapest upgrade the coins reach and
// taps its buy button, then the next while the coins reach one; a visit that
// skips the menu (the hit tutorial goes from the results back to the run)
// buys nothing.
bool ScriptedPlayer::BuyCheapestUpgrade(MenuRecord& record) {
    // One purchase spans many frames: None picks the upgrade, OpenSlot taps its icon until the
    // details show, and Buy taps the button until the level changes. Then the step returns to None
    // for the next pick. Done holds until InMenu starts a new visit.
    if (upgradeStep == UpgradeStep::Done) return false;
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    // Each way out goes through here, so the levels left are counted after the last purchase. Its
    // false tells InMenu that the step is over.
    const auto done = [&] {
        upgradeStep = UpgradeStep::Done;
        CountUpgradesLeft(record, false);
        return false;
    };
    // Restarts the step's clock, so each step gets its own time limit.
    const auto next = [this](UpgradeStep step) {
        upgradeStep = step;
        upgradeStepFrame = frame;
    };
    if (upgradeStep == UpgradeStep::None) {
        // The price the visit's claims are weighed against: the cheapest before any purchase.
        if (upgradesBoughtThisVisit == 0) CountUpgradesLeft(record, true);
        if (!upgrades || !statistics || (tutorials && !tutorials->IsUpgradesAvailable())) return done();
        UpgradeInfo* cheapest = CheapestAffordableUpgrade();
        MenuScreen* menu = MenuScreen::Instance();
        if (!cheapest || !menu || !menu->gameObject()->activeInHierarchy()) return done();
        upgradeType = cheapest->Type();
        // The level before the tap is the yardstick: a different level later on is the proof of
        // the purchase.
        upgradeLevelBefore = cheapest->Level();
        upgradePrice = cheapest->CurrentPrice();
        next(UpgradeStep::OpenSlot);
        GUIUpgradeControl* slot = MenuSlotOf(upgradeType);
        if (!slot || !slot->upgradeButton || !slot->iconButton) {
            // Pays and raises the level directly. The level check further down then books it in
            // the same way as a tapped purchase.
            Fallback("no buy button in the menu's panel: buy through the upgrade");
            statistics->DecreaseCoins(upgradePrice);
            cheapest->UpgradeLevel();
        }
    }
    UpgradeInfo* info = upgrades ? upgrades->GetUpgradeInfo(upgradeType) : nullptr;
    if (!info || !statistics) return done();
    // Checked ahead of the time limit, so a purchase that shows late is still booked.
    if (info->Level() != upgradeLevelBefore) {
        // Prices are fractional: the visit's sum is cut once, as the balance is.
        spentThisVisit += upgradePrice;
        // Two prices of 10.6 give 10 after the first and 21 after the second, where cutting each
        // alone would give 20. coinsSpent gets only the growth, 10 and then 11, so the closing
        // ledger agrees with the visits' sums.
        const auto spent = static_cast<long long>(std::trunc(spentThisVisit));
        coinsSpent += spent - record.spent;
        record.spent = spent;
        ++upgradesBoughtThisVisit;
        // As a player with coins to spare: on to the next level the coins still reach.
        if (!CheapestAffordableUpgrade()) return done();
        // Back to None with true: the visit stays open, and the next frame picks the upgrade that
        // is cheapest by then.
        next(UpgradeStep::None);
        return true;
    }
    // More than 300 frames on one step ends the buying, so a slot that does not react cannot hold
    // up the run.
    if (frame - upgradeStepFrame > kUpgradeStepFrames) {
        Fallback("the upgrade slot did not take its taps: nothing bought this visit");
        return done();
    }
    GUIUpgradeControl* slot = MenuSlotOf(upgradeType);
    // Without a slot on the panel there is nothing to tap yet; the limit above bounds this wait.
    if (!slot || frame - lastTapFrame < kTapRepeatFrames) return true;
    // Open needs the details fully shown. A slot that is visible but still opening gets no tap,
    // since a second one on its icon might undo the first.
    const bool open = slot->IsVisible() && slot->visibilityControl && slot->visibilityControl->IsShown();
    if (upgradeStep == UpgradeStep::OpenSlot) {
        if (open) {
            next(UpgradeStep::Buy);
        } else if (!slot->IsVisible()) {
            Tap(slot->iconButton.get());
        }
        return true;
    }
    // A slot offering its free level shows its free button in place of the buy
    // button: a player takes the level.
    if (open && slot->freeButton && slot->freeAvailableLayouter && slot->freeAvailableLayouter->activeInHierarchy()) {
        // The level costs nothing, so a price of 0 keeps it out of the visit's spending.
        upgradePrice = 0;
        Tap(slot->freeButton.get());
    } else if (open && slot->purchaseAvailableLayouter && slot->purchaseAvailableLayouter->activeInHierarchy()) {
        // Read again at the tap, so the amount booked is the price the slot asks now.
        upgradePrice = info->CurrentPrice();
        Tap(slot->upgradeButton.get());
    }
    return true;
}

void ScriptedPlayer::TurnTheDay() {
    // With 10 runs over 3 days perDay is 3: runs 1 to 3 fall on day 1, 4 to 6 on day 2 and 7 to 10
    // on day 3. The inner max avoids a division by zero, the outer one keeps perDay at 1 when
    // there are more days than runs.
    const int perDay = std::max(1, options.runs / std::max(1, options.days));
    // The run whose results show is not in endedRuns yet, hence the + 1. With perDay 3 and two
    // runs ended, 3 / 3 + 1 gives day 2 for the next visit; the min holds the surplus runs on the
    // last day.
    const int day = std::min(std::max(1, options.days), (endedRuns + 1) / perDay + 1);
    // The day only moves forward, so a repeated call during the same results does not advance the
    // clock twice.
    if (day <= currentDay) return;
    engine::Clock::Advance(engine::TimeSpan::FromHours(24.0 * (day - currentDay)));
    currentDay = day;
}

namespace {

// Looked up afresh on each call, so no pointer to a popup that has since closed is kept between
// frames.
DailyMissionsPopup* OpenMissionsPopup() {
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (!popups) return nullptr;
    for (const auto& open : popups->ActivePopups()) {
        if (auto* found = dynamic_cast<DailyMissionsPopup*>(open.get())) return found;
    }
    return nullptr;
}

}  // namespace

// As a player who sees something to claim: the menu's missions button opens
// the popup, each reached row's claim button pays its mission, the popup's
// own claim button the set's bonus once every row is claimed, and its close
// button leaves. A tap the GUI did not take is tapped again; a claim counts
// once its mission shows it.
bool ScriptedPlayer::ClaimMissions(MenuRecord& record) {
    MissionsManager* missions = MissionsManager::InstanceIfExist();
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    MenuScreen* menu = MenuScreen::Instance();
    if (!missions) return false;
    const int count = static_cast<int>(missions->CurrentMissions().size());
    // Noted before the checks for popups and menu, so the visit's line has the count even when
    // nothing can be claimed.
    if (missionsStep == MissionsStep::None) record.missions = count;
    if (!popups || !menu) return false;
    const auto next = [this](MissionsStep step) {
        missionsStep = step;
        missionsStepFrame = frame;
    };
    if (missionsStep == MissionsStep::None) {
        // The test for a count above 0 matters: in an empty set 0 claimed of 0 would look
        // complete.
        const bool bonusDue = count > 0 && !missions->IsBonusRewardWasClaimed() &&
                              missions->MissionsCountWithProgress(MissionProgressType::Claimed) == count;
        const bool claimable = missions->MissionsCountWithProgress(MissionProgressType::Reached) > 0 || bonusDue;
        // A refusal here leaves missionsTried unset, so the claims can still start on a later
        // frame of the same visit, for instance once another popup has gone.
        if (missionsTried || !claimable || popups->IsAnyPopupActive() ||
            !IsScreenShown(static_cast<int>(GUIScreenType::Menu)) || !menu->dailyMissionButton ||
            !menu->dailyMissionButton->gameObject()->activeInHierarchy())
            return false;
        next(MissionsStep::Open);
        missionsTried = true;
        missionsClosedFrame = -1;
        claimingMission = {};
        bonusTapped = false;
    }
    DailyMissionsPopup* popup = OpenMissionsPopup();
    // The limit is 1200 frames a step. Claim does not restart its clock between rows, so all of
    // its taps share that time.
    if (frame - missionsStepFrame > kGiftStepFrames) {
        Fallback("the missions popup did not answer: claims left for later");
        // Taken down so that it does not stay over the menu and keep the later steps from their
        // taps.
        if (popup) popup->Hide(nullptr, true, 0.0f, true);
        missionsStep = MissionsStep::None;
        return false;
    }
    // What the last tap claimed.
    if (claimingMission && claimingMission->MissionProgressState() == MissionProgressType::Claimed) {
        ++record.claimed;
        (claimingMission->RewardType() == MissionRewardType::Gem ? record.gems : record.coins) += claimingReward;
        if (claimingMission->RewardType() != MissionRewardType::Gem) record.missionCoins += claimingReward;
        claimingMission = {};
    }
    // The bonus goes into coins but not into missionCoins, which holds what the missions alone
    // paid.
    if (bonusTapped && missions->IsBonusRewardWasClaimed()) {
        record.bonus = 1;
        record.coins += claimingReward;
        bonusTapped = false;
    }
    // The bookings above run on each frame; only the taps below wait for their turn.
    if (frame - lastTapFrame < kTapRepeatFrames) return true;
    switch (missionsStep) {
        case MissionsStep::Open:
            // A popup that exists but is not yet shown meets neither branch, so the player waits
            // instead of tapping the menu again.
            if (popup && popup->IsShown()) {
                next(MissionsStep::Claim);
            } else if (!popup) {
                Tap(menu->dailyMissionButton.get());
            }
            return true;
        case MissionsStep::Claim:
            // A popup that went away in the middle of the claims ends them through the break, and
            // the visit goes on.
            if (!popup) break;
            // One row is tapped a call. A tap that was lost leaves its mission at Reached, so the
            // next pass finds the same row again.
            for (const auto& row : popup->MissionSlots()) {
                MissionBase* mission = row ? row->CurrentMission() : nullptr;
                if (!mission || mission->MissionProgressState() != MissionProgressType::Reached) continue;
                if (!Tap(row->claimButton.get())) continue;
                claimingMission = mission;
                // Noted at the tap and booked once the mission shows as claimed; a reward of 25.9
                // counts as 25.
                claimingReward = static_cast<long long>(std::trunc(mission->RewardValue()));
                return true;
            }
            // Reached only when no row could be tapped. It needs each mission already at Claimed,
            // so a last claim still on its way sends the step on to Close.
            if (!missions->IsBonusRewardWasClaimed() &&
                missions->MissionsCountWithProgress(MissionProgressType::Claimed) == count &&
                Tap(popup->claimButton.get())) {
                claimingReward = missions->CurrentMainRewardValue();
                bonusTapped = true;
                return true;
            }
            next(MissionsStep::Close);
            return true;
        case MissionsStep::Close:
            // As long as the popup is active its close button is tapped again at the tap pace.
            if (popup) {
                if (popup->IsShown()) Tap(popup->closeButton.get());
                return true;
            }
            // The menu's panel settles again behind the popup before its slots are tapped.
            if (missionsClosedFrame < 0) missionsClosedFrame = frame;
            if (frame - missionsClosedFrame < kFramesPerSecond) return true;
            break;
        case MissionsStep::None:
            break;
    }
    missionsStep = MissionsStep::None;
    return false;
}

// The free chest the proposal slot offers: its icon opens the slot, its
// button leaves for the roulette, whose spin pays and returns to the menu.
bool ScriptedPlayer::TakeFreeChest(MenuRecord& record) {
    ProposalManager* proposals = ProposalManager::InstanceIfExist();
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    MenuScreen* menu = MenuScreen::Instance();
    GUIProposalControl* slot = menu ? menu->ProposalControl() : nullptr;
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    if (!proposals || !statistics || !screens) return false;
    const auto next = [this](FreeChestStep step) {
        freeChestStep = step;
        freeChestStepFrame = frame;
    };
    if (freeChestStep == FreeChestStep::None) {
        // The slot must be offering the chest itself, since the same control also carries the
        // day's gift. Popups and the upgrade tutorial keep the step from starting.
        if (freeChestTried || !slot || !slot->gameObject()->activeInHierarchy() ||
            !IsScreenShown(static_cast<int>(GUIScreenType::Menu)) ||
            slot->CurrentMenuProposalType() != MenuScreenProposalType::FreeChest ||
            !proposals->IsFreeChestAvailable() || (popups && popups->IsAnyPopupActive()) ||
            (tutorials && tutorials->IsUpgradeTutorialActive()))
            return false;
        // The balances before the chest; what it paid is worked out from the difference at the
        // end.
        freeChestCoinsBefore = statistics->Coins();
        freeChestGemsBefore = statistics->Gems();
        next(FreeChestStep::OpenSlot);
        freeChestTried = true;
    }
    // A step that lasts more than 1200 frames is given up. freeChestTried stays set, so this visit
    // does not start over.
    if (frame - freeChestStepFrame > kGiftStepFrames) {
        Fallback("the free chest's screens did not answer: the chest is left for later");
        freeChestStep = FreeChestStep::None;
        return false;
    }
    const bool rouletteShown = IsScreenShown(static_cast<int>(GUIScreenType::Roulette));
    switch (freeChestStep) {
        case FreeChestStep::OpenSlot:
            if (slot && slot->IsVisible()) {
                next(FreeChestStep::TapButton);
            } else if (slot && frame - lastTapFrame >= kTapRepeatFrames) {
                Tap(slot->iconButton.get());
            }
            return true;
        case FreeChestStep::TapButton:
            // The roulette on screen is the proof that the button's tap was taken; until then the
            // tap is repeated.
            if (rouletteShown) {
                next(FreeChestStep::Spin);
            } else if (slot && slot->gameObject()->activeInHierarchy() && slot->visibilityControl &&
                       slot->visibilityControl->IsShown() && frame - lastTapFrame >= kTapRepeatFrames &&
                       screens->LastActiveScreenType() == GUIScreenType::Menu) {
                Tap(slot->proposalButton.get());
            }
            return true;
        case FreeChestStep::Spin:
            // Nothing is tapped here. The step ends when the roulette has gone and the menu is
            // back, so the balances are read after the payout.
            if (rouletteShown || !IsScreenShown(static_cast<int>(GUIScreenType::Menu))) return true;
            break;
        case FreeChestStep::None:
            break;
    }
    freeChestStep = FreeChestStep::None;
    ++record.spins;
    // A balance going from 120.5 to 170 books 49: the gain of 49.5 is cut, not rounded.
    record.coins += static_cast<long long>(std::trunc(statistics->Coins() - freeChestCoinsBefore));
    record.gems += static_cast<long long>(std::trunc(statistics->Gems() - freeChestGemsBefore));
    return false;
}

// As a player who opens the day's gift before the missions and the upgrades:
// the proposal slot's icon opens it, its button shows the calendar, whose
// claim pays and leaves for the menu (a chest through the roulette's spin).
// The grant is what the balance gained meanwhile.
bool ScriptedPlayer::ClaimGift(MenuRecord& record) {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    MenuScreen* menu = MenuScreen::Instance();
    GUIProposalControl* slot = menu ? menu->ProposalControl() : nullptr;
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    if (!screens || !statistics) return false;
    // The gift goes through OpenSlot, TapButton, Claim and Back, and a step is left only when the
    // screen shows its effect. All conditions for a start are tested here in None, so a visit
    // without a due gift passes straight on.
    if (giftStep == GiftStep::None) {
        GiftManager* gifts = GiftManager::InstanceIfExist();
        GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
        // Under the upgrade tutorial the panel answers only its tutorial slot.
        if (!gifts || !gifts->IsDailyGiftAvailable() || !slot || !slot->gameObject()->activeInHierarchy() ||
            !IsScreenShown(static_cast<int>(GUIScreenType::Menu)) ||
            slot->CurrentMenuProposalType() != MenuScreenProposalType::DailyGift ||
            (tutorials && tutorials->IsUpgradeTutorialActive()))
            return false;
        // The popup the menu opened (the subscriber's reward) is on its way out.
        if (popups && popups->IsAnyPopupActive()) {
            // Waits up to 180 frames for the open popup to leave; -1 means that no wait is
            // running.
            if (giftWaitStart < 0) giftWaitStart = frame;
            if (frame - giftWaitStart < kGiftPopupWaitFrames) return true;
            giftWaitStart = -1;
            return false;
        }
        giftWaitStart = -1;
        const std::vector<DailyGiftCellType>& sequence = gifts->CurrentGiftsSequence();
        const int number = gifts->CurrentDailyGiftNumber();
        // Settled before the claim and used only to count the spin. A number outside the sequence
        // counts as no chest.
        giftIsChest = number >= 0 && number < static_cast<int>(sequence.size()) &&
                      sequence[static_cast<std::size_t>(number)] == DailyGiftCellType::Chest;
        giftCoinsBefore = statistics->Coins();
        giftGemsBefore = statistics->Gems();
        giftStep = GiftStep::OpenSlot;
        giftStepFrame = frame;
    }
    // The upgrade tutorial may start as the menu settles: the gift waits for a later visit.
    if ((giftStep == GiftStep::OpenSlot || giftStep == GiftStep::TapButton) && tutorials &&
        tutorials->IsUpgradeTutorialActive()) {
        giftStep = GiftStep::None;
        return false;
    }
    // The first menu after the opening runs holds its panel still while it settles.
    if (giftStep == GiftStep::OpenSlot && frame - giftStepFrame > kGiftPopupWaitFrames) {
        giftStep = GiftStep::None;
        return false;
    }
    if (frame - giftStepFrame > kGiftStepFrames) {
        Fallback("the gift's screens did not answer: the gift is left for later");
        giftStep = GiftStep::None;
        return false;
    }
    const auto next = [this](GiftStep step) {
        giftStep = step;
        giftStepFrame = frame;
    };
    auto* calendar = screens->ScreenByType<DailyGiftScreen>(GUIScreenType::DailyGift);
    switch (giftStep) {
        case GiftStep::OpenSlot:
            // A visible slot has taken the icon's tap. Until then the icon is tapped again at the
            // tap pace.
            if (slot && slot->IsVisible()) {
                next(GiftStep::TapButton);
            } else if (slot && frame - lastTapFrame >= kTapRepeatFrames) {
                Tap(slot->iconButton.get());
            }
            return true;
        case GiftStep::TapButton:
            // The slot's details grow in before their button can be hit.
            if (calendar && calendar->gameObject()->activeInHierarchy()) {
                next(GiftStep::Claim);
            } else if (slot && slot->visibilityControl && slot->visibilityControl->IsShown() &&
                       frame - lastTapFrame >= kTapRepeatFrames &&
                       screens->LastActiveScreenType() == GUIScreenType::Menu) {
                Tap(slot->proposalButton.get());
            }
            return true;
        case GiftStep::Claim:
            // A tap while the transition still holds the GUI is lost: tap again.
            if (calendar && calendar->IsClaimed()) {
                next(GiftStep::Back);
            } else if (calendar && calendar->gameObject()->activeInHierarchy() && calendar->IsShown() &&
                       frame - lastTapFrame >= kTapRepeatFrames) {
                Tap(calendar->claimButton.get());
            }
            return true;
        case GiftStep::Back:
            // Both must hold: the menu is back and the calendar is gone. On a chest day the
            // roulette comes in between, and its prize is then part of the gain below.
            if (!IsScreenShown(static_cast<int>(GUIScreenType::Menu)) ||
                (calendar && calendar->gameObject()->activeInHierarchy()))
                return true;
            break;
        case GiftStep::None:
            break;
    }
    giftStep = GiftStep::None;
    record.gift = 1;
    record.spins += giftIsChest ? 1 : 0;
    // Coins and gems are booked as differences, so a gift of either kind needs no case of its own.
    record.coins += static_cast<long long>(std::trunc(statistics->Coins() - giftCoinsBefore));
    record.gems += static_cast<long long>(std::trunc(statistics->Gems() - giftGemsBefore));
    return false;
}

// The menu asks for the popup as it shows; it opens a few frames later.
bool ScriptedPlayer::IsSubscriberRewardOnItsWay() {
    SubscriptionManager* subscription = SubscriptionManager::InstanceIfExist();
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    // A popup that is already open is no longer on its way; false lets InMenu go on to the claim.
    if (!subscription || !popups || popups->IsPopupActive(GUIPopupType::SubscriptionReward)) return false;
    // Waits for a popup in the queue or for a reward still to be had; with neither, the menu loses
    // no time.
    if (!popups->IsPopupQueued(GUIPopupType::SubscriptionReward) && subscription->SubscriptionRewardCount() <= 0)
        return false;
    if (subscriberRewardWaitStart < 0) subscriberRewardWaitStart = frame;
    // The limit is 120 frames: a wait begun at frame 500 lasts through 619, and from 620 on the
    // visit goes ahead without the popup.
    if (frame - subscriberRewardWaitStart < kSubscriberRewardWaitFrames) return true;
    return false;
}

// Its claim button tapped (again, when a tap was lost while it grew in);
// what it pays counts once it says it is claimed, and it hides itself then.
bool ScriptedPlayer::ClaimSubscriberReward(MenuRecord& record) {
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (!popups) return false;
    for (const auto& popup : popups->ActivePopups()) {
        auto* reward = dynamic_cast<SubscriptionRewardPopup*>(popup.get());
        if (!reward || !reward->claimButton) continue;
        // A popup not seen before restarts the time limit and the counted flag. InMenu empties the
        // reference at the start of a visit.
        if (subscriberRewardTapped.get() != reward) {
            subscriberRewardTapped = reward;
            subscriberRewardTapFrame = frame;
            subscriberRewardCounted = false;
        }
        if (reward->IsClaimed()) {
            // The popup may stay up for some frames after its claim; the flag keeps the reward
            // from being added on each of them.
            if (!subscriberRewardCounted) {
                record.coins += reward->CoinsReward();
                record.gems += reward->GemsReward();
                subscriberRewardCounted = true;
            }
            // Still true after the claim, so the gift does not start under a popup that is hiding
            // itself.
            return true;
        }
        // After 1200 frames false lets the visit go on, even with the popup still up; ClaimGift
        // has its own short wait for that case.
        if (frame - subscriberRewardTapFrame > kGiftStepFrames) {
            Fallback("the subscriber's reward popup did not take its claim taps: left for later");
            return false;
        }
        if (reward->IsShown() && frame - lastTapFrame >= kTapRepeatFrames) Tap(reward->claimButton.get());
        return true;
    }
    return false;
}

// Levels left to buy; before the purchase also the cheapest one's price.
void ScriptedPlayer::CountUpgradesLeft(MenuRecord& record, bool beforePurchase) const {
    // Unlike CheapestAffordableUpgrade this ignores the coins, so nextPrice can be more than the
    // player holds.
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    if (!upgrades) return;
    int left = 0;
    float cheapest = 0.0f;
    for (UpgradeType type : upgrades->MenuUpgradesOrder()) {
        UpgradeInfo* info = upgrades->GetUpgradeInfo(type);
        if (!info || info->Level() >= info->MaxLevel()) continue;
        // Levels 3 of 10 and 9 of 10 leave 7 + 1 = 8.
        left += info->MaxLevel() - info->Level();
        // A cheapest of 0 stands for no price found yet. When all upgrades are at their top level
        // it stays 0, and so does nextPrice.
        if (cheapest <= 0.0f || info->CurrentPrice() < cheapest) cheapest = info->CurrentPrice();
    }
    record.upgradesLeft = left;
    // The call after the purchases skips this, so the price noted before them is kept.
    if (beforePurchase) record.nextPrice = static_cast<long long>(std::trunc(cheapest));
}

void ScriptedPlayer::PrintMenuLine(const MenuRecord& record) {
    char line[260];
    // The size given bounds the text: a line too long for the buffer would be cut, not overrun it.
    // Coins and gems carry a sign, so a gain of 50 prints as +50 and none as +0.
    std::snprintf(line, sizeof line,
                  "menu %d: day %d missions %d claimed %d bonus %d gift %d spins %d coins %+lld gems %+lld spent %lld "
                  "balance %lld rewards %lld next %lld left %d",
                  static_cast<int>(menuRecords.size()) + 1, record.day, record.missions, record.claimed, record.bonus,
                  record.gift, record.spins, record.coins, record.gems, record.spent, record.balance,
                  record.missionCoins, record.nextPrice, record.upgradesLeft);
    lines.emplace_back(line);
    // Added after the line is formatted, because the menu number in it is the count of earlier
    // records plus one.
    menuRecords.push_back(record);
}
