#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/EnumNames.h"

enum class KXTransactionState : int { Failed = 0, Purchased = 1, RePurchased = 2, Restored = 3 };

inline std::span<const engine::EnumEntry<KXTransactionState>> EnumNames(KXTransactionState) {
    using S = KXTransactionState;
    static constexpr engine::EnumEntry<S> names[] = {
        {S::Failed, "Failed"}, {S::Purchased, "Purchased"}, {S::RePurchased, "RePurchased"}, {S::Restored, "Restored"}};
    return names;
}

// The Android store's proof of a purchase; the bridge leaves both empty.
struct KXPurchaseDataAndroid {
    std::string signature;
    std::string purchaseDataJson;
};

// A purchase the store reported as done. Nothing here checks a receipt.
struct PurchaseCallbackInfo {
    std::string productID;
    std::string rewardID;
    std::string transactionID;
    KXTransactionState transactionState = KXTransactionState::Failed;
    KXPurchaseDataAndroid dataAndroid;

    PurchaseCallbackInfo() = default;
    PurchaseCallbackInfo(std::string productID, KXTransactionState transactionState)
        : productID(std::move(productID)), transactionState(transactionState) {}
    PurchaseCallbackInfo(std::string productID, std::string rewardID, std::string transactionID,
                         KXTransactionState transactionState, KXPurchaseDataAndroid dataAndroid)
        : productID(std::move(productID)),
          rewardID(std::move(rewardID)),
          transactionID(std::move(transactionID)),
          transactionState(transactionState),
          dataAndroid(std::move(dataAndroid)) {}
};

// The native store's purchase record as it reaches the entry point.
struct KXPurchaseCallbackInfo {
    const char* productID = nullptr;
    const char* rewardID = nullptr;
    const char* transactionID = nullptr;
    std::int32_t transactionState = 0;
    std::int32_t reserved = 0;
};
