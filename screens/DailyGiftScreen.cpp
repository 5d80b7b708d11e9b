/*
 * Fills a calendar of daily gifts, pays today's gift when it is claimed and then changes screen.
 * Show calls Fill, which makes the cells once and works out currentReward and currentGiftType from
 * the manager's sequence. The claim handler pays from those two stored values, saves the time and
 * schedules Leave, which picks the next screen by the gift type. isClaimed, set by the first
 * claim, blocks both a second claim and the back action.
 */
#include "screens/DailyGiftScreen.h"

#include <limits>
#include <string>

#include "framework/CustomDebug.h"
#include "framework/Scheduler.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/time/DateTime.h"
#include "progression/DailyGiftCellType.h"
#include "progression/GiftManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/ScreenEffects.h"
#include "screens/ScreenText.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(DailyGiftScreen);

namespace {

bool IsCoins(DailyGiftCellType type) {
    return type == DailyGiftCellType::CoinsSmall || type == DailyGiftCellType::CoinsMedium ||
           type == DailyGiftCellType::CoinsLarge;
}

bool IsGems(DailyGiftCellType type) {
    return type == DailyGiftCellType::GemsSmall || type == DailyGiftCellType::GemsMedium ||
           type == DailyGiftCellType::GemsLarge;
}

// The player holds the double-coins perk: coin gifts pay twice.
int CellReward(const GiftManager& gifts, DailyGiftCellType type) {
    // Fill uses this both for the cells and for the amount paid on claim, so the two figures
    // agree: 50 coins become 100, while 50 gems stay 50.
    const int reward = gifts.RewardByType(type);
    return IsCoins(type) ? reward * 2 : reward;
}

}  // namespace

engine::Event<>& DailyGiftScreen::OnGiftClaimed() {
    static engine::Event<> event;
    // Being a local static, the reset is set up once, on the first call; its lambda swaps in an
    // empty event, which drops the subscribers.
    static engine::StaticReset reset{"DailyGiftScreen", [] { event = engine::Event<>{}; }};
    return event;
}

