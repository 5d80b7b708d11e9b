/*
 * Plays the store for purchases, product requests and restores by answering through callbacks the
 * game registered earlier. A request copies the callback and the scripted outcome out of the
 * shared Store under its mutex, releases the lock, and hands the answer to KXToolset::AnswerLater,
 * so the Java call returns before its answer arrives. The Script functions must therefore run
 * before the request they should affect. The remaining store methods return fixed values, and the
 * static reset clears both callbacks and scripts.
 */
#include "platform/android/KXStoreStandIn.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/android/JavaCallLog.h"
#include "platform/android/JavaRegistry.h"
#include "platform/android/KXToolset.h"
#include "platform/core/StaticState.h"
#include "platform/device/DeviceLog.h"

namespace engine::android {
namespace {

using T = JavaType;

// All members are guarded by the mutex. The callbacks are shared references, so an answer already
// posted keeps its callback alive after a reset or a new registration.
struct Store {
    std::mutex mutex;
    JavaObjectRef onProduct;
    JavaObjectRef onPurchaseSuccess;
    JavaObjectRef onPurchaseFailed;
    JavaObjectRef onRestore;
    std::map<std::string, KXStoreStandIn::PurchaseAnswer, std::less<>> purchases;
    std::set<std::string, std::less<>> unknownProducts;
    // In the order scripted: restores answer in that order.
    std::vector<std::string> ownedProducts;
};

Store& store() {
    // Built on first use, which keeps it independent of the order in which static objects are
    // initialised.
    static Store s;
    return s;
}

StaticReset reset_{"engine::android::KXStoreStandIn", [] {
                       Store& s = store();
                       std::lock_guard lock(s.mutex);
                       s.onProduct.reset();
                       s.onPurchaseSuccess.reset();
                       s.onPurchaseFailed.reset();
                       s.onRestore.reset();
                       s.purchases.clear();
                       s.unknownProducts.clear();
                       s.ownedProducts.clear();
                   }};

// Returns null when the argument is Java null or not an object. The index must be below the
// argument count, as it is not checked.
JavaObjectRef ObjectAt(const JavaArgs& a, std::size_t i) {
    const auto* o = std::get_if<JavaObjectRef>(&a[i]);
    return o ? *o : nullptr;
}

// Turns a null argument into an empty text, for lookups and log lines. The index is not checked
// here either.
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
        // A product that was never scripted is not found and takes the same branch as one scripted
        // to Cancel.
        auto it = s.purchases.find(product);
        if (it != s.purchases.end() && it->second == KXStoreStandIn::PurchaseAnswer::Purchase) {
            callback = s.onPurchaseSuccess;
            // The original arguments are passed back rather than the text from TextAt, so a null
            // reward id stays null in the answer.
            answer = {a[0], a[1], std::int32_t{KXStoreStandIn::kPurchased}, std::int32_t{0}};
        } else {
            callback = s.onPurchaseFailed;
            answer = {a[0], a[1]};
        }
    }
    // The length tells the outcomes apart: success carries product, reward, state and 0, failure
    // only the first two. Adding a value to either answer means changing this test. It must also
    // come before the answer is moved away below.
    const bool sold = answer.size() == 4;
    DeviceLog::Record("KXStoreManager", "purchase of \"" + product + "\": " + (sold ? "purchased" : "cancelled"));
    KXToolset::AnswerLater(std::move(callback), std::move(answer));
    return {};
}

JavaValue RequestProducts(const JavaArgs& a) {
    Store& s = store();
    const auto* ids = std::get_if<JavaStringArray>(&a[0]);
    // A null list asks for nothing, so no callback is made.
    if (!ids) return {};
    std::vector<JavaArgs> answers;
    JavaObjectRef callback;
    {
        std::lock_guard lock(s.mutex);
        callback = s.onProduct;
        // The answers are collected in request order and a repeated id is answered again. With "b"
        // scripted as unknown, the request a, b, a gives (a, true), (b, false), (a, true).
        for (const std::string& id : *ids) answers.push_back({id, !s.unknownProducts.contains(id)});
    }
    // The callback is copied for each answer because all of them share it.
    for (JavaArgs& answer : answers) KXToolset::AnswerLater(callback, std::move(answer));
    return {};
}

