// The balances of StatisticsManager: coins and gems with their spent totals.
#include <string>

#include "flight/AudioManager.h"
#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "platform/format/Format.h"
#include "progression/GamePrefs.h"
#include "progression/StatisticsManager.h"
#include "progression/UserPropertyKeys.h"

namespace {

constexpr const char* CoinsAddSound = "coins_add";

// The cast drops the fraction, so 12.9 reads "12" and a balance of 0.5 reads "0".
std::string TruncatedText(float value) { return engine::ToString(static_cast<std::int64_t>(value)); }

}  // namespace

float StatisticsManager::Coins() const { return CustomPrefs::GetFloat(GamePrefs::COINS_COUNT, 0.0f); }

// Every coin change made here goes through this setter, which keeps the spent total in step. Going
// from 500 to 380 adds 120 to the spent total and raises the event with (380, false); going up
// leaves the spent total alone. Setting the current value again stores nothing and raises nothing.
void StatisticsManager::SetCoins(float value) {
    const float old = Coins();
    if (value == old) return;
    if (value <= old) SetSpendCoins(SpendCoins() + (old - value));
    CustomPrefs::SetFloat(GamePrefs::COINS_COUNT, value);
    // Raised after the store, so a listener that calls Coins() reads the new balance.
    OnCoinsChanged().Invoke(value, old < value);
}

float StatisticsManager::Gems() const { return CustomPrefs::GetFloat(GamePrefs::GEMS_COUNT, 0.0f); }

// Works as SetCoins does, with the gem keys and the gem event: a drop from 50 to 20 adds 30 to the
// spent gems.
void StatisticsManager::SetGems(float value) {
    const float old = Gems();
    if (value == old) return;
    if (value <= old) SetSpendGems(SpendGems() + (old - value));
    CustomPrefs::SetFloat(GamePrefs::GEMS_COUNT, value);
    OnGemsChanged().Invoke(value, old < value);
}

// Zero is ignored without a sound or a warning. The sound belongs to this method, so raising the
// balance through SetCoins directly is silent.
void StatisticsManager::AddCoins(float addedCoins) {
    if (addedCoins > 0.0f) {
        SetCoins(Coins() + addedCoins);
        AudioManager::Instance()->PlayAudioWithKey(CoinsAddSound);
    } else if (addedCoins < 0.0f) {
        CustomDebug::LogWarning("Added coins must have positive value!");
    }
}

// Unlike AddCoins, it plays no sound.
void StatisticsManager::AddGems(float addedGems) {
    if (addedGems > 0.0f) {
        SetGems(Gems() + addedGems);
    } else if (addedGems < 0.0f) {
        CustomDebug::LogWarning("Added gems must have positive value!");
    }
}

// Takes the amount as a positive number: 30 from a balance of 100 calls SetCoins(70), which also
// books the 30 as spent.
void StatisticsManager::DecreaseCoins(float decreasedCoins) {
    if (decreasedCoins > 0.0f) {
        SetCoins(Coins() - decreasedCoins);
    } else if (decreasedCoins < 0.0f) {
        CustomDebug::LogWarning("Decreased coins must have positive value!");
    }
}

// Spent gems are booked inside SetGems, so callers must not add the amount to SpendGems
// themselves.
void StatisticsManager::DecreaseGems(float decreasedGems) {
    if (decreasedGems > 0.0f) {
        SetGems(Gems() - decreasedGems);
    } else if (decreasedGems < 0.0f) {
        CustomDebug::LogWarning("Decreased gems must have positive value!");
    }
}

std::string StatisticsManager::CoinsString() const { return TruncatedText(Coins()); }
std::string StatisticsManager::GemsString() const { return TruncatedText(Gems()); }

float StatisticsManager::SpendCoins() const { return CustomPrefs::GetFloat(GamePrefs::TOTAL_SPEND_COINS, 0.0f); }
// Takes the new total, not an increment; SetCoins reads the old total and adds the difference
// first.
void StatisticsManager::SetSpendCoins(float value) {
    CustomPrefs::SetFloat(GamePrefs::TOTAL_SPEND_COINS, value);
    SetUserProperty(UserPropertyKeys::TOTAL_SPEND_COINS, engine::ToString(value));
}

float StatisticsManager::SpendGems() const { return CustomPrefs::GetFloat(GamePrefs::TOTAL_SPEND_GEMS, 0.0f); }
// Replaces the whole total, as SetSpendCoins does, and passes the same figure on as a user
// property.
void StatisticsManager::SetSpendGems(float value) {
    CustomPrefs::SetFloat(GamePrefs::TOTAL_SPEND_GEMS, value);
    SetUserProperty(UserPropertyKeys::TOTAL_SPEND_GEMS, engine::ToString(value));
}

float StatisticsManager::SpendBucks() const { return CustomPrefs::GetFloat(GamePrefs::SPEND_BUCKS, 0.0f); }
void StatisticsManager::SetSpendBucks(float value) {
    CustomPrefs::SetFloat(GamePrefs::SPEND_BUCKS, value);
    SetUserProperty(UserPropertyKeys::TOTAL_SPEND_BUCKS, engine::ToString(value));
}

float StatisticsManager::SpendBucksWithoutWeekSubscription() const {
    return CustomPrefs::GetFloat(GamePrefs::TOTAL_SPEND_BUCKS, 0.0f);
}
void StatisticsManager::SetSpendBucksWithoutWeekSubscription(float value) {
    CustomPrefs::SetFloat(GamePrefs::TOTAL_SPEND_BUCKS, value);
    SetUserProperty(UserPropertyKeys::TOTAL_SPEND_BUCKS, engine::ToString(value));
}

void StatisticsManager::SetUserProperty(std::string_view, std::string_view) {}
