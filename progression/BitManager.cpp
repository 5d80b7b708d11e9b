/*
 * Keeps the player's bats in step with the saved preferences and runs the popups that follow a
 * run. The current bat and the owned list are read from CustomPrefs on first use, held in memory,
 * and written back on each change. Purchases and rewards go through ChangeReceivedBitTypes, and
 * league rewards also join a queue of bats to announce. Leaving the leaderboard or closing a bat
 * popup takes the next step: another bat popup while the queue has entries, then an interstitial
 * if one is due, and at last the flying-money popup.
 */
#include "progression/BitManager.h"

#include <algorithm>

#include "flight/CustomAdvertisingManager.h"
#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "framework/Scheduler.h"
#include "framework/pebblejson/JSONException.h"
#include "framework/pebblejson/Json.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/BitNotificationController.h"
#include "progression/GamePrefs.h"
#include "progression/StatisticsManager.h"
#include "screens/BitPopup.h"
#include "screens/GUIPopupManager.h"
#include "screens/LeaderBoardScreen.h"
#include "screens/LeaderboardScrollView.h"
#include "screens/leaderboard/GUILeaderBoardCell.h"

ENGINE_REGISTER_COMPONENT(BitManager);

engine::Event<>& BitManager::OnBitChanged() {
    static engine::Event<> event;
    // Built on the first call together with the event; its action drops the handlers so that none
    // outlive a reset of static state.
    static engine::StaticReset reset{"BitManager", [] { event.Clear(); }};
    return event;
}

void BitManager::Awake() {
    SingletonBehaviour<BitManager>::Awake();
    currentBitInfos = rumblehornBitInfos;
    bits.clear();
    for (const auto& info : currentBitInfos) {
        // Empty catalogue slots are skipped, and when two entries share a type the first one wins.
        // The map holds plain pointers, while currentBitInfos keeps the Refs in catalogue order.
        if (info) bits.try_emplace(info->type, info.get());
    }
}

void BitManager::OnEnable() {
    // Each subscription here needs its match in OnDisable, or a disabled manager would go on
    // reacting and a second enable would subscribe twice.
    LeaderBoardScreen::OnTapButtonCicked() += {this, &BitManager::LeaderBoardScreen_OnTapButtonCicked};
    BitPopup::OnBitReceived() += {this, &BitManager::BitPopup_OnBitReceived};
    LeaderboardScrollView::OnLeagueReach() += {this, &BitManager::LeaderboardScrollView_OnLeagueReach};
    StatisticsManager::OnGemsChanged() += {this, &BitManager::StatisticsManager_OnGemsChanged};
}

void BitManager::OnDisable() {
    LeaderBoardScreen::OnTapButtonCicked() -= {this, &BitManager::LeaderBoardScreen_OnTapButtonCicked};
    BitPopup::OnBitReceived() -= {this, &BitManager::BitPopup_OnBitReceived};
    LeaderboardScrollView::OnLeagueReach() -= {this, &BitManager::LeaderboardScrollView_OnLeagueReach};
    StatisticsManager::OnGemsChanged() -= {this, &BitManager::StatisticsManager_OnGemsChanged};
}

BitInfo* BitManager::GetBitInfo(BitType type) const {
    auto it = bits.find(type);
    return it == bits.end() ? nullptr : it->second;
}

BitInfo* BitManager::CurrentBitInfo() { return GetBitInfo(CurrentBitType()); }

BitType BitManager::CurrentBitType() {
    // None marks a value not read yet. A stored None gives the default bat, which is kept in
    // memory but not written to the preferences.
    if (currentBitType == BitType::None) {
        currentBitType = static_cast<BitType>(CustomPrefs::GetInt(GamePrefs::CURRENT_BIT_TYPE, 0));
        if (currentBitType == BitType::None) currentBitType = defaultBitType;
    }
    return currentBitType;
}

void BitManager::SetCurrentBitType(BitType value) {
    if (value == currentBitType) return;
    currentBitType = value;
    CustomPrefs::SetInt(GamePrefs::CURRENT_BIT_TYPE, static_cast<int>(value));
    // Raised last, so that a handler asking for CurrentBitType() already gets the new bat.
    OnBitChanged().Invoke();
}

const std::vector<BitType>& BitManager::ReceivedBitTypes() {
    if (isReceivedBitTypesRead) return receivedBitTypes;
    // Set before the read, so the preference is parsed once and later calls return the list in
    // memory.
    isReceivedBitTypesRead = true;
    const std::string stored = CustomPrefs::GetString(GamePrefs::RECEIVED_BIT_TYPES);
    receivedBitTypes.clear();
    if (!stored.empty()) {
        try {
            receivedBitTypes = PebbleJSON::Json::Deserialize<std::vector<BitType>>(stored);
        } catch (const std::exception& e) {
            // An unreadable list (or a bat this build does not know) must not
            // stop the game: the player keeps the default bat.
            CustomDebug::LogWarning(std::string("Stored bats can't be read: ") + e.what());
            receivedBitTypes.clear();
        }
    }
    // The first read leaves at least one bat: an empty or unreadable list is replaced by the
    // default bat and saved at once.
    if (receivedBitTypes.empty()) {
        receivedBitTypes.push_back(defaultBitType);
        StoreReceivedBitTypes();
    }
    return receivedBitTypes;
}