// With a 32-bit int, 3000000000 comes back as 2147483647, where a plain cast would give a negative
// time.
int DailyGiftScreen::UnixSecondsForPrefs(std::int64_t seconds) {
    // The preference is an int: a clock outside its range is clamped, never wrapped.
    if (seconds > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (seconds < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

void DailyGiftScreen::OnEnable() {
    GUIScreen::OnEnable();
    if (claimButton) claimButton->OnClick += {this, &DailyGiftScreen::ClaimButton_OnClick};
}

void DailyGiftScreen::OnDisable() {
    // Mirrors OnEnable, so that switching the screen off and on does not leave the handler
    // subscribed twice.
    if (claimButton) claimButton->OnClick -= {this, &DailyGiftScreen::ClaimButton_OnClick};
    GUIScreen::OnDisable();
}

// [SECTION] Fill

void DailyGiftScreen::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIScreen::Show(onFinished, isImmediately, delay, callInvokes);
    Fill();
}

void DailyGiftScreen::Fill() {
    if (!cachedGiftManager) cachedGiftManager = GiftManager::InstanceIfExist();
    GiftManager* gifts = cachedGiftManager.get();
    // Existing cells are kept, so a later Show does not build a second set. Without a manager
    // nothing is stored, and the next Show tries again.
    if (!gifts || !dailyGiftCells.empty()) return;
    const std::vector<DailyGiftCellType>& sequence = gifts->CurrentGiftsSequence();
    // Gift i is placed under parentCells[i], so the counts must match for that index to stay in
    // range.
    if (sequence.size() != parentCells.size()) {
        CustomDebug::LogError("Gifts sequences count != parent cells for gifts count");
        // Nothing to grant from an empty calendar: a claim would only move the day on.
        if (claimButton) claimButton->SetEnabled(false);
        return;
    }
    const int g = gifts->CurrentDailyGiftNumber();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const int index = static_cast<int>(i);
        // The gift number counts from zero, the number given to a cell from one. With g = 2, cells
        // 0 and 1 are Previous, cell 2 is Current and shows day 3, and the rest are Next.
        const DailyGiftCellDayType day = index < g    ? DailyGiftCellDayType::Previous
                                         : index == g ? DailyGiftCellDayType::Current
                                                      : DailyGiftCellDayType::Next;
        auto* cell = cellTemplate.Instantiate<GUIDailyGiftCell>();
        // A cell that could not be made is skipped, so dailyGiftCells can be shorter than the
        // sequence and its index need not be the day.
        if (!cell) continue;
        cell->Initialize(sequence[i], day, index + 1, parentCells[i].get(), CellReward(*gifts, sequence[i]));
        dailyGiftCells.emplace_back(cell);
        // Chests of days already past get no sparkle.
        if (index >= g && sequence[i] == DailyGiftCellType::Chest) {
            if (ParticleSystemHandler* sparkle =
                    ScreenEffects::CreateAtWorld(SparkleEffectName, true, cell->transform()))
                sparkle->Play(true);
        }
        if (index == g) currentDailyGiftCell = cell;
    }
    // Without a gift for today, currentReward stays 0 and currentGiftType stays None.
    if (g < 0 || g >= static_cast<int>(sequence.size())) return;

    const DailyGiftCellType today = sequence[static_cast<std::size_t>(g)];
    // Read from the sequence and not from the cell, so the reward is known even when today's cell
    // is missing; the return on a null look below then skips only the display.
    currentReward = CellReward(*gifts, today);
    currentGiftType = IsCoins(today)                      ? DailyGiftType::Coins
                      : IsGems(today)                     ? DailyGiftType::Gems
                      : today == DailyGiftCellType::Chest ? DailyGiftType::Chest
                                                          : DailyGiftType::None;
    const DailyGiftCellInfo* look = currentDailyGiftCell ? currentDailyGiftCell->CellInfo() : nullptr;
    if (!look) return;
    ScreenText::SetSpriteIfKnown(mainRewardSprite.get(), look->mainIconSpriteName);
    if (mainRewardTopLabel) {
        mainRewardTopLabel->SetText(
            ScreenText::ReplaceTag(ScreenText::Localized(DAY_NUMBER_LABEL_KEY), "%tag_number%", std::to_string(g + 1)));
    }
    for (const auto& label : mainRewardLabels) {
        if (!label) continue;
        // A gift with no amount hides its number rather than showing 0.
        label->gameObject()->SetActive(currentReward > 0);
        label->SetText(std::to_string(currentReward));
    }
    if (mainRewardLabelSprite) mainRewardLabelSprite->gameObject()->SetActive(currentReward > 0);
}

// [SECTION] Claim and leave

void DailyGiftScreen::ClaimButton_OnClick() {
    if (isClaimed) return;
    // Set before the event is raised, so a listener that leads back here cannot claim twice.
    isClaimed = true;
    if (claimButton) claimButton->SetEnabled(false);
    // Listeners run before the coins or gems are added. The amount was fixed in Fill, so it holds
    // even if a listener changes the manager's current day.
    OnGiftClaimed().Invoke();

    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    engine::Transform* rewardAt = mainRewardSprite ? mainRewardSprite->transform() : transform();
    engine::Transform* cellAt = currentDailyGiftCell ? currentDailyGiftCell->IconTransform() : transform();
    // A chest adds nothing here; Leave opens the roulette for it instead.
    if (currentGiftType == DailyGiftType::Coins || currentGiftType == DailyGiftType::Gems) {
        const bool isCoins = currentGiftType == DailyGiftType::Coins;
        if (statistics) {
            if (isCoins) {
                statistics->AddCoins(static_cast<float>(currentReward));
            } else {
                statistics->AddGems(static_cast<float>(currentReward));
            }
        }
        ScreenEffects::PlayOnceAtWorld(isCoins ? "FxDailyGiftIncome" : "FxDailyGiftIncomeGems", rewardAt);
        ScreenEffects::PlayOnceAtWorld("FxDailyGiftIconIncome", cellAt);
    }

    const engine::Ref<DailyGiftScreen> self(this);
    if (auto* scheduler = Modules::General::Scheduler::Instance()) {
        scheduler->CallMethodWithDelay(
            this,
            [self] {
                // The screen may be gone when the delay ends, so the reference is tested before
                // use.
                if (DailyGiftScreen* screen = self.get()) screen->Leave();
            },
            delayBeforeHide, false);
    }
    const std::int64_t now = engine::DateTime::UtcNow().ToUnixTimeSeconds();
    // Written on a claim only; showing the screen or going back without claiming leaves the stored
    // time as it was.
    engine::PlayerPrefs::SetInt(ShowTimePrefsKey, UnixSecondsForPrefs(now));
}

void DailyGiftScreen::Leave() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    if (!screens) return;
    if (currentGiftType == DailyGiftType::Chest) {
        screens->HideCurrentAndShow(GUIScreenType::Roulette, nullptr, false, true);
    } else {
        screens->HideCurrentAndShow(GUIScreenType::Menu, nullptr, true, true);
    }
}

void DailyGiftScreen::ApplyBackAction() {
    // Once claimed the screen leaves by itself; leaving early would skip a chest's roulette.
    if (isClaimed) return;
    // Going back before a claim pays nothing and does not raise OnGiftClaimed.
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    if (screens) screens->HideCurrentAndShow(GUIScreenType::Menu, nullptr, true, true);
}
