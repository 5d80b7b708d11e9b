/*
 * Runs two sample store screens over one shared base. Awake hooks the screen to the process-wide
 * StoreManager and hands it the variant's catalogue; button presses then go through the Bindings
 * table to handlers that start a data request, a purchase or a restore. Results come back through
 * callbacks, are logged and lead to a rewrite of the label from the manager's item list. Product
 * data waits for the next frame to refresh, while purchase and restore results refresh at once.
 * The variants differ in where the items come from and in how a purchase finds its item.
 */
#include "monetization/inapp/demo/DemoController.h"

#include "monetization/inapp/StoreManager.h"
#include "platform/core/Debug.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Exceptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/ui/EventSystem.h"

namespace Modules::General::InAppPurchase::Demo {

namespace {

// Registered under the full name, since both variants call their class DemoController. The
// reference exists so that the registration runs during static initialization; nothing reads it.
[[maybe_unused]] const engine::ComponentType& variant1 = engine::RegisterComponentType<Variant1::DemoController>(
    "Modules.General.InAppPurchase.Demo.Variant1.DemoController");
[[maybe_unused]] const engine::ComponentType& variant2 = engine::RegisterComponentType<Variant2::DemoController>(
    "Modules.General.InAppPurchase.Demo.Variant2.DemoController");

// Shared by the purchase and restore logs. The label builds its own text because it also shows the
// item type.
std::string ItemText(const StoreItem& item) {
    return "Identifier = " + item.Identifier() + "; " + "ProductId = " + item.ProductId() + "; " +
           "Price = " + item.LocalizedPrice() + ";";
}

// The sample catalogue in table order.
std::vector<StoreItemPtr> SampleCatalogue() {
    using Ids = Variant1::StoreItemsIdentifiers;
    auto item = [](const char* id, const char* android, int tier, StoreItemType type) {
        return std::make_shared<StoreItem>(id, StoreItem::SelectProductId(std::string(), android), tier, type);
    };
    // Identifiers must stay distinct, as StoreManager::CheckStoreItems throws at a repeat. Variant
    // 1 later looks its items up by these same constants.
    return {item(Ids::CoinsPack1, "ABCDEF1", 1, StoreItemType::Consumable),
            item(Ids::CoinsPack2, "ABCDEF2", 2, StoreItemType::Consumable),
            item(Ids::NoAds, "ABCDEF3", 3, StoreItemType::NonConsumable),
            item(Ids::WeeklySubscription, "ABCDEF4", 1, StoreItemType::Subscription),
            item(Ids::MonthlySubscription, "ABCDEF5", 2, StoreItemType::Subscription),
            item(Ids::AnnualSubscription, "ABCDEF6", 3, StoreItemType::Subscription)};
}

}  // namespace

// [SECTION] Shared

const std::vector<DemoControllerBase::Binding>& DemoControllerBase::Bindings() {
    using D = DemoControllerBase;
    // Member pointers hold no instance, so one static table serves every screen. OnEnable and
    // OnDisable walk the same list, so a button added here is both bound and released.
    static const std::vector<Binding> bindings = {
        {&D::requestAllItemsDataButton, &D::OnRequestAllItemsDataPressed},
        {&D::purchaseCoinsPack1Button, &D::OnPurchaseCoinsPack1Pressed},
        {&D::purchaseCoinsPack2Button, &D::OnPurchaseCoinsPack2Pressed},
        {&D::purchaseNoAdsButton, &D::OnPurchaseNoAdsPressed},
        {&D::purchaseWeeklySubscriptionButton, &D::OnPurchaseWeeklySubscriptionPressed},
        {&D::purchaseMonthlySubscriptionButton, &D::OnPurchaseMonthlySubscriptionPressed},
        {&D::purchaseAnnualSubscriptionButton, &D::OnPurchaseAnnualSubscriptionPressed},
        {&D::restorePurchasesButton, &D::OnRestorePurchasesPressed},
    };
    return bindings;
}

void DemoControllerBase::Awake() {
    // A scene that already has a current event system keeps it; the template is used only when
    // there is none.
    if (!engine::UI::EventSystem::current() && !eventSystemTemplate.empty()) {
        eventSystemTemplate.Instantiate(transform());
    }
    StoreManager& manager = StoreManager::Instance();
    // Subscribed before Initialize, so that no answer can arrive unheard, and kept even when
    // Initialize throws below.
    manager.ItemDataReceived += {this, &DemoControllerBase::OnItemDataReceived};
    try {
        manager.Initialize(MakeCatalogue());
    } catch (const engine::InvalidOperationException& error) {
        // The manager lives for the process: a second sample screen works
        // with the catalogue the first one set up.
        engine::Debug::LogWarning(error.what());
    }
}

void DemoControllerBase::OnEnable() {
    for (const Binding& b : Bindings()) {
        // Unassigned buttons are skipped, so a screen may carry only some of them. The pair of
        // object and handler is what OnDisable uses to name this listener again.
        if (engine::UI::Button* button = (this->*b.button).get()) button->onClick.AddListener({this, b.handler});
    }
}

// Must mirror OnEnable pair for pair, or a screen shown twice would run a handler twice for one
// press.
void DemoControllerBase::OnDisable() {
    for (const Binding& b : Bindings()) {
        if (engine::UI::Button* button = (this->*b.button).get()) button->onClick.RemoveListener({this, b.handler});
    }
    // Deactivation stops the pending refresh; the next answer asks again.
    refreshPending = false;
    refreshRoutine = {};
}

void DemoControllerBase::OnDestroy() {
    // The manager outlives the screen, so a handler left in its event would be called on a
    // destroyed component. The subscription follows Awake and OnDestroy rather than enabling, so a
    // hidden screen still logs answers.
    StoreManager::Instance().ItemDataReceived -= {this, &DemoControllerBase::OnItemDataReceived};
}

void DemoControllerBase::OnRequestAllItemsDataPressed() {
    StoreManager& manager = StoreManager::Instance();
    // Asks for the whole catalogue in one call; the answers come back item by item in
    // OnItemDataReceived.
    manager.RequestItemsData(manager.GetStoreItems());
}
// The purchase handlers only name the product; the variant's Purchase override picks the item and
// starts the purchase.
void DemoControllerBase::OnPurchaseCoinsPack1Pressed() { Purchase(Product::CoinsPack1); }
void DemoControllerBase::OnPurchaseCoinsPack2Pressed() { Purchase(Product::CoinsPack2); }
void DemoControllerBase::OnPurchaseNoAdsPressed() { Purchase(Product::NoAds); }
void DemoControllerBase::OnPurchaseWeeklySubscriptionPressed() { Purchase(Product::WeeklySubscription); }
void DemoControllerBase::OnPurchaseMonthlySubscriptionPressed() { Purchase(Product::MonthlySubscription); }
void DemoControllerBase::OnPurchaseAnnualSubscriptionPressed() { Purchase(Product::AnnualSubscription); }
void DemoControllerBase::OnRestorePurchasesPressed() {
    StoreManager::Instance().RestorePurchases({this, &DemoControllerBase::OnRestorePurchasesComplete});
}

void DemoControllerBase::OnItemDataReceived(const StoreItemPtr& item) {
    engine::Debug::Log("OnItemDataReceived: Identifier = " + item->Identifier() + "; ProductId = " + item->ProductId() +
                       "; Price = " + item->LocalizedPrice() + ".");
    RefreshLater();
}

void DemoControllerBase::OnPurchaseItemComplete(const PurchaseItemResult& result) {
    engine::Debug::Log(std::string("OnPurchaseItemComplete: ") + "IsSucceed = " + engine::ToString(result.IsSucceed()) +
                       "; " + "ResultCode = " + engine::EnumToString(result.ResultCode) + "; " +
                       ItemText(*result.storeItem));
    // One purchase gives a single result, so there is no burst to merge and the label is rewritten
    // at once rather than through RefreshLater.
    RefreshLabel();
}

void DemoControllerBase::OnRestorePurchasesComplete(const RestorePurchasesResult& result) {
    std::string message = std::string("OnRestorePurchasesComplete: ") +
                          "IsSucceed = " + engine::ToString(result.IsSucceed()) + "; " +
                          "ResultCode = " + engine::EnumToString(result.ResultCode) + "; ";
    message += "\nStoreItems:";
    // With no restored items the message ends after the StoreItems heading.
    for (const auto& item : result.StoreItems) message += "\n    " + ItemText(*item);
    engine::Debug::Log(message);
    RefreshLabel();
}

// Merges refresh requests: six answers in one frame start one routine, and RefreshCount goes up by
// one instead of six.
void DemoControllerBase::RefreshLater() {
    // A hidden screen runs no routine; the next answer after it shows asks again.
    if (refreshPending || !gameObject()->activeInHierarchy()) return;
    refreshPending = true;
    refreshRoutine = StartCoroutine(RefreshNextFrame());
}

engine::Routine DemoControllerBase::RefreshNextFrame() {
    co_await engine::NextFrame();
    // Cleared before the rewrite, so an answer arriving from here on schedules a new refresh
    // instead of being dropped.
    refreshPending = false;
    refreshRoutine = {};
    RefreshLabel();
}

// Rebuilds the text from the manager's full list instead of patching one entry, so the order stays
// that of the catalogue whichever answer arrived first.
void DemoControllerBase::RefreshLabel() {
    ++refreshCount;
    std::string label;
    for (const auto& item : StoreManager::Instance().GetStoreItems()) {
        // Every entry adds text, so the label is empty only before the first one: six items give
        // five line breaks.
        if (!label.empty()) label += '\n';
        label += "Identifier = " + item->Identifier() + "; " + "ProductId = " + item->ProductId() + "; " +
                 "Type = " + engine::EnumToString(item->ItemType()) + "; " + "Price = " + item->LocalizedPrice() + "; ";
    }
    // The label widget is optional; without one the text built above is dropped.
    if (engine::UI::Text* label_ = text.get()) label_->SetText(std::move(label));
}

}  // namespace Modules::General::InAppPurchase::Demo

