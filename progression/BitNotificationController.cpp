/*
 * Decides whether a newly affordable bat deserves a notification, separately for coins and gems. A
 * search over BitManager's catalogue finds the dearest bat within the balance that costs more than
 * the last price notified, and SaveLastNotificationInfo then records that price so the same bat
 * does not notify again. The prices are cached in members and kept in CustomPrefs. The gems price
 * for the scroll items is held apart and can be refreshed or cleared by itself.
 */
#include "progression/BitNotificationController.h"

#include "framework/CustomPrefs.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/BitManager.h"
#include "progression/StatisticsManager.h"

ENGINE_REGISTER_COMPONENT(BitNotificationController);

namespace {
constexpr const char* LastCoinsPriceKey = "last_coins_price_for_notification";
constexpr const char* LastGemsPriceKey = "last_gems_price_for_notification";
constexpr const char* GemsPriceForScrollItemsKey = "gems_price_for_scroll_items_notification";

int Cached(int& cache, const char* key) {
    // In the cache -1 means not read yet; a missing preference counts as 0.
    if (cache == -1) cache = CustomPrefs::GetInt(key, 0);
    return cache;
}

int FindMaxPrice(int last, float balance, BitUnlockType unlockType, int BitInfo::*price) {
    int best = last;
    // The fraction is dropped, so a balance of 299.9 does not reach a price of 300.
    const int affordable = static_cast<int>(balance);
    BitManager* bits = BitManager::Instance();
    for (const auto& info : bits->CurrentBitInfos()) {
        if (!info || info->unlockType != unlockType) continue;
        const int p = (*info).*price;
        if (p >= best && p <= affordable) best = p;
    }
    // Returns -1 when nothing dearer is affordable. With a last price of 100, a balance of 450 and
    // bats at 100, 300 and 500, the result is 300; once 300 is the last price, it is -1.
    return best == last ? -1 : best;
}
}  // namespace

int BitNotificationController::LastCoinsPriceForNotification() { return Cached(lastCoinsPrice, LastCoinsPriceKey); }

void BitNotificationController::SetLastCoinsPriceForNotification(int value) {
    // The stored price only grows, which also discards the -1 of a search without a result.
    if (value <= LastCoinsPriceForNotification()) return;
    lastCoinsPrice = value;
    CustomPrefs::SetInt(LastCoinsPriceKey, value);
}

int BitNotificationController::LastGemsPriceForNotification() { return Cached(lastGemsPrice, LastGemsPriceKey); }

void BitNotificationController::SetLastGemsPriceForNotification(int value) {
    if (value <= LastGemsPriceForNotification()) return;
    lastGemsPrice = value;
    CustomPrefs::SetInt(LastGemsPriceKey, value);
}

int BitNotificationController::GemsPriceForBitsScrollItemsNotification() {
    return Cached(gemsPriceForScrollItems, GemsPriceForScrollItemsKey);
}

void BitNotificationController::SetGemsPriceForBitsScrollItemsNotification(int value) {
    // Unlike the two setters above, this one accepts lower values, so the price can return to 0 or
    // become -1.
    gemsPriceForScrollItems = value;
    CustomPrefs::SetInt(GemsPriceForScrollItemsKey, value);
}

int BitNotificationController::FindMaxCoinsPriceWithoutNotification() {
    return FindMaxPrice(LastCoinsPriceForNotification(), StatisticsManager::Instance()->Coins(), BitUnlockType::Coins,
                        &BitInfo::priceCoins);
}

int BitNotificationController::FindMaxGemsPriceWithoutNotification() {
    return FindMaxPrice(LastGemsPriceForNotification(), StatisticsManager::Instance()->Gems(), BitUnlockType::Gems,
                        &BitInfo::priceGems);
}

bool BitNotificationController::IsNeedShowBitNotification() {
    return FindMaxCoinsPriceWithoutNotification() != -1 || FindMaxGemsPriceWithoutNotification() != -1;
}

void BitNotificationController::SaveLastNotificationInfo() {
    // Coins and gems are saved independently; a currency with nothing new keeps its old price.
    SetLastCoinsPriceForNotification(FindMaxCoinsPriceWithoutNotification());
    SetLastGemsPriceForNotification(FindMaxGemsPriceWithoutNotification());
}

void BitNotificationController::ClearLastScrollItemsNotification() { SetGemsPriceForBitsScrollItemsNotification(0); }

void BitNotificationController::RefreshScrollGemsValue() {
    SetGemsPriceForBitsScrollItemsNotification(FindMaxGemsPriceWithoutNotification());
}
