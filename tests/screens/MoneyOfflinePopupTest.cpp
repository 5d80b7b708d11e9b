#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/CustomPrefs.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/device/Analytics.h"
#include "platform/input/UIItem.h"
#include "platform/time/TimeSpan.h"
#include "screens/MoneyFlyingPopup.h"
#include "screens/MoneyOfflinePopup.h"
#include "support/GuiInput.h"
#include "tests/screens/ResultsFixture.h"

namespace {

using P = GUIPopupType;
using M = GUIMoneyPopupMultiplierType;

// The coin popups from the game's templates: the run's popup pays plainly,
// the offline one stores what is skipped. Offline earnings here: price 400,
// floor 100, from one minute (nothing) to an hour (all).
class MoneyOfflinePopupTest : public screenstest::ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        proposals->minRewardForOffline = 100.0f;
        proposals->minDelayForOfflinePopup = 60.0f;
        proposals->maxDelayForOfflinePopup = 3600.0f;
        engine::Debug::SetDebugBuild(false);  // analytics only leave release builds
    }

    MoneyOfflinePopup* Open(P type) {
        if (!popups->IsPopupActive(type)) popups->ShowPopup(type, nullptr, false, true, false);
        Settle();
        return dynamic_cast<MoneyOfflinePopup*>(TopPopup());
    }

    // The player comes back after this long, with these skipped coins stored.
    MoneyOfflinePopup* ComeBack(double seconds, int skipped) {
        proposals->SetSkippedMoneyForOfflineReward(skipped);
        proposals->GameManager_OnGameSuspend(false, false, engine::TimeSpan::FromSeconds(seconds));
        return Open(P::MoneyOffline);
    }

    void Close(MoneyOfflinePopup* popup) {
        popup->Hide();
        Settle();
        ASSERT_FALSE(popups->IsAnyPopupActive());
    }

    // Past the claim delay and the button's scale-in.
    void WaitForClaim() { engine->RunFrames(2 * kSettleFrames); }

    // Of the skip events recorded from the `from`th event on.
    static std::vector<std::string> Placements(std::size_t from = 0) {
        std::vector<std::string> placements;
        const auto events = engine::Analytics::RecordedEvents();
        for (std::size_t i = from; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.name != "video_skip") continue;
            placements.push_back(
                e.parameters.contains("placement") ? std::get<std::string>(e.parameters.at("placement")) : "?");
        }
        return placements;
    }
};

TEST_F(MoneyOfflinePopupTest, RunCoinsAreTwiceTheTruncatedProduct) {
    struct Case {
        float distance;
        float multiplier;
        int coins;
    };
    const Case cases[] = {{10.6f, 1.0f, 20}, {0.0f, 1.0f, 0}, {987.6f, 0.5f, 986}, {3.99f, 1.0f, 6}, {1.9f, 0.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        FinishRun(c.distance);
        proposals->minFlyingMoneyMultiplier = proposals->maxFlyingMoneyMultiplier = c.multiplier;
        MoneyOfflinePopup* popup = Open(P::MoneyFlying);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Coins(), c.coins);
        EXPECT_EQ(popup->claimLabel->Text(), std::to_string(c.coins));
        EXPECT_EQ(popup->MultipliedCoins(), 2 * c.coins);  // the template's X2 entry
        EXPECT_EQ(popup->claimXLabel->Text(), std::to_string(2 * c.coins));
        EXPECT_FALSE(popup->claimXButton->gameObject()->activeSelf());  // ad-free
        Close(popup);
    }
}

TEST_F(MoneyOfflinePopupTest, OfflineCoinsScaleWithTimeAwayBetweenFloorAndPrice) {
    struct Case {
        double seconds;
        int skipped;
        int coins;
    };
    const Case cases[] = {
        {30, 0, 200},      // below the first bound: the floor
        {1830, 0, 400},    // half way: half the price
        {7200, 0, 800},    // past the second bound: the price
        {7200, 500, 800},  // stored coins never lift it past the price
        {30, 150, 300},    // stored coins alone above the floor
        {1830, 150, 700},  // half the price plus the stored coins
        {961, 0, 202},     // 101.69...: the fraction is dropped before doubling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        MoneyOfflinePopup* popup = ComeBack(c.seconds, c.skipped);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Coins(), c.coins);
        EXPECT_EQ(popup->CurrentPopupMultiplierType(), M::X4);
        EXPECT_EQ(popup->MultipliedCoins(), 4 * c.coins);
        Close(popup);
    }
}