void BitManager::SetReceivedBitTypes(std::vector<BitType> value) {
    // Without this mark a later ReceivedBitTypes() would replace the new list with the result of a
    // read from the preferences.
    isReceivedBitTypesRead = true;
    receivedBitTypes = std::move(value);
    StoreReceivedBitTypes();
}

void BitManager::StoreReceivedBitTypes() {
    CustomPrefs::SetString(GamePrefs::RECEIVED_BIT_TYPES, PebbleJSON::Json::Serialize(receivedBitTypes));
}

bool BitManager::IsBitAvailable(BitType type) {
    const auto& owned = ReceivedBitTypes();
    return std::find(owned.begin(), owned.end(), type) != owned.end();
}

bool BitManager::IsNewBitReceived() const { return CustomPrefs::GetBool(GamePrefs::IS_NEW_BIT_RECEIVED, false); }

void BitManager::SetIsNewBitReceived(bool value) { CustomPrefs::SetBool(GamePrefs::IS_NEW_BIT_RECEIVED, value); }

void BitManager::ChangeReceivedBitTypes(BitType type, bool isNeedAdd) {
    // Called for its side effect: the saved list must be in memory before the change, or the store
    // below would overwrite it with an incomplete one.
    ReceivedBitTypes();
    if (isNeedAdd) {
        // No check for duplicates is made here; the purchase and reward methods ask IsBitAvailable
        // first. Removal takes out one matching entry and does nothing when there is none.
        receivedBitTypes.push_back(type);
    } else if (auto it = std::find(receivedBitTypes.begin(), receivedBitTypes.end(), type);
               it != receivedBitTypes.end()) {
        receivedBitTypes.erase(it);
    }
    StoreReceivedBitTypes();
}

void BitManager::SendSpendEvent(const char* currencyType, int amount) {
    StatisticsManager* statistics = StatisticsManager::Instance();
    const StatisticsManager::EventParameters parameters = {
        {AnalyticsKeys::Params::CURRENCY_TYPE, std::string(currencyType)},
        {AnalyticsKeys::Params::CURRENCY_AMOUNT, std::to_string(amount)},
        {AnalyticsKeys::Params::CONTENT_TYPE, std::string(AnalyticsKeys::BIT)},
        {AnalyticsKeys::Params::MINUTES_IN_GAME, static_cast<double>(statistics->MinutesInGame())}};
    statistics->SendGameEvent(AnalyticsKeys::SPEND_INGAME_CURRENCY, &parameters, false);
}

void BitManager::BoughtBitWithCoins(BitType type, const engine::Action<>& callback) {
    BitInfo* info = GetBitInfo(type);
    StatisticsManager* statistics = StatisticsManager::Instance();
    // An unknown or owned bat, or too small a balance, ends the purchase silently and without the
    // callback. A balance equal to the price is enough.
    if (!info || IsBitAvailable(type) || statistics->Coins() < static_cast<float>(info->priceCoins)) return;
    statistics->DecreaseCoins(static_cast<float>(info->priceCoins));
    SendSpendEvent(AnalyticsKeys::COINS, info->priceCoins);
    ChangeReceivedBitTypes(type, true);
    SetIsNewBitReceived(true);
    if (callback) callback();
}

void BitManager::BoughtBitWithGems(BitType type, const engine::Action<>& callback) {
    BitInfo* info = GetBitInfo(type);
    if (!info || IsBitAvailable(type)) return;
    StatisticsManager* statistics = StatisticsManager::Instance();
    // Ownership is tested before the balance, so the popup for missing gems appears only for a bat
    // the player could still buy.
    if (statistics->Gems() < static_cast<float>(info->priceGems)) {
        GUIPopupManager::Instance()->ShowPopup(GUIPopupType::txt, nullptr, true, true, false);
        return;
    }
    statistics->DecreaseGems(static_cast<float>(info->priceGems));
    ChangeReceivedBitTypes(type, true);
    SetIsNewBitReceived(true);
    // The callback runs before the spend event here, whereas the coin purchase sends the event
    // first.
    if (callback) callback();
    SendSpendEvent(AnalyticsKeys::GEMS, info->priceGems);
}

void BitManager::AddNewBit(BitType type) {
    if (IsBitAvailable(type)) return;
    ChangeReceivedBitTypes(type, true);
    SetIsNewBitReceived(true);
}

