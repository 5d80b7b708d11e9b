/*
 * Checks what the ad module base classes give every implementor, then the countdown timer. The
 * fakes fill in just the abstract methods, so the events, the raising methods and the reported
 * kind come from the bases. The tests subscribe, raise, and compare the text the handlers wrote
 * down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "monetization/ads/AdvertisingServiceInfo.h"
#include "monetization/ads/BannerModuleImplementor.h"
#include "monetization/ads/CrossPromoModuleImplementor.h"
#include "monetization/ads/IAdsInitializer.h"
#include "monetization/ads/IAdvertisingService.h"
#include "monetization/ads/InterstitialModuleImplementor.h"
#include "monetization/ads/ModuleAttribute.h"
#include "monetization/ads/RewardedVideoModuleImplementor.h"
#include "monetization/ads/SimpleTimer.h"

using namespace Modules::Advertising;

namespace {

// Inherits the constructors of its base and answers with fixed values, as the fake below also
// does.
class FakeBanner : public BannerModuleImplementor {
public:
    using BannerModuleImplementor::BannerModuleImplementor;
    bool IsBannerAvailable() const override { return false; }
    void ShowBanner(const std::string&) override {}
    void HideBanner() override {}
};

class FakeCrossPromo : public CrossPromoModuleImplementor {
public:
    using CrossPromoModuleImplementor::CrossPromoModuleImplementor;
    bool IsInterstitialAvailable() const override { return false; }
    bool IsSubscriptionPopupActive() const override { return false; }
    void SetIsSubscriptionPopupActive(bool) override {}
    void ShowInterstitial() override {}
};

TEST(AdModuleContracts, RaisersPassTheOwningServiceAndTheImplementorsKind) {
    // No object lives at this address. It is only compared, so raising an event must pass the
    // pointer on without using it.
    auto* service = reinterpret_cast<IAdvertisingService*>(0x10);
    FakeBanner banner(service);
    std::vector<std::string> seen;
    banner.OnAdRespond() += [&](IAdvertisingService* s, AdModule m, int delay, AdActionResultType r,
                                const AdText& error, const AdText& id) {
        EXPECT_EQ(s, service);
        // A missing text is written as null and an empty one as nothing, which keeps the two apart
        // in the result.
        seen.push_back("respond " + engine::EnumToString(m) + " " + std::to_string(delay) + " " +
                       engine::EnumToString(r) + " " + error.value_or("null") + " " + id.value_or("null"));
    };
    banner.OnAdShow() +=
        [&](IAdvertisingService*, AdModule m, AdActionResultType r, int delay, const AdText& error, const AdText& id) {
            // The result comes before the delay here, while the respond event has them the other
            // way round.
            seen.push_back("show " + engine::EnumToString(m) + " " + engine::EnumToString(r) + " " +
                           std::to_string(delay) + " " + error.value_or("null") + " " + id.value_or("null"));
        };
    banner.OnAdHide() +=
        [&](IAdvertisingService*, AdModule m, AdActionResultType r, const AdText& error, const AdText& id) {
            seen.push_back("hide " + engine::EnumToString(m) + " " + engine::EnumToString(r) + " " +
                           error.value_or("null") + " " + id.value_or("null"));
        };
    banner.OnAdExpire() += [&](IAdvertisingService*, AdModule, int delay, const AdText& id) {
        seen.push_back("expire " + std::to_string(delay) + " " + id.value_or("null"));
    };
    banner.OnImpressionDataReceive() +=
        [&](IAdvertisingService*, AdModule, const AdText& json, const AdText& id, float revenue) {
            // Multiplying by 100 avoids comparing float text: 0.25 becomes 25.
            seen.push_back("impression " + json.value_or("null") + " " + id.value_or("null") + " " +
                           std::to_string(static_cast<int>(revenue * 100)));
        };

    // Empty texts must arrive empty and not turn into missing ones. The expected line therefore
    // ends in two spaces, which are the separators.
    banner.Invoke_OnAdRespond(2, AdActionResultType::Success, "", "");
    banner.Invoke_OnAdShow(AdActionResultType::Error, 0, "no fill", "unit");
    banner.Invoke_OnAdHide(AdActionResultType::Skip, std::nullopt, "adIdentifier");
    banner.Invoke_OnAdExpire(7, std::nullopt);
    banner.Invoke_OnImpressionDataReceive("{}", "unit", 0.25f);
    // No subscriber: nothing to reach, nothing thrown.
    banner.Invoke_OnAdClick("unit");
    banner.Invoke_OnAdRequested("unit");

    EXPECT_EQ(seen, (std::vector<std::string>{"respond Banner 2 Success  ", "show Banner Error 0 no fill unit",
                                              "hide Banner Skip null adIdentifier", "expire 7 null",
                                              "impression {} unit 25"}));
}

TEST(AdModuleContracts, EachBaseReportsItsKind) {
    FakeBanner banner(nullptr);
    FakeCrossPromo crossPromo(nullptr);
    EXPECT_EQ(banner.AdModule(), AdModule::Banner);
    // Cross promotion has no kind of its own here and reports itself as an interstitial.
    EXPECT_EQ(crossPromo.AdModule(), AdModule::Interstitial);
    AdvertisingServiceInfo<BannerModuleImplementor> info(nullptr, std::make_shared<FakeBanner>(nullptr), "");
    EXPECT_EQ(info.controlledElement->AdModule(), AdModule::Banner);
    // The attribute must give back the number it received, whether or not a name exists for it.
    EXPECT_EQ(ModuleAttribute(static_cast<AdModule>(6)).AdModuleType, static_cast<AdModule>(6));
}

TEST(SimpleTimer, CountsDownAndCallsBackOnlyWhenItPassesZero) {
    int calls = 0;
    // The counter runs through the whole test and is not reset, so the later checks expect totals.
    engine::Action<> done = [&] { ++calls; };

    SimpleTimer timer(0.0f, done);  // a zero duration with a callback calls it at once
    EXPECT_EQ(calls, 1);
    timer.CustomUpdate(1.0f);  // stopped: nothing
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timer.RemainingTime(), 0.0f);

    // Resetting starts the stopped timer again. The first step leaves 0.5 and the second goes to
    // -0.25, which calls back once and leaves the remaining time at 0.
    timer.ResetTimer(1.0f, done);
    timer.CustomUpdate(0.5f);
    EXPECT_FLOAT_EQ(timer.RemainingTime(), 0.5f);
    timer.CustomUpdate(0.75f);
    EXPECT_EQ(timer.RemainingTime(), 0.0f);
    EXPECT_EQ(calls, 2);

    timer.ResetTimer(0.5f, done);  // landing on exactly 0 stops without a call
    timer.CustomUpdate(0.5f);
    // The second step shows that the stopped timer does not catch up with a late call.
    timer.CustomUpdate(0.5f);
    EXPECT_EQ(calls, 2);

    // A zero duration calls back at once, so a null callback has to be tolerated here. The timer
    // below needs the same when it runs out, going from 2 to -1 and ending at 0.
    timer.ResetTimer(0.0f, nullptr);
    SimpleTimer silent(2.0f, nullptr);
    silent.CustomUpdate(3.0f);
    EXPECT_EQ(silent.RemainingTime(), 0.0f);
}

}  // namespace
