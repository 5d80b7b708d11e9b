#include "progression/ShopItem.h"

#include <array>

#include "guikit/BundlePrefix.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ShopItem);

namespace {
// Tiers 51 to 87; tier 76 has no price.
constexpr std::array<float, 37> kUpperTiers = {
    54.99f,  59.99f,  64.99f,  69.99f,  74.99f,  79.99f,  84.99f,  89.99f,  94.99f,  99.99f,  109.99f, 119.99f, 124.99f,
    129.99f, 139.99f, 149.99f, 159.99f, 169.99f, 174.99f, 179.99f, 189.99f, 199.99f, 209.99f, 219.99f, 229.99f, 0.0f,
    239.99f, 249.99f, 299.99f, 399.99f, 449.99f, 499.99f, 599.99f, 699.99f, 799.99f, 899.99f, 999.99f};
}  // namespace

std::string ShopItem::ProductID() const { return BundlePrefix::PrefixInAppPurchaseID() + shopItemID; }

float ShopItem::ConvertTierToUSD(int tier) {
    if (tier >= 1 && tier <= 50) return static_cast<float>(tier) - 0.01f;
    if (tier >= 51 && tier <= 87) return kUpperTiers[static_cast<std::size_t>(tier - 51)];
    return 0.0f;
}
