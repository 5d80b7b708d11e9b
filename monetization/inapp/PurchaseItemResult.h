/*
 * Carries the outcome of purchases and restores from the store manager to its callers. An
 * operation struct holds the caller's callback while the store works, and a result object is built
 * when the answer arrives and passed to that callback. A restore operation also gathers the items
 * reported along the way, which are then copied into its result.
 */
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "monetization/PurchaseCallbackInfo.h"
#include "monetization/inapp/StoreItem.h"
#include "platform/core/Delegate.h"
#include "platform/core/EnumNames.h"

namespace Modules::General::InAppPurchase {

// InvalidState is 3 here but 2 for restores, so the two enums must not be converted into each
// other by number.
enum class PurchaseItemResultCode : int { Ok = 0, Failed = 1, InvalidState = 3 };
enum class RestorePurchasesResultCode : int { Ok = 0, Failed = 1, InvalidState = 2 };

inline std::span<const engine::EnumEntry<PurchaseItemResultCode>> EnumNames(PurchaseItemResultCode) {
    using C = PurchaseItemResultCode;
    static constexpr engine::EnumEntry<C> names[] = {
        {C::Ok, "Ok"}, {C::Failed, "Failed"}, {C::InvalidState, "InvalidState"}};
    return names;
}
inline std::span<const engine::EnumEntry<RestorePurchasesResultCode>> EnumNames(RestorePurchasesResultCode) {
    using C = RestorePurchasesResultCode;
    static constexpr engine::EnumEntry<C> names[] = {
        {C::Ok, "Ok"}, {C::Failed, "Failed"}, {C::InvalidState, "InvalidState"}};
    return names;
}

class PurchaseItemResult {
public:
    // For outcomes without transaction data. TransactionState keeps its default of Failed whatever
    // the code says, and the identifier stays empty.
    PurchaseItemResult(StoreItemPtr item, PurchaseItemResultCode code, std::optional<std::string> message)
        : ResultCode(code), Message(std::move(message)), storeItem(std::move(item)) {}
    // Failed when the store reported the transaction as failed, else Ok.
    PurchaseItemResult(StoreItemPtr item, const PurchaseCallbackInfo& info)
        : ResultCode(info.transactionState == KXTransactionState::Failed ? PurchaseItemResultCode::Failed
                                                                         : PurchaseItemResultCode::Ok),
          storeItem(std::move(item)),
          TransactionIdentifier(info.transactionID),
          TransactionState(info.transactionState),
          AndroidData(info.dataAndroid) {}

    bool IsSucceed() const { return ResultCode == PurchaseItemResultCode::Ok; }

    PurchaseItemResultCode ResultCode = PurchaseItemResultCode::Ok;
    std::optional<std::string> Message;
    StoreItemPtr storeItem;
    std::string TransactionIdentifier;
    // Starting at Failed means a result made without store data never passes for a purchased
    // transaction.
    KXTransactionState TransactionState = KXTransactionState::Failed;
    KXPurchaseDataAndroid AndroidData;
};

using PurchaseItemCallback = engine::Action<const PurchaseItemResult&>;

// A purchase waiting for its answer. The item is kept so that the answer's product id can be
// compared with it.
struct PurchaseItemOperation {
    PurchaseItemCallback callback;
    StoreItemPtr storeItem;
    // An empty callback is allowed, since a caller may rely on the events instead.
    void InvokeCallback(const PurchaseItemResult& result) const {
        if (callback) callback(result);
    }
};

// The result of a whole restore, as opposed to that of one restored item, which is reported as a
// PurchaseItemResult.
class RestorePurchasesResult {
public:
    RestorePurchasesResult(RestorePurchasesResultCode code, std::optional<std::string> message)
        : ResultCode(code), Message(std::move(message)) {}
    bool IsSucceed() const { return ResultCode == RestorePurchasesResultCode::Ok; }

    RestorePurchasesResultCode ResultCode = RestorePurchasesResultCode::Ok;
    std::optional<std::string> Message;
    // Each item once, in the order restored.
    std::vector<StoreItemPtr> StoreItems;
};

using RestorePurchasesCallback = engine::Action<const RestorePurchasesResult&>;

// A restore in progress; its list grows with each successful answer until the store reports the
// end.
struct RestorePurchasesOperation {
    RestorePurchasesCallback callback;
    std::vector<StoreItemPtr> StoreItems;
    // Compares pointers, not ids, so two separate objects for one product would both be kept.
    // Adding A, B, A leaves A, B.
    void Add(const StoreItemPtr& item) {
        for (const auto& i : StoreItems) {
            if (i == item) return;
        }
        StoreItems.push_back(item);
    }
    void InvokeCallback(const RestorePurchasesResult& result) const {
        if (callback) callback(result);
    }
};

}  // namespace Modules::General::InAppPurchase