const BitInfo::BitBoosterInfo* BitManager::FindBooster(BitBoosterType type) {
    BitInfo* info = CurrentBitInfo();
    if (!info) return nullptr;
    for (const auto& booster : info->boosterInfos) {
        // The first entry of the kind counts. The pointer leads into the bat's own vector, so it
        // must not be kept across a change of that vector.
        if (booster.type == type) return &booster;
    }
    return nullptr;
}

bool BitManager::IsBoosterAvailable(BitBoosterType type) { return FindBooster(type) != nullptr; }

float BitManager::GetBoosterMultiplier(BitBoosterType type) {
    const BitInfo::BitBoosterInfo* booster = FindBooster(type);
    // A booster of 25 percent gives 1.25. Without the booster the result is 1, so callers can
    // multiply without asking first.
    return booster ? 1.0f + booster->boosterPercent / 100.0f : 1.0f;
}

std::string BitManager::GetBoosterText(BitBoosterType type) const {
    for (const auto& info : guiBoosterInfos) {
        if (info.type == type) return info.BoosterName();
    }
    return {};
}

bool BitManager::IsBoosterPercentVisible(BitBoosterType type) const {
    for (const auto& info : guiBoosterInfos) {
        if (info.type == type) return info.isPercentShowingNeeded;
    }
    // A kind without a GUI entry shows its percentage.
    return true;
}

std::string BitManager::GUIButtonSpriteNameByType(BitType type) const {
    for (const auto& info : currentBitInfos) {
        if (info && info->type == type) return info->guiButtonIcon;
    }
    return {};
}

BitInfo* BitManager::CurrentShowingBitInfo() const {
    return showingBitTypes.empty() ? nullptr : GetBitInfo(showingBitTypes.front());
}

void BitManager::ReceiveLeagueRewardBit(BitType type) {
    if (type == BitType::None) return;
    // Done before the ownership test, so reaching a league selects its bat even when the player
    // already has it; only a new bat is stored and queued.
    SetCurrentBitType(type);
    if (IsBitAvailable(type)) return;
    ChangeReceivedBitTypes(type, true);
    SetIsNewBitReceived(true);
    showingBitTypes.push_back(type);
}

void BitManager::LeaderboardScrollView_OnLeagueReach(GUILeagueThresholdCell* reached, GUILeagueThresholdCell*) {
    const League* league = reached ? reached->CachedLeague() : nullptr;
    if (league) ReceiveLeagueRewardBit(league->bitType);
}

void BitManager::LeaderBoardScreen_OnTapButtonCicked() { TryShowInterstitialBeforePopup(); }

void BitManager::BitPopup_OnBitReceived() {
    // The popup just closed showed the front of the queue, so that entry goes before the next step
    // is chosen. With two bats queued, the first close brings up the second bat and the second
    // close moves on to the interstitial check.
    if (!showingBitTypes.empty()) showingBitTypes.erase(showingBitTypes.begin());
    TryShowInterstitialBeforePopup();
}

void BitManager::TryShowInterstitialBeforePopup() {
    if (!showingBitTypes.empty()) {
        GUIPopupManager::Instance()->ShowPopup(GUIPopupType::Bit, nullptr, false, true, false);
        return;
    }
    StatisticsManager* statistics = StatisticsManager::Instance();
    // The comparison is strict: with a delay of 3 and the last interstitial at match 10, match 13
    // goes straight to the money popup and match 14 asks for an interstitial.
    if (statistics->MatchesCount() - statistics->LastMatchWithInterstitial() >
        statistics->InGameAbTestData()->interstitialMatchDelay) {
        CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance();
        if (!ads) {
            // No advertising manager: as if the request had ended.
            Interstitial_OnFinished();
            return;
        }
        // The callback may come after this manager is gone, so it holds a Ref and checks it
        // instead of capturing this.
        engine::Ref<BitManager> self(this);
        ads->ShowInterstitial(BeforeResultPlacement, [self] {
            if (BitManager* manager = self.get()) manager->Interstitial_OnFinished();
        });
        return;
    }
    ShowMoneyFlyingPopup();
}

void BitManager::Interstitial_OnFinished() {
    engine::Ref<BitManager> self(this);
    // The popup waits MoneyPopupDelay after the interstitial ends; the Ref is checked again
    // because the manager may go during that wait.
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            if (BitManager* manager = self.get()) manager->ShowMoneyFlyingPopup();
        },
        MoneyPopupDelay, false);
}

void BitManager::ShowMoneyFlyingPopup() {
    GUIPopupManager::Instance()->ShowPopup(GUIPopupType::MoneyFlying, nullptr, false, false, false);
}

void BitManager::StatisticsManager_OnGemsChanged(float, bool isIncreased) {
    // Spending gems leaves the stored scroll price as it is; only a gain recomputes it.
    if (isIncreased && bitNotificationControllerInstance) bitNotificationControllerInstance->RefreshScrollGemsValue();
}
