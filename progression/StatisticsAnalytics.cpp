// The analytics entry points of StatisticsManager, through which the whole
// game reaches the engine's analytics service.
#include <cstdint>

#include "monetization/PurchaseCallbackInfo.h"
#include "platform/core/Debug.h"
#include "progression/AnalyticsKeys.h"
#include "progression/ShopItemSubscription.h"
#include "progression/StatisticsManager.h"

namespace {

// The explicit widening picks the integer form of the analytics value, so counts do not end up as
// doubles.
engine::AnalyticsValue IntValue(int value) { return static_cast<std::int64_t>(value); }
engine::AnalyticsValue FloatValue(float value) { return static_cast<double>(value); }

// Takes the count from before the current purchase: 0 gives the first-purchase event and 2 the
// third. From 3 on it returns null, meaning no event is due.
const char* PurchaseEventName(int countedBefore) {
    switch (countedBefore) {
        case 0:
            return AnalyticsKeys::PURCHASE_FIRST;
        case 1:
            return AnalyticsKeys::PURCHASE_SECOND;
        case 2:
            return AnalyticsKeys::PURCHASE_THIRD;
        default:
            return nullptr;
    }
}

}  // namespace

// False in debug builds. SendPurchaseEvents also returns on it, so a debug build leaves the
// purchase count and the spent sum untouched.
bool StatisticsManager::IsEventsSendAvailable() const { return !engine::Debug::isDebugBuild(); }

// Sends only if the type includes the Engine flag; for other types the call does nothing.
void StatisticsManager::SendSimpleEvent(std::string_view eventName, AnalyticsType analyticsType) {
    if (eventName.empty()) return;
    if (HasFlag(analyticsType, AnalyticsType::Engine) && IsEventsSendAvailable()) {
        engine::Analytics::CustomEvent(eventName);
    }
}

void StatisticsManager::SendGameEvent(std::string_view eventName, const EventParameters* dictionary,
                                      bool isNeedDefaultDictionary) {
    if (eventName.empty() || !IsEventsSendAvailable()) return;
    // Declared outside the branch because dictionary may point at it until the send below is
    // finished.
    EventParameters defaults;
    // The defaults take the place of the caller's dictionary and are not merged with it. Callers
    // with parameters of their own pass false, as SendEnterBankEvent does.
    if (isNeedDefaultDictionary) {
        defaults = {{AnalyticsKeys::Params::MATCHES_COUNT, IntValue(MatchesCount())},
                    {AnalyticsKeys::Params::MINUTES_IN_GAME, FloatValue(MinutesInGame())}};
        dictionary = &defaults;
    }
    SendEngineEvent(eventName, dictionary);
}

// A null dictionary sends the bare event name; a non-null one is sent even if it holds no entries.
void StatisticsManager::SendEngineEvent(std::string_view eventName, const EventParameters* dictionary) {
    if (eventName.empty() || !IsEventsSendAvailable()) return;
    if (dictionary) {
        engine::Analytics::CustomEvent(eventName, *dictionary);
    } else {
        engine::Analytics::CustomEvent(eventName);
    }
}

void StatisticsManager::SendEnterBankEvent(std::string_view placement) {
    const EventParameters parameters = {{AnalyticsKeys::Params::PLACEMENT, std::string(placement)},
                                        {AnalyticsKeys::Params::MATCH_NUMBER, IntValue(MatchesCount())},
                                        {AnalyticsKeys::Params::MINUTES_IN_GAME, FloatValue(MinutesInGame())},
                                        {AnalyticsKeys::Params::SESSION_NUMBER, IntValue(SessionsCount())}};
    SendGameEvent(AnalyticsKeys::BANK_ENTER, &parameters, false);
}

void StatisticsManager::SendPurchaseEvents(const ShopItem* currentShopItem, const PurchaseCallbackInfo& purchaseInfo) {
    if (!currentShopItem || !IsEventsSendAvailable()) return;
    // Null for an ordinary shop item, which therefore counts only in the Purchased state.
    const auto* subscription = dynamic_cast<const ShopItemSubscription*>(currentShopItem);
    const bool isWeekly = subscription && subscription->subscriptionType == SubscriptionItemType::Week;
    // Weekly subscriptions never count. Other subscriptions count when purchased and again when
    // repurchased, while a repurchased ordinary item does not.
    const bool counts = (purchaseInfo.transactionState == KXTransactionState::Purchased && !isWeekly) ||
                        (purchaseInfo.transactionState == KXTransactionState::RePurchased && subscription && !isWeekly);
    if (!counts) return;

    // Read before the increment because the event is chosen by the old count. With 2 stored, 3 is
    // written and the third-purchase event goes out; next time 3 is read and no event is sent.
    const int countedBefore = PurchasesCountWithoutWeekSubscription();
    SetPurchasesCountWithoutWeekSubscription(countedBefore + 1);
    if (const char* eventName = PurchaseEventName(countedBefore)) {
        const EventParameters parameters = {{AnalyticsKeys::Params::PRODUCT_ID, currentShopItem->ProductID()},
                                            {AnalyticsKeys::Params::MINUTES_IN_GAME, FloatValue(MinutesInGame())}};
        SendGameEvent(eventName, &parameters, false);
    }
    // Outside the event branch, so the price is added for every counted purchase, including the
    // fourth and later.
    SetSpendBucksWithoutWeekSubscription(SpendBucksWithoutWeekSubscription() + currentShopItem->USDPrice());
}
