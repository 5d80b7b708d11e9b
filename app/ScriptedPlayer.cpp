#include "app/ScriptedPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string_view>

#include "app/GameScene.h"
#include "flight/BeatingCharacter.h"
#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ItemScreenPoint.h"
#include "platform/input/UIItem.h"
#include "platform/tasks/TaskPool.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "progression/DailyGiftCellType.h"
#include "progression/GiftManager.h"
#include "progression/MenuScreenProposalType.h"
#include "progression/MissionsManager.h"
#include "progression/StatisticsManager.h"
#include "progression/SubscriptionManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "screens/BigboardMap.h"
#include "screens/DailyGiftScreen.h"
#include "screens/DailyMissionsPopup.h"
#include "screens/GUIDailyMissionSlot.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIProposalControl.h"
#include "screens/GUIScreen.h"
#include "screens/GUIScreenManager.h"
#include "screens/GUIScreenType.h"
#include "screens/GUIUpgradeControl.h"
#include "screens/GameChestPopup.h"
#include "screens/GameScreen.h"
#include "screens/MenuScreen.h"
#include "screens/RouletteScreen.h"
#include "screens/SubscriptionPopups.h"
#include "screens/TutorialSubScreen.h"
#include "screens/UniversalScreen.h"
#include "world/ObstacleGeneral.h"
#include "world/ObstacleManager.h"
#include "world/ObstacleType.h"

namespace {

// The tutorial's touch blocker eats taps for a moment after a hint comes up.
bool IsTutorialTouchBlocked() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    GameScreen* game = screens ? screens->ScreenByType<GameScreen>(GUIScreenType::Game) : nullptr;
    TutorialSubScreen* overlays = game ? game->Tutorial() : nullptr;
    return overlays && overlays->IsTouchBlocked();
}

constexpr int kFramesPerSecond = 60;
// Frames to wait after a tap before tapping the same step again.
constexpr int kTapRepeatFrames = 30;
constexpr int kMaxRunFrames = 60 * kFramesPerSecond * 10;

Level* CurrentLevel() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    return levels ? levels->CurrentLevel() : nullptr;
}

// The first active UI item of that name under the root; a name with a slash is a path from the root.
engine::UIItem* FindItem(engine::Transform* root, const char* name) {
    if (!root || !root->gameObject()->activeInHierarchy()) return nullptr;
    if (std::string_view(name).find('/') != std::string_view::npos) {
        engine::Transform* found = root->Find(name);
        if (!found || !found->gameObject()->activeInHierarchy()) return nullptr;
        return found->gameObject()->GetComponent<engine::UIItem>();
    }
    if (root->gameObject()->name() == name) {
        if (auto* item = root->gameObject()->GetComponent<engine::UIItem>()) return item;
    }
    for (int i = 0; i < root->childCount(); ++i) {
        if (auto* found = FindItem(root->GetChild(i), name)) return found;
    }
    return nullptr;
}

// Where the item is on the screen; none while it is switched off.
std::optional<engine::Vector2> ScreenPointOf(const engine::UIItem* item) {
    if (!item->gameObject()->activeInHierarchy()) return std::nullopt;
    return engine::ItemScreenPoint(item);
}

