// The chest popups over the game's templates: the run's chest taken for free
// or for gems or given up, and the second chest's rewarded video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/device/Analytics.h"
#include "platform/input/UIItem.h"
#include "platform/input/UIManager.h"
#include "progression/RouletteManager.h"
#include "publisher/ad/QuelbyADRewardLogic.h"
#include "screens/GUIChest.h"
#include "screens/GameChestPopup.h"
#include "screens/SecondChestPopup.h"
#include "support/GuiInput.h"
#include "tests/screens/ResultsFixture.h"

namespace {

using P = GUIPopupType;
using S = GUIScreenType;

// Each test starts from a finished run with the leaderboard on screen and analytics able to leave,
// so a popup's effect shows in three places: the gem balance, the screen that ends up on top, and
// the recorded skip events.
class ChestPopupsTest : public screenstest::ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        screens->screenTemplates.emplace_back("GUI/Screens/RouletteScreen");
        popups->popupTemplates.emplace_back("GUI/Popups/SecondChestPopup");
        auto* roulette = engine::GameObject::Create("Roulette")->AddComponent<RouletteManager>();
        // The roulette is given one common reward, a fixed 10 gems. The tests check only that the
        // roulette screen appears, so no test depends on what is drawn.
        roulette->commonRewards = {RouletteRewardInfo(RouletteRewardType::GemsMedium, 10, 10, engine::AnimationCurve(),
                                                      0, 0, engine::AnimationCurve(), "roulette_gems_medium", 0, 4)};
        // The cases below sit around this price: 12 gems pay it exactly and 11 fall one short.
        proposals->gemsPriceForGameChest = 12;
        engine::Debug::SetDebugBuild(false);  // analytics only leave release builds
        FinishRun(300.0f);
        screens->ShowScreen(S::LeaderBoard);
        Settle();
    }

    template <class T>
    T* Open(P type) {
        // Returns null when the popup on top is not a T, for instance because the requested one
        // never opened, so callers check the pointer before using it.
        popups->ShowPopup(type, nullptr, false, true, false);
        Settle();
        return dynamic_cast<T*>(TopPopup());
    }

    static std::vector<std::string> SkipPlacements() {
        std::vector<std::string> placements;
        // Keeps the order in which the events were recorded. A video_skip event without a string
        // placement makes at() or std::get throw, which fails the test.
        for (const auto& e : engine::Analytics::RecordedEvents()) {
            if (e.name == "video_skip") placements.push_back(std::get<std::string>(e.parameters.at("placement")));
        }
        return placements;
    }

    bool RouletteShown() {
        // The screen counts as shown only after its show animation has ended. The type is compared
        // first, so the lookup is dereferenced only once the roulette is the active screen.
        return screens->LastActiveScreenType() == S::Roulette &&
               !screens->ScreenByType<GUIScreen>(S::Roulette)->IsAnimating();
    }
};

TEST_F(ChestPopupsTest, TheRunsChestIsFreeForTheFirstRunsThenCostsGems) {
    const struct {
        int matches;
        float gems;
        bool free;
        bool taken;
        float gemsLeft;
    } cases[] = {{1, 0, true, true, 0}, {2, 5, true, true, 5}, {3, 12, false, true, 0}, {4, 11, false, false, 11}};
    // Runs 1 and 2 are free and leave the balance as it was, so 5 gems stay 5. Run 3 pays 12 of 12
    // and ends at 0. Run 4 has 11 gems, so the tap lands but buys nothing and the popup stays
    // open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matches);
        statistics->SetMatchesCount(c.matches);
        statistics->SetGems(c.gems);
        statistics->SetIsGameChestGot(true);
        auto* popup = Open<GameChestPopup>(P::GameChest);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->IsFreeChest(), c.free);
        EXPECT_EQ(popup->claimButton->gameObject()->activeSelf(), c.free);
        EXPECT_EQ(popup->claimGemsButton->gameObject()->activeSelf(), !c.free);
        // The price label is filled in even when the chest is free and the gem button is hidden.
        EXPECT_EQ(popup->claimGemsLabel->Text(), "12");
        EXPECT_EQ(popup->chestAnimation->AnimationName(), popup->idleAnimationName);
        ASSERT_TRUE(testsupport::TapItem(*engine, (c.free ? popup->claimButton : popup->claimGemsButton).get()));
        if (c.free) {
            // The claim holds the GUI until the roulette has shown.
            EXPECT_FALSE(engine::UIManager::InputEnabled());
        }
        // Leaves time for the popup to hide and the roulette to finish its own animation, since
        // RouletteShown rejects a screen still moving.
        engine->RunFrames(3 * kSettleFrames);
        EXPECT_FLOAT_EQ(statistics->Gems(), c.gemsLeft);
        EXPECT_EQ(popups->IsPopupActive(P::GameChest), !c.taken);
        EXPECT_EQ(RouletteShown(), c.taken);
        if (c.taken) {
            EXPECT_TRUE(engine::UIManager::InputEnabled());
            EXPECT_TRUE(statistics->IsGameChestGot());  // the level finishes the run when the roulette hides
            // Puts the leaderboard back so the next case opens its popup over the same screen. In
            // the refused case the roulette never came, and hiding the popup is enough.
            screens->HideCurrentAndShow(S::LeaderBoard, nullptr, false, true, false);
        } else {
            popup->Hide();
        }
        Settle();
    }
    // Neither a claim nor a plain Hide counts as a skip; only the close button reports one.
    EXPECT_TRUE(SkipPlacements().empty());
}

