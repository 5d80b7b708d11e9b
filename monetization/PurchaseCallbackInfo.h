#pragma once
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

// The store bridge's purchase record. Only the fields read so far.
struct PurchaseCallbackInfo {
    std::string productID;
    KXTransactionState transactionState = KXTransactionState::Failed;
};