bool UnderTutorial() {
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    return tutorials && (tutorials->IsHitTutorialActive() || tutorials->IsAmazingHitTutorialActive() ||
                         tutorials->IsRumblehornAbilityTutorialActive());
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(Options o) : options(o), random(o.seed) {}

void ScriptedPlayer::UseRepeatableClock() {
    engine::Clock::SetFixed(engine::DateTime(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc));
    engine::Clock::SetFollowsFrames(true);
}

int ScriptedPlayer::Play(engine::Engine& engine, std::FILE* out) {
    std::size_t printed = 0;
    FlyingCharacter::OnCollide() += {this, &ScriptedPlayer::FlyingCharacter_OnCollide};
    while (phase != Phase::Ended && !stuck && !engine.quitRequested()) {
        Step(engine);
        for (; printed < lines.size(); ++printed) std::fprintf(out, "%s\n", lines[printed].c_str());
        if (phase == Phase::Ended || stuck) break;
        if (phase == Phase::Starting) WaitForStartUpWork();
        engine.RunFrame();
        if (options.afterFrame) options.afterFrame();
        ++frame;
        runGameSeconds += engine::Time::deltaTime();
    }
    for (; printed < lines.size(); ++printed) std::fprintf(out, "%s\n", lines[printed].c_str());
    FlyingCharacter::OnCollide() -= {this, &ScriptedPlayer::FlyingCharacter_OnCollide};
    if (phase == Phase::Ended) {
        std::fprintf(out, "ledger: spent %lld stories %d\n", coinsSpent, storiesShown);
        return 0;
    }
    // What the course put in the way of the run that did not end.
    if (phase == Phase::Flying || phase == Phase::Results) std::fprintf(out, "%s\n", CourseLine().c_str());
    std::fprintf(out, "stuck: %s\n", StuckReport(CurrentLevel()).c_str());
    return 1;
}

// The services start on worker threads: a frame that does not wait for them
// would see their answers after a load-dependent number of frames.
void ScriptedPlayer::WaitForStartUpWork() {
    const double left = options.maxStartSeconds - startWaitedSeconds;
    if (left <= 0.0) return;
    const auto begin = std::chrono::steady_clock::now();
    engine::TaskPool::WaitUntilIdle(left);
    startWaitedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void ScriptedPlayer::Step(engine::Engine&) {
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist()) {
        for (const auto& popup : popups->ActivePopups()) {
            const GUIPopupType type = popup ? popup->PopupType() : GUIPopupType::None;
            if ((type == GUIPopupType::History || type == GUIPopupType::ResultHistory) &&
                lastStory.get() != popup.get()) {
                lastStory = popup.get();
                ++storiesShown;
            }
        }
    }
    GameManager* shell = GameManager::InstanceIfExist();
    Level* level = CurrentLevel();
    if (phase == Phase::Starting) {
        if (shell && shell->IsApplicationStarted() && level && level->CurrentLevelState() != LevelState::None) {
            phase = Phase::InMenu;
        } else {
            stuck = startWaitedSeconds >= options.maxStartSeconds || frame > options.maxStartSeconds * kFramesPerSecond;
            return;
        }
    }
    if (!level) {
        stuck = true;
        return;
    }
    // Slow motion stretches a run over more frames; a scale held at 0 never ends one.
    if (runGameSeconds > options.maxRunSeconds || frame - runStartFrame > kMaxRunFrames) {
        stuck = true;
        return;
    }
    // A popup over the menu or the run screen (the story at the first start)
    // is closed before anything else is tapped.
    if ((phase == Phase::InMenu || phase == Phase::Swinging) && frame - lastTapFrame >= kTapRepeatFrames &&
        (TapOnPopup("OkButton") || TapOnPopup("CloseButton"))) {
        return;
    }
    switch (phase) {
        case Phase::InMenu:
            InMenu(*level);
            break;
        case Phase::Swinging:
            Swing(*level);
            break;
        case Phase::Flying:
        case Phase::Results:
            AfterRun(*level);
            break;
        default:
            break;
    }
}

// [SECTION] Between runs

void ScriptedPlayer::InMenu(Level& level) {
    const LevelState state = level.CurrentLevelState();
    if (state != LevelState::MainMenu && state != LevelState::WaitingJump) return;
    if (!menuVisited && IsSubscriberRewardOnItsWay()) return;
    if (!menuVisited) {
        if (!visit) {
            GameScene::PassUnfinishableTutorials();
            visit.emplace();
            visit->day = currentDay;
            ClaimSubscriberReward(*visit);
        }
        if (ClaimGift(*visit)) return;
        // One purchase a visit, as a player who taps one upgrade slot before playing.
        MenuRecord menu = *visit;
        visit.reset();
        ClaimMissions(menu);
        CountUpgradesLeft(menu, true);
        const float spent = BuyCheapestUpgrade();
        CountUpgradesLeft(menu, false);
        runUpgradesBought = spent > 0.0f ? 1 : 0;
        StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
        coinsAtRunStart = statistics ? statistics->Coins() : 0.0f;
        menu.spent = static_cast<long long>(std::trunc(spent));
        menu.balance = static_cast<long long>(std::trunc(coinsAtRunStart));
        PrintMenuLine(menu);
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

float ScriptedPlayer::BuyCheapestUpgrade() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    if (!upgrades || !statistics || (tutorials && !tutorials->IsUpgradesAvailable())) return 0.0f;
    UpgradeInfo* cheapest = nullptr;
    float cheapestPrice = 0.0f;
    for (UpgradeType type : upgrades->MenuUpgradesOrder()) {
        UpgradeInfo* info = upgrades->GetUpgradeInfo(type);
        if (!info || info->Level() >= info->MaxLevel()) continue;
        const float price = info->CurrentPrice();
        if (price > statistics->Coins()) continue;
        if (!cheapest || price < cheapestPrice) {
            cheapest = info;
            cheapestPrice = price;
        }
    }
    if (!cheapest) return 0.0f;
    // The slot's own buy button, as the player taps it; a visit that skips
    // the menu (the hit tutorial goes from the results back to the run) buys nothing.
    MenuScreen* shown = MenuScreen::Instance();
    if (!shown || !shown->gameObject()->activeInHierarchy()) return 0.0f;
    GUIUpgradeControl* slot = nullptr;
    if (MenuScreen* menu = shown) {
        for (const auto& control : menu->MovingMenuControls()) {
            auto* upgrade = dynamic_cast<GUIUpgradeControl*>(control.get());
            if (upgrade && upgrade->CurrentUpgradeInfo() == cheapest) slot = upgrade;
        }
    }
    const int level = cheapest->Level();
    const float before = statistics->Coins();
    if (slot && slot->upgradeButton && slot->purchaseAvailableLayouter &&
        slot->purchaseAvailableLayouter->activeInHierarchy()) {
        slot->upgradeButton->OnClick.Invoke();
    } else {
        Fallback("no buy button in the menu's panel: buy through the upgrade");
        statistics->DecreaseCoins(cheapestPrice);
        cheapest->UpgradeLevel();
    }
    if (cheapest->Level() == level) return 0.0f;
    const float spent = before - statistics->Coins();
    coinsSpent += static_cast<long long>(std::trunc(spent));
    return spent;
}

void ScriptedPlayer::TurnTheDay() {
    const int perDay = std::max(1, options.runs / std::max(1, options.days));
    const int day = std::min(std::max(1, options.days), (endedRuns + 1) / perDay + 1);
    if (day <= currentDay) return;
    engine::Clock::Advance(engine::TimeSpan::FromHours(24.0 * (day - currentDay)));
    currentDay = day;
}

// Through the missions popup: each reached row's claim button, then the bonus.
void ScriptedPlayer::ClaimMissions(MenuRecord& record) {
    MissionsManager* missions = MissionsManager::InstanceIfExist();
    if (!missions) return;
    record.missions = static_cast<int>(missions->CurrentMissions().size());
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (!popups || popups->IsAnyPopupActive()) return;
    popups->ShowPopup(GUIPopupType::DailyMissionsPopup, nullptr, false, true, true);
    DailyMissionsPopup* popup = nullptr;
    for (const auto& open : popups->ActivePopups()) {
        if (auto* found = dynamic_cast<DailyMissionsPopup*>(open.get())) popup = found;
    }
    if (!popup) {
        Fallback("no missions popup: claims left for later");
        return;
    }
    for (const auto& row : popup->MissionSlots()) {
        MissionBase* mission = row ? row->CurrentMission() : nullptr;
        if (!mission || mission->MissionProgressState() != MissionProgressType::Reached || !row->claimButton) continue;
        const long long reward = static_cast<long long>(std::trunc(mission->RewardValue()));
        row->claimButton->OnClick.Invoke();
        if (mission->MissionProgressState() != MissionProgressType::Claimed) continue;
        ++record.claimed;
        (mission->RewardType() == MissionRewardType::Gem ? record.gems : record.coins) += reward;
        if (mission->RewardType() != MissionRewardType::Gem) record.missionCoins += reward;
    }
    if (!missions->IsBonusRewardWasClaimed() && popup->claimButton) {
        const int bonus = missions->CurrentMainRewardValue();
        popup->claimButton->OnClick.Invoke();
        if (missions->IsBonusRewardWasClaimed()) {
            record.bonus = 1;
            record.coins += bonus;
        }
    }
    popup->Hide(nullptr, true, 0.0f, true);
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
            if (giftWaitStart < 0) giftWaitStart = frame;
            if (frame - giftWaitStart < kGiftPopupWaitFrames) return true;
            giftWaitStart = -1;
            return false;
        }
        giftWaitStart = -1;
        const std::vector<DailyGiftCellType>& sequence = gifts->CurrentGiftsSequence();
        const int number = gifts->CurrentDailyGiftNumber();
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
    record.coins += static_cast<long long>(std::trunc(statistics->Coins() - giftCoinsBefore));
    record.gems += static_cast<long long>(std::trunc(statistics->Gems() - giftGemsBefore));
    return false;
}

// The menu asks for the popup as it shows; it opens a few frames later.
bool ScriptedPlayer::IsSubscriberRewardOnItsWay() {
    SubscriptionManager* subscription = SubscriptionManager::InstanceIfExist();
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (!subscription || !popups || popups->IsPopupActive(GUIPopupType::SubscriptionReward)) return false;
    if (!popups->IsPopupQueued(GUIPopupType::SubscriptionReward) && subscription->SubscriptionRewardCount() <= 0)
        return false;
    if (subscriberRewardWaitStart < 0) subscriberRewardWaitStart = frame;
    if (frame - subscriberRewardWaitStart < kSubscriberRewardWaitFrames) return true;
    return false;
}

void ScriptedPlayer::ClaimSubscriberReward(MenuRecord& record) {
    subscriberRewardWaitStart = -1;
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (!popups) return;
    for (const auto& popup : popups->ActivePopups()) {
        auto* reward = dynamic_cast<SubscriptionRewardPopup*>(popup.get());
        if (!reward || !reward->claimButton) continue;
        record.coins += reward->CoinsReward();
        record.gems += reward->GemsReward();
        reward->claimButton->OnClick.Invoke();
        return;
    }
}

// Levels left to buy; before the purchase also the cheapest one's price.
void ScriptedPlayer::CountUpgradesLeft(MenuRecord& record, bool beforePurchase) const {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    if (!upgrades) return;
    int left = 0;
    float cheapest = 0.0f;
    for (UpgradeType type : upgrades->MenuUpgradesOrder()) {
        UpgradeInfo* info = upgrades->GetUpgradeInfo(type);
        if (!info || info->Level() >= info->MaxLevel()) continue;
        left += info->MaxLevel() - info->Level();
        if (cheapest <= 0.0f || info->CurrentPrice() < cheapest) cheapest = info->CurrentPrice();
    }
    record.upgradesLeft = left;
    if (beforePurchase) record.nextPrice = static_cast<long long>(std::trunc(cheapest));
}

void ScriptedPlayer::PrintMenuLine(const MenuRecord& record) {
    char line[260];
    std::snprintf(line, sizeof line,
                  "menu %d: day %d missions %d claimed %d bonus %d gift %d spins %d coins %+lld gems %+lld spent %lld "
                  "balance %lld rewards %lld next %lld left %d",
                  static_cast<int>(menuRecords.size()) + 1, record.day, record.missions, record.claimed, record.bonus,
                  record.gift, record.spins, record.coins, record.gems, record.spent, record.balance,
                  record.missionCoins, record.nextPrice, record.upgradesLeft);
    lines.emplace_back(line);
    menuRecords.push_back(record);
}

// [SECTION] The run

void ScriptedPlayer::Swing(Level& level) {
    const LevelState state = level.CurrentLevelState();
    if (state == LevelState::Flying || state == LevelState::Finish || state == LevelState::WhackAMole) {
        phase = Phase::Flying;
        AfterRun(level);
        return;
    }
    if (state == LevelState::WaitingJump || state == LevelState::MainMenu) {
        // Under the hit tutorial the play tap only shows the run screen: the first press jumps.
        if (frame - lastTapFrame < kTapRepeatFrames) return;
        // A tap while the GUI was locked is lost: play again.
        if (TapOnScreen(static_cast<int>(GUIScreenType::Menu), PlayButton) ||
            TapOnScreen(static_cast<int>(GUIScreenType::Game), MainButton) ||
            HasScreen(static_cast<int>(GUIScreenType::Game)))
            return;
        Fallback("no Game screen: press the run button through its event");
        GameScreen::OnMainButtonClicked().Invoke();
        lastTapFrame = frame;
        return;
    }
    if (state != LevelState::WaitingKick || swung) return;
    FlyingCharacter* penguin = level.currentFlyingCharacter;
    BeatingCharacter* bear = level.currentBeatingCharacter;
    if (!penguin || !bear) return;
    const std::vector<float>& offsets = bear->CurrentBeatSettings().beatYOffsets;
    if (offsets.size() < 4) return;
    const float low = offsets.front();
    const float high = offsets.back();
    if (!swingPlanned) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const float roll = unit(random);
        const float where = unit(random);
        swingInWindow = UnderTutorial() || roll < options.hitChance;
        // Inside: somewhere in the middle of the window; outside: above it, too early.
        swingHeight = swingInWindow ? low + (high - low) * (0.35f + 0.3f * where) : high + 10.0f + 20.0f * where;
        swingPlanned = true;
    }
    const float ahead =
        penguin->CalculateYPositionInMomentOfFallingDown(BeatingCharacter::DELAY_BEFORE_BEAT_ANIMATION_EVENT);
    const bool due = swingInWindow ? ahead <= swingHeight : ahead >= swingHeight;
    if (!due || IsTutorialTouchBlocked()) return;
    if (TapOnScreen(static_cast<int>(GUIScreenType::Game), MainButton)) {
        swung = true;
    } else if (!HasScreen(static_cast<int>(GUIScreenType::Game))) {
        Fallback("no Game screen: press the run button through its event");
        GameScreen::OnMainButtonClicked().Invoke();
        swung = true;
    }
}

