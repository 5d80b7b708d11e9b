/*
 * Declares a sample store screen as an abstract base with two variants, plus the catalogues they
 * sell from. The base owns the widget references, the event hooks and the refresh state; it calls
 * MakeCatalogue in Awake and Purchase when a purchase button is pressed. Variant 1 names items by
 * string identifiers, while Variant 2 keeps them as members of one shared typed object. The
 * Product enum ties base and variants together, since both variants use its values as array
 * indexes.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "monetization/inapp/PurchaseItemResult.h"
#include "monetization/inapp/StoreItem.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/resources/TemplateRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Modules::General::InAppPurchase::Demo {

// What both sample store screens share: the label, the buttons bound in
// code, the logs and the label refresh. A variant says how it builds its
// catalogue and how a purchase button buys.
class DemoControllerBase : public engine::Component {
public:
    // Awake and OnDestroy hold the manager subscription, while OnEnable and OnDisable hold the
    // button listeners, so each pair must stay balanced.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The handlers take no arguments and return nothing, so that they all fit the one handler type
    // in Binding.
    void OnRequestAllItemsDataPressed();
    void OnPurchaseCoinsPack1Pressed();
    void OnPurchaseCoinsPack2Pressed();
    void OnPurchaseNoAdsPressed();
    void OnPurchaseWeeklySubscriptionPressed();
    void OnPurchaseMonthlySubscriptionPressed();
    void OnPurchaseAnnualSubscriptionPressed();
    void OnRestorePurchasesPressed();

    // How often the label was written.
    int RefreshCount() const { return refreshCount; }

    // The label and the buttons may be left unassigned; the code tests each reference before using
    // it.
    engine::Ref<engine::UI::Text> text;
    engine::Ref<engine::UI::Button> requestAllItemsDataButton;
    engine::Ref<engine::UI::Button> purchaseCoinsPack1Button;
    engine::Ref<engine::UI::Button> purchaseCoinsPack2Button;
    engine::Ref<engine::UI::Button> purchaseNoAdsButton;
    engine::Ref<engine::UI::Button> purchaseWeeklySubscriptionButton;
    engine::Ref<engine::UI::Button> purchaseMonthlySubscriptionButton;
    engine::Ref<engine::UI::Button> purchaseAnnualSubscriptionButton;
    engine::Ref<engine::UI::Button> restorePurchasesButton;
    // When this is empty and no event system is current, none is made.
    engine::TemplateRef eventSystemTemplate;

    // Hands each reference to the visitor under its own name. A widget added above must be listed
    // here too, or a visitor does not see it.
    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("requestAllItemsDataButton", requestAllItemsDataButton);
        v("purchaseCoinsPack1Button", purchaseCoinsPack1Button);
        v("purchaseCoinsPack2Button", purchaseCoinsPack2Button);
        v("purchaseNoAdsButton", purchaseNoAdsButton);
        v("purchaseWeeklySubscriptionButton", purchaseWeeklySubscriptionButton);
        v("purchaseMonthlySubscriptionButton", purchaseMonthlySubscriptionButton);
        v("purchaseAnnualSubscriptionButton", purchaseAnnualSubscriptionButton);
        v("restorePurchasesButton", restorePurchasesButton);
        v("eventSystemTemplate", eventSystemTemplate);
    }

protected:
    // Values run from 0 and index the arrays in both Purchase overrides, so the order here and
    // there must change together.
    enum class Product { CoinsPack1, CoinsPack2, NoAds, WeeklySubscription, MonthlySubscription, AnnualSubscription };

    // Called in Awake even when the manager is already set up; Initialize then throws and the new
    // list goes unused.
    virtual std::vector<StoreItemPtr> MakeCatalogue() = 0;
    // Returns nothing about the outcome, which comes through OnPurchaseItemComplete.
    virtual void Purchase(Product product) = 0;

    void OnItemDataReceived(const StoreItemPtr& item);
    void OnPurchaseItemComplete(const PurchaseItemResult& result);
    void OnRestorePurchasesComplete(const RestorePurchasesResult& result);

private:
    // Holds member pointers that are joined with an instance only when a listener is added or
    // removed.
    struct Binding {
        engine::Ref<engine::UI::Button> DemoControllerBase::*button;
        void (DemoControllerBase::*handler)();
    };
    static const std::vector<Binding>& Bindings();

    void RefreshLater();
    engine::Routine RefreshNextFrame();
    void RefreshLabel();

    engine::Coroutine refreshRoutine;
    // True from the scheduling of a refresh until it runs or the screen is disabled; meanwhile
    // RefreshLater does nothing.
    bool refreshPending = false;
    int refreshCount = 0;
};

}  // namespace Modules::General::InAppPurchase::Demo

namespace Modules::General::InAppPurchase::Demo::Variant1 {

// The catalogue and the purchase look-up share these constants, so a mistyped name fails at
// compile time rather than as a missing item.
struct StoreItemsIdentifiers {
    static constexpr const char* CoinsPack1 = "coinsPack1";
    static constexpr const char* CoinsPack2 = "coinsPack2";
    static constexpr const char* NoAds = "noAds";
    static constexpr const char* WeeklySubscription = "weeklySubscription";
    static constexpr const char* MonthlySubscription = "monthlySubscription";
    static constexpr const char* AnnualSubscription = "annualSubscription";
};

// Buys by identifier through the manager's look-up.
class DemoController final : public DemoControllerBase {
protected:
    std::vector<StoreItemPtr> MakeCatalogue() override;
    void Purchase(Product product) override;
};

}  // namespace Modules::General::InAppPurchase::Demo::Variant1

namespace Modules::General::InAppPurchase::Demo::Variant2 {

// A store item with fields of the application's own.
class CustomStoreItem final : public StoreItem {
public:
    using StoreItem::StoreItem;
    // Reachable without a cast, because MyProjectStore::NoAds returns the derived type.
    int MyCustomProperty1 = 0;
    int MyCustomProperty2 = 0;

protected:
    // The three hooks are deliberately empty: the item does nothing of its own, and the screen
    // reports through its own callbacks.
    void OnDataReceived() override {}
    void OnPurchaseComplete(const PurchaseItemResult&) override {}
    void OnPurchaseRestored(const PurchaseItemResult&) override {}
};

// The sample catalogue as a typed object, made on first use.
class MyProjectStore final {
public:
    static constexpr const char* CoinsPack1Id = "coinsPack1";
    static constexpr const char* CoinsPack2Id = "coinsPack2";
    static constexpr const char* NoAdsId = "noAds";
    static constexpr const char* WeeklySubscriptionId = "weeklySubscription";
    static constexpr const char* MonthlySubscriptionId = "monthlySubscription";
    static constexpr const char* AnnualSubscriptionId = "annualSubscription";

    static MyProjectStore& Instance();

    const StoreItemPtr& CoinsPack1() const { return coinsPack1; }
    const StoreItemPtr& CoinsPack2() const { return coinsPack2; }
    const std::shared_ptr<CustomStoreItem>& NoAds() const { return noAds; }
    const StoreItemPtr& WeeklySubscription() const { return weeklySubscription; }
    const StoreItemPtr& MonthlySubscription() const { return monthlySubscription; }
    const StoreItemPtr& AnnualSubscription() const { return annualSubscription; }
    // A new list of the six on each call.
    std::vector<StoreItemPtr> AllStoreItems() const;

    // Public because std::make_unique, which Instance uses, cannot reach a private constructor.
    MyProjectStore();

private:
    // The accessors give out const references, so callers cannot replace these pointers, though
    // they can change the items behind them.
    StoreItemPtr coinsPack1, coinsPack2;
    std::shared_ptr<CustomStoreItem> noAds;
    StoreItemPtr weeklySubscription, monthlySubscription, annualSubscription;
};

// Buys through the typed catalogue's items.
class DemoController final : public DemoControllerBase {
protected:
    std::vector<StoreItemPtr> MakeCatalogue() override;
    void Purchase(Product product) override;
};

}  // namespace Modules::General::InAppPurchase::Demo::Variant2
