#include "platform/android/KXStoreStandIn.h"

#include <map>
#include <mutex>

#include "platform/android/JavaCallLog.h"
#include "platform/android/JavaRegistry.h"
#include "platform/android/KXToolset.h"
#include "platform/core/StaticState.h"
#include "platform/device/DeviceLog.h"

namespace engine::android {
namespace {

using T = JavaType;

struct Store {
    std::mutex mutex;
    // Product and restore answers come only from tests, through the
    // recorded call, so only the purchase callbacks are kept here.
    JavaObjectRef onPurchaseSuccess;
    JavaObjectRef onPurchaseFailed;
    std::map<std::string, KXStoreStandIn::PurchaseAnswer, std::less<>> purchases;
};

Store& store() {
    static Store s;
    return s;
}

StaticReset reset_{"engine::android::KXStoreStandIn", [] {
                       Store& s = store();
                       std::lock_guard lock(s.mutex);
                       s.onPurchaseSuccess.reset();
                       s.onPurchaseFailed.reset();
                       s.purchases.clear();
                   }};

JavaObjectRef ObjectAt(const JavaArgs& a, std::size_t i) {
    const auto* o = std::get_if<JavaObjectRef>(&a[i]);
    return o ? *o : nullptr;
}

std::string TextAt(const JavaArgs& a, std::size_t i) {
    const auto* s = std::get_if<std::string>(&a[i]);
    return s ? *s : std::string();
}

JavaValue Purchase(const JavaArgs& a) {
    Store& s = store();
    const std::string product = TextAt(a, 0);
    JavaObjectRef callback;
    JavaArgs answer;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.purchases.find(product);
        if (it != s.purchases.end() && it->second == KXStoreStandIn::PurchaseAnswer::Purchase) {
            callback = s.onPurchaseSuccess;
            answer = {a[0], a[1], std::int32_t{KXStoreStandIn::kPurchased}, std::int32_t{0}};
        } else {
            callback = s.onPurchaseFailed;
            answer = {a[0], a[1]};
        }
    }
    const bool sold = answer.size() == 4;
    DeviceLog::Record("KXStoreManager", "purchase of \"" + product + "\": " + (sold ? "purchased" : "cancelled"));
    KXToolset::AnswerLater(std::move(callback), std::move(answer));
    return {};
}

JavaClassDefinition StoreClass() {
    JavaClassDefinition c(KXToolset::StoreClass);
    auto nothing = [](const JavaArgs&) { return JavaValue{}; };
    auto yes = [](const JavaArgs&) { return JavaValue{true}; };
    auto emptyText = [](const JavaArgs&) { return JavaValue{std::string()}; };
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::RegisterCallbacks, {T::Object, T::Object, T::Object, T::Object},
                                   [](const JavaArgs& a) {
                                       Store& s = store();
                                       std::lock_guard lock(s.mutex);
                                       s.onPurchaseSuccess = ObjectAt(a, 1);
                                       s.onPurchaseFailed = ObjectAt(a, 2);
                                       return JavaValue{};
                                   });
    for (const char* m :
         {KXStoreStandIn::RequestProducts, KXStoreStandIn::SetConsumableProducts, KXStoreStandIn::SetSubscriptions}) {
        JavaCallLog::AddRecordedStatic(c, m, {T::StringArray}, nothing);
    }
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::SetDeveloperPayload, {T::String}, nothing);
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::PurchaseProduct, {T::String, T::String}, Purchase);
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::RestorePurchases, {}, nothing);
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::IsAvailableProduct, {T::String}, yes);
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::CanMakePurchase, {}, yes);
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::IsPurchaseHistorySupported, {}, yes);
    for (const char* m : {KXStoreStandIn::LocalizedPriceProduct, KXStoreStandIn::PriceCurrencyCodeProduct,
                          KXStoreStandIn::LocalizedTitleProduct, KXStoreStandIn::LocalizedDescriptionProduct,
                          KXStoreStandIn::RealPriceProduct}) {
        JavaCallLog::AddRecordedStatic(c, m, {T::String}, emptyText);
    }
    return c;
}

[[maybe_unused]] const bool registered_ = [] {
    JavaRegistry::AddBuiltIn(StoreClass());
    return true;
}();

}  // namespace

void KXStoreStandIn::ScriptPurchase(std::string productId, PurchaseAnswer answer) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.purchases[std::move(productId)] = answer;
}

}  // namespace engine::android