void ScriptedPlayer::FlyingCharacter_OnCollide(CollidableType type, CollisionReactionType) {
    if (phase != Phase::Swinging && phase != Phase::Flying) return;
    if (type == CollidableType::Coin) ++runCoinsTaken;
    if (type == CollidableType::Gem) ++runGemsTaken;
}

void ScriptedPlayer::DiveForTutorial() {
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    if (!tutorials || !tutorials->IsAbilityTutorialFreezeActive() || frame - lastTapFrame < kTapRepeatFrames) return;
    if (TapOnPopup("ClaimButton")) return;
    // The hint holds taps for a moment after it comes up: a tap then is lost.
    if (IsTutorialTouchBlocked()) return;
    TapOnScreen(static_cast<int>(GUIScreenType::Game), MainButton);
}

void ScriptedPlayer::AfterRun(Level& level) {
    const LevelState state = level.CurrentLevelState();
    // The run's money: the counts only grow until the next run's course is reset.
    if (ObstacleManager* obstacles = ObstacleManager::InstanceIfExist(); obstacles && phase == Phase::Flying) {
        runCoinsLaid = std::max(runCoinsLaid, obstacles->LaidCoinsCount());
        runGemsLaid = std::max(runGemsLaid, obstacles->LaidGemsCount());
    }
    if (phase == Phase::Flying) CountTouchedObstacles();
    if (phase == Phase::Flying && state == LevelState::Flying) DiveForTutorial();
    // The run's flight: its time, its swims, the fiery flag the next frame's contacts see.
    if (FlyingCharacter* penguin = level.currentFlyingCharacter; penguin && phase == Phase::Flying) {
        if (state == LevelState::Flying) runFlightSeconds += engine::Time::deltaTime();
        const bool swimming = penguin->CurrentFlyingCharacterState() == FlyingCharacterState::Swimming;
        if (swimming && !wasSwimming) ++runSwims;
        wasSwimming = swimming;
        wasFiery = penguin->IsFlyingCharacterFiery();
    }
    if (ObstacleManager* obstacles = ObstacleManager::InstanceIfExist(); obstacles && phase == Phase::Flying) {
        runCoinPiecesLaid = std::max(runCoinPiecesLaid, obstacles->LaidCoinPiecesCount());
    }
    WatchChest();
    if (phase == Phase::Flying) {
        if (state != LevelState::Finish && state != LevelState::WhackAMole) return;
        runDistance = level.Distance();
        FlyingCharacter* penguin = level.currentFlyingCharacter;
        // A missed kick drops the penguin onto the ground (a stick): the run ends with the miss.
        runEnd = level.kickType == BitKickType::MISS ? "Miss"
                 : penguin && penguin->DeathType() != FlyingCharacterDeathType::None
                     ? engine::EnumToString(penguin->DeathType())
                     : engine::EnumToString(state);
        phase = Phase::Results;
        TurnTheDay();
        lastTapFrame = -1000;
        mapAppearanceRaised = false;
        viewPrinted = false;
    }
    if (state == LevelState::MainMenu || state == LevelState::WaitingJump) {
        EndRun(level);
        return;
    }
    if (frame - lastTapFrame < kTapRepeatFrames) return;
    lastTapFrame = frame;
    if (TakeOrGiveUpChest()) return;
    for (const char* name : PopupButtons) {
        if (TapOnPopup(name)) return;
    }
    GameManager* shell = GameManager::InstanceIfExist();
    // A run without distance goes to the whack-a-mole screen, which the level enters as it shows.
    const bool toWhackAMole =
        state == LevelState::WhackAMole || (state == LevelState::Finish && !(level.Distance() > 0.0f));
    if (toWhackAMole) {
        // The whacks play out under the taps until the penguin is back on its start point.
        if (TapOnScreen(static_cast<int>(GUIScreenType::WhackAMole), MainButton) ||
            HasScreen(static_cast<int>(GUIScreenType::WhackAMole)))
            return;
        Fallback("no WhackAMole screen: its back action through the shell");
        if (shell) shell->RestartGame();
    } else if (state == LevelState::Finish) {
        if (TapOnScreen(static_cast<int>(GUIScreenType::LeaderBoard), CrossButton)) {
            PrintViewLine(level);
            return;
        }
        if (HasScreen(static_cast<int>(GUIScreenType::LeaderBoard))) {
            // The results show their cross once the league map has appeared.
            if (level.bigboardMapTemplate.empty() && !mapAppearanceRaised &&
                IsScreenShown(static_cast<int>(GUIScreenType::LeaderBoard))) {
                Fallback("no league map: raise its appearance");
                mapAppearanceRaised = true;
                BigboardMap::OnBigboardAppear().Invoke();
            }
            return;
        }
        Fallback("no LeaderBoard screen: close the results through the level");
        level.FinishLevel();
    }
    if (level.CurrentLevelState() == LevelState::MainMenu || level.CurrentLevelState() == LevelState::WaitingJump)
        EndRun(level);
}

