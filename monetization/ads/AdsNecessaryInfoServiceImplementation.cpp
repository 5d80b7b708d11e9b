/*
 * Supplies privacy state, player level and purchase news to the advertising code and passes
 * changes on through its own events. Each manager is fetched on first use, and the call that first
 * gets it also subscribes to its changes. Handlers given to longer-lived objects hold a weak link
 * to the shared self cell, which the destructor empties, so they do nothing once this object is
 * gone.
 */
#include "monetization/ads/AdsNecessaryInfoServiceImplementation.h"

#include "framework/Services.h"
#include "framework/abstraction/PrivacyEvents.h"
#include "host/Ioc/EventDispatcher.h"
#include "monetization/inapp/StoreManager.h"

namespace Modules::Advertising {

using General::InAppPurchase::PurchaseItemResult;
using General::InAppPurchase::RestorePurchasesResult;
using PrivacyDeleted = General::Abstraction::Privacy::PrivacyPersonalDataDeletingDetected;

AdsNecessaryInfoServiceImplementation::~AdsNecessaryInfoServiceImplementation() {
    *self = nullptr;
    if (privacySubscription) Trellis::Ioc::EventDispatcher::Unsubscribe(privacySubscription);
    // Set only if StatisticsManager() found a manager and subscribed, so nothing is fetched here
    // just to be let go. The object and method pair must match the one given to Add.
    if (statisticsManager) {
        statisticsManager->OnCurrentLevelChanged().Remove(
            {this, &AdsNecessaryInfoServiceImplementation::StatisticsManager_OnCurrentLevelChanged});
    }
}

General::Abstraction::IPrivacyManager* AdsNecessaryInfoServiceImplementation::PrivacyManager() const {
    // A null result isn't remembered: the next call asks again, so a manager registered later is
    // still picked up, and the subscription is made once.
    if (!privacyManager) {
        privacyManager = General::Services::PrivacyManager();
        if (privacyManager) {
            std::weak_ptr<AdsNecessaryInfoServiceImplementation*> weak = self;
            privacySubscription =
                Trellis::Ioc::EventDispatcher::Subscribe<PrivacyDeleted>([weak](std::shared_ptr<PrivacyDeleted>) {
                    // Two checks: lock fails when the cell is gone, and a null inside it means the
                    // destructor has begun.
                    if (auto owner = weak.lock(); owner && *owner) (*owner)->onPersonalDataDeletingDetect();
                });
        }
    }
    return privacyManager.get();
}

General::Abstraction::IStatisticsManager* AdsNecessaryInfoServiceImplementation::StatisticsManager() const {
    if (!statisticsManager) {
        statisticsManager = General::Services::StatisticsManager();
        if (statisticsManager) {
            // The getter is const but the handler is a non-const method, so the callback needs a
            // mutable pointer.
            auto* mutableThis = const_cast<AdsNecessaryInfoServiceImplementation*>(this);
            statisticsManager->OnCurrentLevelChanged().Add(
                {mutableThis, &AdsNecessaryInfoServiceImplementation::StatisticsManager_OnCurrentLevelChanged});
        }
    }
    return statisticsManager.get();
}

General::InAppPurchase::StoreManager* AdsNecessaryInfoServiceImplementation::StoreManager() const {
    if (!storeManager) {
        storeManager = &General::InAppPurchase::StoreManager::Instance();
        std::weak_ptr<AdsNecessaryInfoServiceImplementation*> weak = self;
        auto raise = [weak] {
            if (auto owner = weak.lock(); owner && *owner) (*owner)->onPurchasesListUpdate();
        };
        // Both handlers ignore the result they receive, so failed restores and purchases raise the
        // update too. They stay attached to the store manager after this object ends, relying on
        // the weak link.
        storeManager->RestorePurchasesComplete += [raise](const RestorePurchasesResult&) { raise(); };
        storeManager->PurchaseComplete += [raise](const PurchaseItemResult&) { raise(); };
    }
    return storeManager;
}

bool AdsNecessaryInfoServiceImplementation::IsPersonalDataDeleted() const {
    General::Abstraction::IPrivacyManager* privacy = PrivacyManager();
    // Without a privacy manager the data counts as not deleted.
    return privacy ? privacy->WasPersonalDataDeleted() : false;
}

int AdsNecessaryInfoServiceImplementation::CurrentPlayerLevel() const {
    General::Abstraction::IStatisticsManager* statistics = StatisticsManager();
    // -1 stands for an unknown level, so a comparison with a minimum of 0 or more fails until
    // statistics are there.
    return statistics ? statistics->CurrentLevelNumber() : -1;
}

void AdsNecessaryInfoServiceImplementation::StatisticsManager_OnCurrentLevelChanged(int) {
    // Reads the level again instead of using the event's argument, so listeners get the same
    // number CurrentPlayerLevel returns.
    onPlayerLevelUpdate(CurrentPlayerLevel());
}

}  // namespace Modules::Advertising