// [SECTION] Variant 1

namespace Modules::General::InAppPurchase::Demo::Variant1 {

std::vector<StoreItemPtr> DemoController::MakeCatalogue() { return SampleCatalogue(); }

void DemoController::Purchase(Product product) {
    // The order must match the Product enum, whose value is the index: NoAds is 2 and picks the
    // third identifier. Moving a product in one place alone would buy a different item.
    static constexpr const char* identifiers[] = {StoreItemsIdentifiers::CoinsPack1,
                                                  StoreItemsIdentifiers::CoinsPack2,
                                                  StoreItemsIdentifiers::NoAds,
                                                  StoreItemsIdentifiers::WeeklySubscription,
                                                  StoreItemsIdentifiers::MonthlySubscription,
                                                  StoreItemsIdentifiers::AnnualSubscription};
    StoreManager& manager = StoreManager::Instance();
    // The look-up gives null for an identifier missing from the manager's catalogue, and
    // PurchaseItem then throws ArgumentNullException instead of answering the callback.
    manager.PurchaseItem(manager.GetStoreItem(identifiers[static_cast<int>(product)]),
                         {this, &DemoController::OnPurchaseItemComplete});
}

}  // namespace Modules::General::InAppPurchase::Demo::Variant1

// [SECTION] Variant 2