// What the course camera shows as the results offer their cross: the
// penguin and the league map belong inside its view.
void ScriptedPlayer::PrintViewLine(Level& level) {
    if (viewPrinted) return;
    viewPrinted = true;
    const engine::Vector3 low = CameraController::ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    const engine::Vector3 high = CameraController::ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0.0f});
    auto onScreen = [&](const engine::Component* object) {
        if (!object) return false;
        const engine::Vector3 p = object->transform()->position();
        return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
    };
    char line[120];
    std::snprintf(line, sizeof line, "view %d: penguin %s board %s", endedRuns + 1,
                  onScreen(level.currentFlyingCharacter) ? "on screen" : "off screen",
                  onScreen(level.CurrentBigboardMap()) ? "on screen" : "off screen");
    lines.emplace_back(line);
}

void ScriptedPlayer::EndRun(Level&) {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const float balance = statistics ? statistics->Coins() : 0.0f;
    RunRecord record;
    record.distance = static_cast<long long>(std::trunc(runDistance));
    record.coins = static_cast<long long>(std::trunc(balance - coinsAtRunStart));
    record.balance = static_cast<long long>(std::trunc(balance));
    record.end = runEnd;
    record.frames = frame - runStartFrame;
    record.gameSeconds = runGameSeconds;
    record.upgradesBought = runUpgradesBought;
    record.coinsLaid = runCoinsLaid;
    record.gemsLaid = runGemsLaid;
    record.coinsTaken = runCoinsTaken;
    record.gemsTaken = runGemsTaken;
    record.coinPiecesLaid = runCoinPiecesLaid;
    record.flightSeconds = runFlightSeconds;
    char line[260];
    std::snprintf(line, sizeof line,
                  "run %d: distance %lld coins %+lld balance %lld end %s frames %d laid %d+%d taken %d+%d pieces %d "
                  "seconds %.1f",
                  endedRuns + 1, record.distance, record.coins, record.balance, record.end.c_str(), record.frames,
                  record.coinsLaid, record.gemsLaid, record.coinsTaken, record.gemsTaken, record.coinPiecesLaid,
                  record.flightSeconds);
    lines.emplace_back(line);
    lines.push_back(CourseLine());
    PrintChestLine();
    records.push_back(std::move(record));
    // The menu's time counts toward the next run, so a menu that never lets the player play is stuck too.
    runStartFrame = frame;
    runGameSeconds = 0.0f;
    ++endedRuns;
    phase = endedRuns >= options.runs ? Phase::Ended : Phase::InMenu;
}

