/*
 * Runs the daily gift calendar: which gift is next, whether it may be claimed, what it is worth
 * and how its cell looks. Progress lives in CustomPrefs as three values: the date of the last
 * claim, the gift's index in the sequence and the number of completed sequences. The gift screen's
 * claim event is what moves them forward. Sequences are brought to GIFTS_COUNT entries in Awake,
 * so an index from 0 to GIFTS_COUNT - 1 fits any of them.
 */
#include "progression/GiftManager.h"

#include <algorithm>
#include <string>

#include "framework/CustomDebug.h"
#include "framework/CustomGUI.h"
#include "framework/CustomPrefs.h"
#include "platform/core/EnumNames.h"
#include "platform/gui/GUI.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/CommonUtility.h"
#include "progression/GamePrefs.h"
#include "progression/NotificationManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeManager.h"
#include "screens/DailyGiftScreen.h"
#include "screens/GUIScreenManager.h"

ENGINE_REGISTER_COMPONENT(GiftManager);

void GiftManager::Awake() {
    SingletonBehaviour::Awake();
    CheckSequences();
}

// Both subscriptions are undone in OnDisable with the same pairs of object and method. A handler
// added here must be removed there, or the event would keep calling a disabled object.
void GiftManager::OnEnable() {
    DailyGiftScreen::OnGiftClaimed() += {this, &GiftManager::DailyGiftScreen_OnGiftClaimed};
    CustomGUI::OnDebugGUI() += {this, &GiftManager::CustomGUI_OnDebugGUI};
}

void GiftManager::OnDisable() {
    DailyGiftScreen::OnGiftClaimed() -= {this, &GiftManager::DailyGiftScreen_OnGiftClaimed};
    CustomGUI::OnDebugGUI() -= {this, &GiftManager::CustomGUI_OnDebugGUI};
}

void GiftManager::CheckSequences() {
    for (std::size_t i = 0; i < giftsSequences.size(); ++i) {
        std::vector<DailyGiftCellType>& cells = giftsSequences[i].internalList;
        if (cells.size() == GIFTS_COUNT) continue;
        CustomDebug::LogError(std::to_string(i) + " gift sequence element count not equal to " +
                              std::to_string(GIFTS_COUNT));
        // Short sequences are padded with small coin gifts and long ones lose their tail. Only the
        // loaded list changes, so the error returns on the next start until the data has the right
        // length.
        cells.resize(GIFTS_COUNT, DailyGiftCellType::CoinsSmall);
    }
}

// [SECTION] Calendar

bool GiftManager::IsDailyGiftAvailable() const {
    // Without a sequence there is nothing to hand out.
    if (giftsSequences.empty()) {
        CustomDebug::LogError("There is no daily gift sequence");
        return false;
    }
    // Measures the time since the last claim, not a change of calendar date. If the clock is set
    // back before that claim, the difference is negative and no gift is offered.
    return (engine::DateTime::Now() - LastDailyGiftDate()).Days() > 0;
}

engine::DateTime GiftManager::LastDailyGiftDate() const {
    // With no stored date the last claim counts as two days ago, which makes a new player's first
    // gift available immediately.
    return CustomPrefs::GetDateTime(GamePrefs::LAST_DAILY_GIFT_DATE_KEY, engine::DateTime::Now().AddDays(-2));
}

void GiftManager::SetLastDailyGiftDate(engine::DateTime value) {
    CustomPrefs::SetDateTime(GamePrefs::LAST_DAILY_GIFT_DATE_KEY, value);
}

int GiftManager::CurrentDailyGiftNumber() const { return CustomPrefs::GetInt(GamePrefs::CURRENT_DAILY_GIFT_NUMBER, 0); }
void GiftManager::SetCurrentDailyGiftNumber(int value) {
    CustomPrefs::SetInt(GamePrefs::CURRENT_DAILY_GIFT_NUMBER, value);
}

int GiftManager::CompletedDailyGiftsSequencesCount() const {
    return CustomPrefs::GetInt(GamePrefs::COMPLETED_DAILY_GIFTS_SEQUENCES, 0);
}
void GiftManager::SetCompletedDailyGiftsSequencesCount(int value) {
    CustomPrefs::SetInt(GamePrefs::COMPLETED_DAILY_GIFTS_SEQUENCES, value);
}