TEST_F(MoneyOfflinePopupTest, MultiplierChoice) {
    using Info = MoneyOfflinePopup::CoinsMultiplierInfo;
    struct Case {
        P type;
        std::vector<Info> infos;
        std::optional<M> chosen;
        int multiplied;
        std::vector<std::string> placements;  // of a run popup's skip
    };
    const Case cases[] = {
        {P::MoneyFlying, {{M::X2, 2, "a"}}, M::X2, 40, {"X2ResultCoins"}},
        {P::MoneyFlying, {{M::X2, 2, "a"}, {M::X2, 3, "b"}}, M::X2, 60, {"X2ResultCoins"}},  // the later one
        {P::MoneyFlying, {{M::X4, 4, "a"}}, std::nullopt, 0, {}},
        {P::MoneyFlying, {{M::X2, 2, "a"}, {M::None, 5, "b"}}, M::None, 100, {""}},
        {P::MoneyFlying, {{M::X2, 6, "a"}, {M::None, 5, "b"}}, M::X2, 120, {"X2ResultCoins"}},
        {P::MoneyOffline, {{M::X2, 2, "a"}, {M::X4, 4, "b"}}, M::X4, 80, {"X4ResultCoins"}},
    };
    FinishRun(10.6f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplied);
        log->Clear();
        const std::size_t before = engine::Analytics::RecordedEvents().size();
        engine::GameObject* go = engine::GameObject::Create("Coins");
        auto* popup = go->AddComponent<MoneyFlyingPopup>();
        popup->popupType = c.type;
        popup->multipliersInfos = c.infos;
        popup->InitializeCoins();
        popup->InitializeMultipliedCoins();
        EXPECT_EQ(popup->Coins(), 20);
        ASSERT_EQ(popup->CurrentPopupInfo() != nullptr, c.chosen.has_value());
        if (c.chosen) {
            EXPECT_EQ(popup->CurrentPopupMultiplierType(), *c.chosen);
        }
        EXPECT_EQ(popup->MultipliedCoins(), c.multiplied);
        EXPECT_EQ(log->Contains(engine::LogType::Warning, "Can't find popup info for type X2"), !c.chosen);
        popup->SendSkipPopupAnalytics();
        EXPECT_EQ(Placements(before), c.placements);
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(MoneyOfflinePopupTest, ClaimWaitsForItsDelayInGameTime) {
    FinishRun(10.6f);
    // Paused: the popup's own animation runs, the claim delay stands still.
    shell->SetTimeScale(0.0f);
    MoneyOfflinePopup* popup = Open(P::MoneyFlying);
    ASSERT_NE(popup, nullptr);
    engine->RunFrames(5 * kSettleFrames);
    EXPECT_FALSE(popup->claimButton->enabled());
    testsupport::TapItem(*engine, popup->claimButton.get());
    EXPECT_FLOAT_EQ(statistics->Coins(), 0.0f);
    ASSERT_TRUE(popups->IsPopupActive(P::MoneyFlying));

    shell->SetTimeScale(1.0f);
    WaitForClaim();
    ASSERT_TRUE(popup->claimButton->enabled());
    ASSERT_TRUE(testsupport::TapItem(*engine, popup->claimButton.get()));
    Settle();
    EXPECT_FLOAT_EQ(statistics->Coins(), 20.0f);
    EXPECT_FALSE(popups->IsAnyPopupActive());
    EXPECT_EQ(Placements(), std::vector<std::string>{"X2ResultCoins"});
    EXPECT_EQ(CustomPrefs::GetInt(ProposalManager::FlyingCoinsMultiplierDeniedCountKey, 0), 1);
    // The run's popup stores no skipped coins.
    EXPECT_EQ(proposals->SkippedMoneyForOfflineReward(), 0);
}

TEST_F(MoneyOfflinePopupTest, PlainOfflineClaimLeavesAHundredSkippedCoins) {
    MoneyOfflinePopup* popup = ComeBack(7200, 0);
    WaitForClaim();
    ASSERT_TRUE(testsupport::TapItem(*engine, popup->claimButton.get()));
    Settle();
    EXPECT_FLOAT_EQ(statistics->Coins(), 800.0f);
    EXPECT_EQ(proposals->SkippedMoneyForOfflineReward(), 100);
    EXPECT_EQ(proposals->SkippedOfflineMultiplierType(), M::None);
    EXPECT_EQ(Placements(), std::vector<std::string>{"X2OfflineCoins"});
    // Leaving while it hides stores nothing more.
    popup = ComeBack(7200, 0);
    WaitForClaim();
    ASSERT_TRUE(testsupport::TapItem(*engine, popup->claimButton.get()));
    GameManager::OnGameSuspend().Invoke(true, false, engine::TimeSpan());
    Settle();
    EXPECT_FLOAT_EQ(statistics->Coins(), 1600.0f);
    EXPECT_EQ(proposals->SkippedMoneyForOfflineReward(), 100);
    // So the next short absence starts from them.
    popup = ComeBack(1830, proposals->SkippedMoneyForOfflineReward());
    EXPECT_EQ(popup->Coins(), 2 * (200 + 100));
}

TEST_F(MoneyOfflinePopupTest, LeavingWithTheOfflinePopupOpenStoresItsShownAmount) {
    MoneyOfflinePopup* popup = ComeBack(1830, 0);
    ASSERT_EQ(popup->Coins(), 400);
    GameManager::OnGameSuspend().Invoke(false, false, engine::TimeSpan::FromSeconds(1));  // back: nothing
    EXPECT_TRUE(popups->IsPopupActive(P::MoneyOffline));
    GameManager::OnGameSuspend().Invoke(true, false, engine::TimeSpan());
    Settle();
    EXPECT_FALSE(popups->IsAnyPopupActive());
    // The doubled amount is stored and doubled again by the next popup (capped by the price).
    EXPECT_EQ(proposals->SkippedMoneyForOfflineReward(), 400);
    EXPECT_EQ(proposals->SkippedOfflineMultiplierType(), M::X4);
    EXPECT_FLOAT_EQ(statistics->Coins(), 0.0f);

    // The run's popup does not store and stays.
    FinishRun(10.6f);
    Open(P::MoneyFlying);
    GameManager::OnGameSuspend().Invoke(true, false, engine::TimeSpan());
    Settle();
    EXPECT_TRUE(popups->IsPopupActive(P::MoneyFlying));
    EXPECT_EQ(proposals->SkippedMoneyForOfflineReward(), 400);
}

TEST_F(MoneyOfflinePopupTest, NoVideoReadyOpensTheNoVideoPopupAndPaysNothing) {
    MoneyOfflinePopup* popup = ComeBack(7200, 0);
    popup->ClaimXButton_OnClick();
    Settle();
    EXPECT_TRUE(popups->IsPopupActive(P::NoVideo));
    EXPECT_TRUE(popups->IsPopupActive(P::MoneyOffline));
    EXPECT_TRUE(log->Contains(engine::LogType::Log, "QY-----没有激励视频"));
    EXPECT_FLOAT_EQ(statistics->Coins(), 0.0f);
    // A finished video pays the multiplied amount; a broken-off one nothing.
    popup->AdFinsh(false, "p");
    EXPECT_FLOAT_EQ(statistics->Coins(), 0.0f);
    popup->AdFinsh(true, "p");
    EXPECT_FLOAT_EQ(statistics->Coins(), 3200.0f);
    EXPECT_EQ(proposals->SkippedMoneyForOfflineReward(), 0);
}

}  // namespace