// [SECTION] The run's chest

bool ScriptedPlayer::TakeOrGiveUpChest() {
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (!popups) return false;
    GameChestPopup* chest = nullptr;
    for (const auto& popup : popups->ActivePopups()) {
        if (auto* found = dynamic_cast<GameChestPopup*>(popup.get())) chest = found;
    }
    if (!chest) return false;
    if (!chestAnswer.empty() || !chest->IsShown()) return true;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const float gems = statistics ? statistics->Gems() : 0.0f;
    if (chest->IsFreeChest()) {
        if (Tap(chest->claimButton.get())) chestAnswer = "free";
    } else if (gems >= static_cast<float>(chest->GemsReward())) {
        if (Tap(chest->claimGemsButton.get())) chestAnswer = "gems " + std::to_string(chest->GemsReward());
    } else if (chest->closeButton && chest->closeButton->gameObject()->activeInHierarchy()) {
        if (Tap(chest->closeButton.get())) chestAnswer = "given up";
    }
    return true;
}

void ScriptedPlayer::WatchChest() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    if (!screens) return;
    if (auto* hud = screens->ScreenByType<UniversalScreen>(GUIScreenType::Universal);
        hud && hud->chestTransform && hud->chestTransform->activeInHierarchy())
        chestIconShown = true;
    auto* roulette = screens->ScreenByType<RouletteScreen>(GUIScreenType::Roulette);
    if (chestPrize.empty() && roulette && roulette->RewardSlot())
        chestPrize = engine::EnumToString(roulette->RewardSlot()->RewardType());
}