namespace Modules::General::InAppPurchase::Demo::Variant2 {

namespace {

// Held by pointer so that the static reset can drop the catalogue; the next Instance call then
// builds new items. A reference taken before a reset must not be used after it.
std::unique_ptr<MyProjectStore>& store() {
    static std::unique_ptr<MyProjectStore> instance;
    static engine::StaticReset reset{"MyProjectStore", [] { instance.reset(); }};
    return instance;
}

StoreItemPtr Item(const char* id, const char* android, int tier, StoreItemType type) {
    return std::make_shared<StoreItem>(id, StoreItem::SelectProductId(std::string(), android), tier, type);
}

}  // namespace

MyProjectStore& MyProjectStore::Instance() {
    auto& instance = store();
    if (!instance) instance = std::make_unique<MyProjectStore>();
    return *instance;
}

// The noAds item is built directly as CustomStoreItem, because the Item helper makes plain
// StoreItem objects.
MyProjectStore::MyProjectStore()
    : coinsPack1(Item(CoinsPack1Id, "ABCDEF1", 1, StoreItemType::Consumable)),
      coinsPack2(Item(CoinsPack2Id, "ABCDEF2", 2, StoreItemType::Consumable)),
      noAds(std::make_shared<CustomStoreItem>(NoAdsId, StoreItem::SelectProductId(std::string(), "ABCDEF3"), 3,
                                              StoreItemType::NonConsumable)),
      weeklySubscription(Item(WeeklySubscriptionId, "ABCDEF4", 1, StoreItemType::Subscription)),
      monthlySubscription(Item(MonthlySubscriptionId, "ABCDEF5", 2, StoreItemType::Subscription)),
      annualSubscription(Item(AnnualSubscriptionId, "ABCDEF6", 3, StoreItemType::Subscription)) {}

std::vector<StoreItemPtr> MyProjectStore::AllStoreItems() const {
    // Copies the pointers, not the items, so the list refers to the same objects as the typed
    // accessors.
    return {coinsPack1, coinsPack2, noAds, weeklySubscription, monthlySubscription, annualSubscription};
}

std::vector<StoreItemPtr> DemoController::MakeCatalogue() { return MyProjectStore::Instance().AllStoreItems(); }

void DemoController::Purchase(Product product) {
    const MyProjectStore& catalogue = MyProjectStore::Instance();
    // Must follow the Product order, as in Variant 1: WeeklySubscription is 3 and picks the fourth
    // entry. NoAds converts to the base pointer here.
    const StoreItemPtr items[] = {
        catalogue.CoinsPack1(),         catalogue.CoinsPack2(),          catalogue.NoAds(),
        catalogue.WeeklySubscription(), catalogue.MonthlySubscription(), catalogue.AnnualSubscription()};
    // The purchase starts from the item itself, so this method needs no look-up by identifier and
    // has no null result to handle.
    items[static_cast<int>(product)]->Purchase({this, &DemoController::OnPurchaseItemComplete});
}

}  // namespace Modules::General::InAppPurchase::Demo::Variant2