TEST_F(ChestPopupsTest, GivingTheChestUpAfterItsCloseDelayLeavesTheResults) {
    statistics->SetMatchesCount(5);
    statistics->SetIsGameChestGot(true);
    popups->ShowPopup(P::GameChest, nullptr, false, true, false);
    engine->RunFrames(kSettleFrames);
    auto* popup = dynamic_cast<GameChestPopup*>(TopPopup());
    ASSERT_NE(popup, nullptr);
    // Guards the premise of the next tap: at 60 frames a second the settling time must be shorter
    // than the close delay, or the button would already be there to hit.
    ASSERT_LT(kSettleFrames / 60.0f, popup->closeButtonAppearDelay);
    EXPECT_FALSE(testsupport::TapItem(*engine, popup->closeButton.get()));
    EXPECT_TRUE(popups->IsPopupActive(P::GameChest));
    // Runs the whole delay on top of the frames already spent, so the button is surely due by now.
    engine->RunFrames(static_cast<int>(popup->closeButtonAppearDelay * 60.0f));
    ASSERT_TRUE(testsupport::TapItem(*engine, popup->closeButton.get()));
    engine->RunFrames(3 * kSettleFrames);
    // Giving up clears the flag at once, whereas a claim leaves it set for the level to deal with.
    EXPECT_FALSE(statistics->IsGameChestGot());
    EXPECT_FALSE(popups->IsPopupActive(P::GameChest));
    EXPECT_NE(screens->LastActiveScreenType(), S::LeaderBoard);
    EXPECT_EQ(SkipPlacements(), std::vector<std::string>{"FreeChestResult"});
}

TEST_F(ChestPopupsTest, TheSecondChestOpensTheRouletteOnceForAWatchedVideo) {
    // The test plays the ad itself: ADReady decides whether a video can start, and calling
    // OnAdFinshResult stands for its end.
    auto* videos = QuelbyMoveBehaviourSingleton<QuelbyADRewardLogic>::Instance();
    auto* popup = Open<SecondChestPopup>(P::SecondChest);
    ASSERT_NE(popup, nullptr);
    auto* chest = popup->GetComponentInChildren<GUIChest>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->chestAnimation->AnimationName(), GUIChest::ANIMATION_APPEAR);

    // No video ready: the no-video popup over it.
    videos->ADReady = false;
    popup->WatchButton_OnClick();
    Settle();
    EXPECT_TRUE(popups->IsPopupActive(P::NoVideo));
    EXPECT_TRUE(popups->IsPopupActive(P::SecondChest));
    // The no-video popup was opened last, so it is at the back of the list; hiding it uncovers the
    // chest popup.
    popups->ActivePopups().back()->Hide();
    Settle();

    videos->ADReady = true;
    popup->WatchButton_OnClick();
    ASSERT_TRUE(videos->OnAdFinshResult);
    // A video closed early must leave the popup open and the callback usable, because the same
    // callback then delivers the success.
    videos->OnAdFinshResult(false, "closed early");
    Settle();
    EXPECT_TRUE(popups->IsPopupActive(P::SecondChest));
    videos->OnAdFinshResult(true, "done");
    // The reward logic keeps the callback: a late second completion does nothing.
    videos->OnAdFinshResult(true, "again");
    engine->RunFrames(3 * kSettleFrames);
    EXPECT_FALSE(popups->IsPopupActive(P::SecondChest));
    EXPECT_TRUE(RouletteShown());
    videos->OnAdFinshResult(true, "after the popup is gone");
    engine->RunFrames(kSettleFrames);
    EXPECT_TRUE(RouletteShown());
    EXPECT_TRUE(SkipPlacements().empty());
}

TEST_F(ChestPopupsTest, ClosingTheSecondChestReportsItsSkip) {
    // The handler is called directly, so this test does not wait for a close button to appear.
    Open<SecondChestPopup>(P::SecondChest)->CloseButton_OnClick();
    Settle();
    EXPECT_FALSE(popups->IsPopupActive(P::SecondChest));
    EXPECT_EQ(SkipPlacements(), std::vector<std::string>{"SecondChestMenu"});
}

}  // namespace