void ScriptedPlayer::PrintChestLine() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    auto* hud = screens ? screens->ScreenByType<UniversalScreen>(GUIScreenType::Universal) : nullptr;
    const bool iconCleared = !hud || !hud->chestTransform || !hud->chestTransform->activeInHierarchy();
    if (!chestAnswer.empty() || chestIconShown) {
        std::string line = "chest " + std::to_string(endedRuns + 1) + ": " +
                           (chestAnswer.empty() ? std::string("no popup") : chestAnswer);
        if (!chestPrize.empty()) line += " roulette " + chestPrize;
        line += chestIconShown ? (iconCleared ? " icon shown cleared" : " icon shown kept") : " icon none";
        lines.push_back(std::move(line));
    }
    chestAnswer.clear();
    chestPrize.clear();
    chestIconShown = false;
}

// An obstacle counts once a placement: when its touchable flag turns off at its contact.
void ScriptedPlayer::CountTouchedObstacles() {
    ObstacleManager* obstacles = ObstacleManager::InstanceIfExist();
    if (!obstacles) return;
    for (const auto& obstacle : obstacles->ExistedObstacles()) {
        if (!obstacle) continue;
        const bool touchable = obstacle->isCollidableAvailible;
        auto [at, added] = obstacleTouchable.try_emplace(obstacle.get(), touchable);
        if (!added && at->second && !touchable) {
            ++runTouched[static_cast<int>(obstacle->GetObstacleType())];
            if (wasFiery) ++runFieryTouched[static_cast<int>(obstacle->GetObstacleType())];
        }
        at->second = touchable;
    }
}