const std::vector<DailyGiftCellType>& GiftManager::CurrentGiftsSequence() const {
    static const std::vector<DailyGiftCellType> none;
    if (giftsSequences.empty()) {
        CustomDebug::LogError("There is no daily gift sequence");
        return none;
    }
    const int last = static_cast<int>(giftsSequences.size()) - 1;
    // Once the player has finished more sequences than exist, the last one repeats: with 3
    // sequences and 5 completed, the index is clamped to 2. The clamp also turns a negative stored
    // count into 0.
    return giftsSequences[static_cast<std::size_t>(std::clamp(CompletedDailyGiftsSequencesCount(), 0, last))]
        .internalList;
}

// Coin kinds only choose a multiplier here and are priced after the switch, while gem kinds return
// their fixed amount at once. None and Chest fall to the default and give 0.
int GiftManager::RewardByType(DailyGiftCellType type) const {
    float multiplier = 0.0f;
    switch (type) {
        case DailyGiftCellType::CoinsSmall:
            multiplier = coinsSmallRewardMultiplier;
            break;
        case DailyGiftCellType::CoinsMedium:
            multiplier = coinsMediumRewardMultiplier;
            break;
        case DailyGiftCellType::CoinsLarge:
            multiplier = coinsLargeRewardMultiplier;
            break;
        case DailyGiftCellType::GemsSmall:
            return gemsSmallReward;
        case DailyGiftCellType::GemsMedium:
            return gemsMediumReward;
        case DailyGiftCellType::GemsLarge:
            return gemsLargeReward;
        default:
            return 0;
    }
    const UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    // Without an UpgradeManager the price is 0, and so is every coin reward.
    const float price = upgrades ? upgrades->AverageUpgradesPrice() : 0.0f;
    // Rounds up to a full hundred: a multiplier of 2.5 and an average price of 130 give 325, paid
    // as 400.
    return static_cast<int>(CommonUtility::RoundToValue(multiplier * price, 100.0f));
}

const DailyGiftCellInfo* GiftManager::CellInfoByType(DailyGiftCellType cellType, DailyGiftCellDayType dayType) const {
    for (const DailyGiftCellInfo& info : cellsInfo)
        if (info.cellType == cellType && info.dayType == dayType) return &info;
    CustomDebug::LogError("Some problem with daily gift info " + engine::EnumToString(cellType) + " " +
                          engine::EnumToString(dayType));
    // A missing pair falls back to the first entry so that the cell still has some look. Null
    // comes back only when the list is empty, and callers have to allow for it.
    return cellsInfo.empty() ? nullptr : &cellsInfo.front();
}

// [SECTION] Claim

void GiftManager::DailyGiftScreen_OnGiftClaimed() {
    // Moves to the next gift. After index GIFTS_COUNT - 1 the number wraps to 0 and the completed
    // count goes up, which makes CurrentGiftsSequence move on to the next list.
    int next = CurrentDailyGiftNumber() + 1;
    if (next > GIFTS_COUNT - 1) {
        SetCompletedDailyGiftsSequencesCount(CompletedDailyGiftsSequencesCount() + 1);
        next = 0;
    }
    SetCurrentDailyGiftNumber(next);
    // Restarts the waiting time from the moment of the claim. All progress is stored before the
    // notification is updated, so an update that reads it sees the new state.
    SetLastDailyGiftDate(engine::DateTime::Now());
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendSimpleEvent(AnalyticsKeys::DAILY_GIFT_GET, AnalyticsType::DefaultGame);
    if (NotificationManager* notifications = NotificationManager::InstanceIfExist())
        notifications->UpdateNotification(LocalNotificationType::DailyGift);
}

void GiftManager::CustomGUI_OnDebugGUI() {
    if (!CustomDebug::Enable()) return;
    // Each press moves the stored claim one day into the past, so a tester can reach the next gift
    // without waiting.
    if (engine::GUI::Button({100, 100, 100, 100}, "-day")) SetLastDailyGiftDate(LastDailyGiftDate().AddDays(-1));
    if (engine::GUI::Button({200, 100, 100, 100}, "Show Screen \nGift")) {
        if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist())
            screens->HideCurrentAndShow(GUIScreenType::DailyGift);
    }
}
