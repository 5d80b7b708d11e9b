/*
 * Holds what a store product does on its own: builds its product id, works out its price, asks
 * ShopManager to buy it and applies a completed purchase. TryBuy only starts a purchase; the
 * result comes back later through PurchaseComplete or PurchaseFailed. The stored flag under the
 * product id, written by OpenShopItem and read by Bought, decides whether a completion still has
 * an effect. Subclasses change what is stored by overriding OpenShopItem.
 */
#include "progression/ShopItem.h"

#include <array>
#include <cstdio>

#include "framework/CustomPrefs.h"
#include "guikit/BundlePrefix.h"
#include "monetization/KXStoreManager.h"
#include "platform/core/Application.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/GamePrefs.h"
#include "progression/ShopItemCurrency.h"
#include "progression/ShopItemDoubleCoins.h"
#include "progression/ShopItemNoAds.h"
#include "progression/ShopManager.h"
#include "progression/StatisticsManager.h"

ENGINE_REGISTER_COMPONENT(ShopItem);
ENGINE_REGISTER_COMPONENT(ShopItemCurrency);
ENGINE_REGISTER_COMPONENT(ShopItemDoubleCoins);
ENGINE_REGISTER_COMPONENT(ShopItemNoAds);

namespace {
// Tiers 51 to 87; tier 76 has no price.
constexpr std::array<float, 37> kUpperTiers = {
    54.99f,  59.99f,  64.99f,  69.99f,  74.99f,  79.99f,  84.99f,  89.99f,  94.99f,  99.99f,  109.99f, 119.99f, 124.99f,
    129.99f, 139.99f, 149.99f, 159.99f, 169.99f, 174.99f, 179.99f, 189.99f, 199.99f, 209.99f, 219.99f, 229.99f, 0.0f,
    239.99f, 249.99f, 299.99f, 399.99f, 449.99f, 499.99f, 599.99f, 699.99f, 799.99f, 899.99f, 999.99f};
}  // namespace

engine::Event<ShopItem*>& ShopItem::OnItemPurchasedStatic() {
    static engine::Event<ShopItem*> event;
    // Registered on the first call; the reset swaps in an empty event, which drops the listeners.
    static engine::StaticReset reset{"ShopItem", [] { event = engine::Event<ShopItem*>{}; }};
    return event;
}

std::string ShopItem::ProductID() const { return BundlePrefix::PrefixInAppPurchaseID() + shopItemID; }

float ShopItem::ConvertTierToUSD(int tier) {
    // Tier 5 gives 5 - 0.01 = 4.99. Tier 51 reads index 0 of the table, 54.99, and tier 87 reads
    // index 36, the last one, 999.99.
    if (tier >= 1 && tier <= 50) return static_cast<float>(tier) - 0.01f;
    if (tier >= 51 && tier <= 87) return kUpperTiers[static_cast<std::size_t>(tier - 51)];
    return 0.0f;
}

bool ShopItem::Bought() const { return CustomPrefs::GetInt(ProductID(), 0) != 0; }

bool ShopItem::CanBuy() const {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable && isDataReceived;
}

bool ShopItem::TryBuy() {
    if (!CanBuy()) return false;
    if (ShopManager* shop = ShopManager::InstanceIfExist()) shop->PurchaseProduct(this);
    // True means the item could be bought, not that it was: ShopManager may still ignore the
    // request, for example when the same product is already pending.
    return true;
}

std::string ShopItem::PriceString() const {
    std::string real = RealPrice();
    if (!real.empty()) return real;
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(USDPrice()));
    return text;
}

std::string ShopItem::RealPrice() const { return KXStoreManager::RealPriceProduct(ProductID()); }
std::string ShopItem::PriceCurrencyCode() const { return KXStoreManager::PriceCurrencyCodeProduct(ProductID()); }
std::string ShopItem::CountryCode() const { return KXStoreManager::CountryCodeProduct(ProductID()); }

void ShopItem::UpdatePrice() { OnPriceChanged.Invoke(this); }
void ShopItem::PurchaseFailed() { OnItemPurchaseFailed.Invoke(this); }
void ShopItem::OpenShopItem() { CustomPrefs::SetInt(ProductID(), 1); }

void ShopItem::CountPurchase() const {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics) return;
    statistics->SetInAppPurchasesCount(statistics->InAppPurchasesCount() + 1);
    statistics->SetSpendBucks(statistics->SpendBucks() + USDPrice());
}

void ShopItem::PurchaseComplete(KXTransactionState transactionState) {
    // A restored or repeated non-consumable grants nothing twice.
    if (Bought()) return;
    // Stored before the events, so their listeners already see Bought() as true. ShopItemCurrency
    // stores nothing here, which keeps Bought() false and lets a pack be bought again.
    OpenShopItem();
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (statistics) statistics->SetSpendBucks(statistics->SpendBucks() + USDPrice());
    OnItemPurchased.Invoke(this);
    OnItemPurchasedStatic().Invoke(this);
    // A restored item sends no purchase event, as no new purchase took place.
    if (transactionState == KXTransactionState::Purchased && statistics) {
        std::string name = std::string(AnalyticsKeys::PURCHASE) + shopItemID;
        // Dots in the item id become underscores: an id part "a.b" is sent as "a_b".
        for (char& c : name)
            if (c == '.') c = '_';
        const StatisticsManager::EventParameters parameters = {
            {AnalyticsKeys::Params::MATCHES_COUNT, static_cast<std::int64_t>(statistics->MatchesCount())},
            {AnalyticsKeys::Params::MINUTES_IN_GAME, static_cast<std::int64_t>(statistics->MinutesInGame())}};
        statistics->SendGameEvent(name, &parameters, false);
    }
    // Raised last, so the listeners above and the game event still see the count without this
    // purchase.
    if (statistics) statistics->SetInAppPurchasesCount(statistics->InAppPurchasesCount() + 1);
}

void ShopItemDoubleCoins::OpenShopItem() {
    // The base call sets the product's own flag, which Bought reads; the second flag records the
    // perk apart from the product id.
    ShopItem::OpenShopItem();
    CustomPrefs::SetBool(GamePrefs::IS_DOUBLE_COINS_BOUGHT, true);
}

void ShopItemNoAds::OpenShopItem() {
    ShopItem::OpenShopItem();
    CustomPrefs::SetBool(GamePrefs::IS_NO_ADS_BOUGHT, true);
}