std::string ScriptedPlayer::CourseLine() const {
    std::string line = "course " + std::to_string(endedRuns + 1) + ": touched";
    if (runTouched.empty()) line += " none";
    const auto list = [&line](const std::map<int, int>& counts) {
        for (const auto& [type, count] : counts) {
            line +=
                " " + std::string(engine::EnumToString(static_cast<ObstacleType>(type))) + " " + std::to_string(count);
        }
    };
    list(runTouched);
    if (!runFieryTouched.empty()) {
        line += " fiery";
        list(runFieryTouched);
    }
    if (runSwims > 0) line += " swims " + std::to_string(runSwims);
    return line;
}

// [SECTION] Taps

bool ScriptedPlayer::TapOnScreen(int screenType, const char* itemName) {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    if (!screens) return false;
    GUIScreen* screen = screens->ScreenByType<GUIScreen>(static_cast<GUIScreenType>(screenType));
    if (!screen || !screen->gameObject()->activeInHierarchy()) return false;
    return Tap(FindItem(screen->transform(), itemName));
}

bool ScriptedPlayer::TapOnPopup(const char* itemName) {
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    return popups && Tap(FindItem(popups->transform(), itemName));
}

bool ScriptedPlayer::Tap(engine::UIItem* item) {
    if (!item) return false;
    auto at = ScreenPointOf(item);
    if (!at) return false;
    engine::Input::FeedTap(0, *at);
    lastTapFrame = frame;
    return true;
}