JavaValue Restore(const JavaArgs&) {
    Store& s = store();
    std::vector<std::string> owned;
    JavaObjectRef onSuccess;
    JavaObjectRef onRestore;
    {
        std::lock_guard lock(s.mutex);
        // Working on a copy lets the log and the posts run without the lock, and later scripting
        // does not change this restore.
        owned = s.ownedProducts;
        onSuccess = s.onPurchaseSuccess;
        onRestore = s.onRestore;
    }
    DeviceLog::Record("KXStoreManager", "restore: " + std::to_string(owned.size()) + " owned");
    for (const std::string& id : owned)
        KXToolset::AnswerLater(onSuccess,
                               {id, std::string(), std::int32_t{KXStoreStandIn::kRestored}, std::int32_t{0}});
    // Posted last, after every product. It is sent even when nothing is owned, with false.
    KXToolset::AnswerLater(std::move(onRestore), {!owned.empty()});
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
                                       // All four callbacks are replaced under one lock, so a
                                       // request sees either the old set or the new one. A null
                                       // argument clears its callback, and answers for it are then
                                       // dropped.
                                       std::lock_guard lock(s.mutex);
                                       s.onProduct = ObjectAt(a, 0);
                                       s.onPurchaseSuccess = ObjectAt(a, 1);
                                       s.onPurchaseFailed = ObjectAt(a, 2);
                                       s.onRestore = ObjectAt(a, 3);
                                       return JavaValue{};
                                   });
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::RequestProducts, {T::StringArray}, RequestProducts);
    // These setters share one shape and one handler; what they receive has no effect on later
    // answers.
    for (const char* m : {KXStoreStandIn::SetConsumableProducts, KXStoreStandIn::SetSubscriptions}) {
        JavaCallLog::AddRecordedStatic(c, m, {T::StringArray}, nothing);
    }
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::SetDeveloperPayload, {T::String}, nothing);
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::PurchaseProduct, {T::String, T::String}, Purchase);
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::RestorePurchases, {}, Restore);
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::IsAvailableProduct, {T::String}, yes);
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::CanMakePurchase, {}, yes);
    JavaCallLog::AddRecordedStatic(c, KXStoreStandIn::IsPurchaseHistorySupported, {}, yes);
    // Each text query takes a product id and ignores it, so unknown products get the same empty
    // text.
    for (const char* m : {KXStoreStandIn::LocalizedPriceProduct, KXStoreStandIn::PriceCurrencyCodeProduct,
                          KXStoreStandIn::LocalizedTitleProduct, KXStoreStandIn::LocalizedDescriptionProduct,
                          KXStoreStandIn::RealPriceProduct}) {
        JavaCallLog::AddRecordedStatic(c, m, {T::String}, emptyText);
    }
    return c;
}

// Evaluated for its side effect: the store class is registered during static initialisation.
[[maybe_unused]] const bool registered_ = [] {
    JavaRegistry::AddBuiltIn(StoreClass());
    return true;
}();

}  // namespace

void KXStoreStandIn::ScriptPurchase(std::string productId, PurchaseAnswer answer) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Scripting a product again replaces its earlier answer, and the answer holds for repeated
    // purchases.
    s.purchases[std::move(productId)] = answer;
}

void KXStoreStandIn::ScriptUnknownProduct(std::string productId) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.unknownProducts.insert(std::move(productId));
}

void KXStoreStandIn::ScriptOwned(std::string productId) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Duplicates are kept: a product scripted twice is restored twice.
    s.ownedProducts.push_back(std::move(productId));
}

}  // namespace engine::android
