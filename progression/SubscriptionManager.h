#pragma once
#include <string>

#include "framework/SingletonBehaviour.h"
#include "platform/time/DateTime.h"
#include "progression/ShopItemType.h"

class ShopItem;

// The subscriber perks: a daily reward of coins and gems, a factor on the
// upgrade prices, the legal and store-management pages of the offers, and
// the membership type reported to analytics.
class SubscriptionManager : public SingletonBehaviour<SubscriptionManager> {
public:
    static constexpr float CHECK_ACTIVE_SUBSCRIPTION_INTERVAL = 180.0f;
    static constexpr const char* NO_SUBSCRIPTION_STRING = "simple";
    static constexpr const char* SHOP_ITEM_ID_FIRST_SUBSTRING = "diamond";
    static constexpr const char* MembershipPropertyName = "diamond_membership_type";

    int coinsForDay = 1000;
    int gemsForDay = 100;
    // The factor applied to every upgrade price.
    float upgradePriceMultiplier = 1.0f;
    std::string privacyPolicyLink;
    std::string privacyPolicyTitle;
    std::string termsOfUseLink;
    std::string termsOfUseTitle;
    std::string subscriptionLink;
    std::string subscriptionLinkAndroid;
    std::string subscriptionTitle;
    // The store item the player holds.
    ShopItemType heldSubscriptionType = ShopItemType::SubscriptionWeekly;

    template <class V>
    void Fields(V& v) {
        v("coinsForDay", coinsForDay);
        v("gemsForDay", gemsForDay);
        v("upgradePriceMultiplier", upgradePriceMultiplier);
        v("privacyPolicyLink", privacyPolicyLink);
        v("privacyPolicyTitle", privacyPolicyTitle);
        v("termsOfUseLink", termsOfUseLink);
        v("termsOfUseTitle", termsOfUseTitle);
        v("subscriptionLink", subscriptionLink);
        v("subscriptionLinkAndroid", subscriptionLinkAndroid);
        v("subscriptionTitle", subscriptionTitle);
        v("heldSubscriptionType", heldSubscriptionType);
    }

    void Start() override;
    void Update() override;

    // The trusted current UTC time: never earlier than the last one seen.
    engine::DateTime CheckedDate() const;
    int CoinsForDay() const;
    int GemsForDay() const { return gemsForDay; }
    float UpgradePriceMultiplier() const { return upgradePriceMultiplier; }

    engine::DateTime LastSubscriptionRewardDate() const;
    // Reschedules the subscriber reminder; not flushed.
    void SetLastSubscriptionRewardDate(engine::DateTime value);
    engine::DateTime NextSubscriptionRewardDate() const;
    // Whole days due; the first count starts the subscription with one due.
    int SubscriptionRewardCount();
    void ClaimReward();

    std::string LastActiveSubscription() const;
    void SetLastActiveSubscription(const std::string& value);
    bool LastActiveSubscriptionDataSent() const;
    void SetLastActiveSubscriptionDataSent(bool value);

    // "diamond_membership_type" of a store item id: the id without
    // "diamond", or "simple" without one.
    static std::string MembershipType(const std::string& shopItemId);
    // The value last reported (the analytics service keeps no properties).
    const std::string& ReportedMembershipType() const { return reportedMembershipType; }

    const std::string& PrivacyPolicyLink() const { return privacyPolicyLink; }
    const std::string& PrivacyPolicyTitle() const { return privacyPolicyTitle; }
    const std::string& TermsOfUseLink() const { return termsOfUseLink; }
    const std::string& TermsOfUseTitle() const { return termsOfUseTitle; }
    const std::string& SubscriptionTitle() const { return subscriptionTitle; }
    const std::string& SubscriptionLink() const { return subscriptionLinkAndroid; }

private:
    ShopItem* HeldSubscription();
    void CheckActiveSubscription(bool isFirstCheck);

    float checkSubscriptionTimer = 0.0f;
    std::string reportedMembershipType;
};