bool ScriptedPlayer::IsScreenShown(int screenType) {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    GUIScreen* screen = screens ? screens->ScreenByType<GUIScreen>(static_cast<GUIScreenType>(screenType)) : nullptr;
    return screen && screen->gameObject()->activeInHierarchy();
}

bool ScriptedPlayer::HasScreen(int screenType) {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    if (!screens) return false;
    for (const engine::TemplateRef& screen : screens->screenTemplates) {
        if (GUIScreenManager::ScreenTypeOf(screen) == static_cast<GUIScreenType>(screenType)) return true;
    }
    return false;
}

void ScriptedPlayer::Fallback(const char* step) {
    if (std::find(fallbacks.begin(), fallbacks.end(), step) != fallbacks.end()) return;
    fallbacks.emplace_back(step);
    std::fprintf(stderr, "player: %s\n", step);
}

std::string ScriptedPlayer::StuckReport(Level* level) const {
    static constexpr const char* phases[] = {"starting", "menu", "swing", "flight", "results", "ended"};
    std::string report = "run " + std::to_string(endedRuns + 1) + " in " + phases[static_cast<int>(phase)];
    if (!level) return report + ", no level";
    report += ", level " + engine::EnumToString(level->CurrentLevelState());
    if (FlyingCharacter* penguin = level->currentFlyingCharacter) {
        const engine::Vector3 p = penguin->transform()->position();
        report += ", penguin " + engine::EnumToString(penguin->CurrentFlyingCharacterState()) + " at (" +
                  std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
    }
    report += ", distance " + std::to_string(static_cast<long long>(level->Distance()));
    if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist())
        report += ", screen " + engine::EnumToString(screens->LastActiveScreenType());
    return report;
}
