#include <gtest/gtest.h>

#include <vector>

#include "guikit/screen/ScreenDimensions.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/GameObject.h"
#include "platform/input/UIItem.h"
#include "platform/input/UIManager.h"
#include "platform/render/MeshRenderer.h"
#include "progression/LeagueManager.h"
#include "screens/BigboardMap.h"
#include "screens/EndGamePopup.h"
#include "screens/GUILeaderboardScrollView.h"
#include "screens/LeaderBoardScreen.h"
#include "screens/LeaderboardScrollView.h"
#include "screens/MoneyFlyingPopup.h"
#include "support/GuiInput.h"
#include "tests/screens/ResultsFixture.h"
#include "world/ParticleSystemHandler.h"

namespace {

using S = GUIScreenType;
using P = GUIPopupType;

// The results of a finished run on the screen stack: the menu under them,
// the league map's appearance reported by its event.
class LeaderBoardScreenTest : public screenstest::ResultsFixture {
protected:
    LeaderBoardScreen* ShowResults(float distance) {
        screens->ShowScreen(S::Menu);
        Settle();
        FinishRun(distance);
        screens->ShowScreen(S::LeaderBoard, nullptr, true);
        engine->RunFrames(3 * kSettleFrames);
        return screens->ScreenByType<LeaderBoardScreen>(S::LeaderBoard);
    }

    std::vector<S> Stack() const {
        std::vector<S> types;
        for (const auto& screen : screens->ActiveScreens()) types.push_back(screen->ScreenType());
        return types;
    }

    // The popup on top, once its show has finished, is of the type.
    bool Showing(P type) const {
        GUIPopup* top = TopPopup();
        return top && top->PopupType() == type;
    }

    // The claim button shows after its delay and scale-in.
    void TapClaim() {
        auto* coins = dynamic_cast<MoneyFlyingPopup*>(TopPopup());
        ASSERT_NE(coins, nullptr);
        engine->RunFrames(2 * kSettleFrames);
        ASSERT_TRUE(testsupport::TapItem(*engine, coins->claimButton.get()));
        engine->RunFrames(3 * kSettleFrames);
    }
};

TEST_F(LeaderBoardScreenTest, CrossThenRunCoinsThenBackToTheMenu) {
    int restarts = 0;
    GameManager::OnGameRestart() += [&restarts] { ++restarts; };
    LeaderBoardScreen* results = ShowResults(10.6f);
    ASSERT_NE(results, nullptr);
    ASSERT_NE(results->crossButton, nullptr);
    EXPECT_EQ(results->crossButton->gameObject()->name(), "CrossButton");
    EXPECT_FALSE(results->crossButton->gameObject()->activeSelf());
    EXPECT_FALSE(results->menuLayouter->gameObject()->activeSelf());
    EXPECT_FALSE(results->scrollButton->gameObject()->activeSelf());

    // No bat popups queued: the controls come on the next scheduler tick.
    BigboardMap::OnBigboardAppear().Invoke();
    engine->RunFrames(2);
    EXPECT_TRUE(results->crossButton->gameObject()->activeSelf());
    EXPECT_TRUE(results->menuLayouter->gameObject()->activeSelf());

    ASSERT_TRUE(testsupport::TapItem(*engine, results->crossButton.get()));
    Settle();
    ASSERT_TRUE(Showing(P::MoneyFlying));
    auto* coins = dynamic_cast<MoneyFlyingPopup*>(TopPopup());
    EXPECT_EQ(coins->Coins(), 20);
    EXPECT_EQ(coins->claimLabel->Text(), "20");
    EXPECT_FALSE(coins->claimXButton->gameObject()->activeSelf());
    TapClaim();

    EXPECT_FLOAT_EQ(statistics->Coins(), 20.0f);
    EXPECT_FALSE(popups->IsAnyPopupActive());
    EXPECT_EQ(Stack(), std::vector<S>{S::Menu});
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(engine::UIManager::InputEnabled());
}

// The leaderboard's view settles before its panel has paid the leagues: only
// the panel's finish reveals the cross.
TEST_F(LeaderBoardScreenTest, TheLeaderboardRevealsTheControlsOnlyOnceItsPanelHasFinished) {
    LeaderBoardScreen* results = ShowResults(10.6f);
    ASSERT_NE(results, nullptr);
    LeaderboardScrollView::OnScrollFinish().Invoke();
    engine->RunFrames(2);
    EXPECT_FALSE(results->crossButton->gameObject()->activeSelf());
    GUILeaderboardScrollView::OnScrollFinished().Invoke();
    engine->RunFrames(2);
    EXPECT_TRUE(results->crossButton->gameObject()->activeSelf());
    EXPECT_TRUE(results->menuLayouter->gameObject()->activeSelf());
}

TEST_F(LeaderBoardScreenTest, StoryAndEndGameComeFirstOnceTheLastLeagueIsReached) {
    engine::GameObject::Create("Leagues")->AddComponent<LeagueManager>();  // no league ahead
    LeaderBoardScreen* results = ShowResults(50.0f);
    BigboardMap::OnBigboardAppear().Invoke();
    engine->RunFrames(2);
    ASSERT_TRUE(testsupport::TapItem(*engine, results->crossButton.get()));
    Settle();
    ASSERT_TRUE(Showing(P::ResultHistory));
    // The end-game popup waits in the queue behind the story; the coins are not asked yet.
    ASSERT_EQ(popups->PopupsQueue().size(), 1u);
    EXPECT_EQ(popups->PopupsQueue().front().popupType, P::EndGame);

    ASSERT_TRUE(testsupport::TapItem(*engine, TopPopup()->closeButton.get()));
    engine->RunFrames(2 * kSettleFrames);
    ASSERT_TRUE(Showing(P::EndGame));
    EXPECT_EQ(Stack(), (std::vector<S>{S::Menu, S::LeaderBoard}));  // hiding the story moves nothing
    auto* endGame = dynamic_cast<EndGamePopup*>(TopPopup());
    ASSERT_NE(endGame, nullptr);
    // Its show has finished: the tap event asked for the coins, which wait for it.
    ASSERT_EQ(popups->PopupsQueue().size(), 1u);
    EXPECT_EQ(popups->PopupsQueue().front().popupType, P::MoneyFlying);

    ASSERT_TRUE(testsupport::TapItem(*engine, endGame->okButton.get()));
    engine->RunFrames(2 * kSettleFrames);
    ASSERT_TRUE(Showing(P::MoneyFlying));
    EXPECT_EQ(Stack(), (std::vector<S>{S::Menu, S::LeaderBoard}));
    TapClaim();
    EXPECT_FLOAT_EQ(statistics->Coins(), 100.0f);
    EXPECT_EQ(Stack(), std::vector<S>{S::Menu});

    // The story was seen: the next results go straight to the coins.
    EXPECT_FALSE(statistics->IsResultHistoryAvailable());
    results = ShowResults(60.0f);
    ASSERT_NE(results, nullptr);
    BigboardMap::OnBigboardAppear().Invoke();
    engine->RunFrames(2);
    ASSERT_TRUE(testsupport::TapItem(*engine, results->crossButton.get()));
    Settle();
    EXPECT_TRUE(Showing(P::MoneyFlying));
    EXPECT_TRUE(popups->PopupsQueue().empty());
}

TEST_F(LeaderBoardScreenTest, QueuedBatsDelayTheControls) {
    bits->ReceiveLeagueRewardBit(BitType::Pan);
    ASSERT_TRUE(bits->AreBitPopupsNeeded());
    LeaderBoardScreen* results = ShowResults(30.0f);
    BigboardMap::OnBigboardAppear().Invoke();
    engine->RunFrames(20);  // a third of a second
    EXPECT_FALSE(results->crossButton->gameObject()->activeSelf());
    engine->RunFrames(20);
    EXPECT_TRUE(results->crossButton->gameObject()->activeSelf());
    // The cross leads to the bat popup first.
    ASSERT_TRUE(testsupport::TapItem(*engine, results->crossButton.get()));
    Settle();
    EXPECT_TRUE(Showing(P::Bit));
}

TEST_F(LeaderBoardScreenTest, CrossByLevelState) {
    struct Case {
        LevelState state;
        float distance;
        bool chestGot;
        bool coinsAsked;
        std::vector<S> stackAfterCoins;
    };
    const Case cases[] = {
        {LevelState::Finish, 12.0f, false, true, {S::Menu}},
        // A chest picked up: its popup follows the coins; giving it up closes the results.
        {LevelState::Finish, 12.0f, true, true, {S::Menu}},
        // Not finished yet: the tap is ignored.
        {LevelState::Flying, 12.0f, false, false, {S::Menu, S::LeaderBoard}},
        // No distance: the results simply close.
        {LevelState::Finish, 0.0f, false, false, {S::Menu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state) * 100 + static_cast<int>(c.distance) + (c.chestGot ? 1000 : 0));
        statistics->SetIsGameChestGot(c.chestGot);
        LeaderBoardScreen* results = ShowResults(c.distance);
        ASSERT_NE(results, nullptr);
        level->currentLevelState = c.state;
        BigboardMap::OnBigboardAppear().Invoke();  // the level sets Finish again here
        level->currentLevelState = c.state;
        engine->RunFrames(2);
        ASSERT_TRUE(testsupport::TapItem(*engine, results->crossButton.get()));
        engine->RunFrames(3 * kSettleFrames);
        EXPECT_EQ(Showing(P::MoneyFlying), c.coinsAsked);
        if (c.coinsAsked) TapClaim();
        if (c.chestGot) {
            EXPECT_TRUE(Showing(P::GameChest));
            ASSERT_TRUE(testsupport::TapItem(*engine, TopPopup()->closeButton.get()));
            engine->RunFrames(2 * kSettleFrames);
        }
        EXPECT_EQ(Stack(), c.stackAfterCoins);
        // Clean stack for the next case.
        while (!screens->ActiveScreens().empty()) {
            screens->HideCurrentScreen();
            engine->RunFrames(3 * kSettleFrames);
        }
        statistics->SetIsGameChestGot(false);
    }
}

TEST_F(LeaderBoardScreenTest, EndGameKeepsItsHeartsForItsLife) {
    popups->ShowPopup(P::EndGame);
    Settle();
    auto* endGame = dynamic_cast<EndGamePopup*>(TopPopup());
    ASSERT_NE(endGame, nullptr);
    ParticleSystemHandler* hearts = endGame->MainEffect();
    ASSERT_NE(hearts, nullptr);
    EXPECT_TRUE(hearts->IsPlaying());
    EXPECT_EQ(hearts->transform()->parent(), endGame->effectParentTransform.get());
    endGame->Show(nullptr, true, 0.0f, true);
    EXPECT_EQ(endGame->MainEffect(), hearts);
    ASSERT_TRUE(testsupport::TapItem(*engine, endGame->okButton.get()));
    Settle();
    EXPECT_FALSE(popups->IsAnyPopupActive());
}

// Labels draw on the GUI layer with their English texts, over their panels.
TEST_F(LeaderBoardScreenTest, EveryLabelOfTheResultTemplatesIsShown) {
    const auto check = [](engine::GameObject* root) {
        const auto labels = root->GetComponentsInChildren<SpriteTextMesh>(true);
        EXPECT_FALSE(labels.empty());
        for (SpriteTextMesh* label : labels) {
            SCOPED_TRACE(label->gameObject()->name());
            EXPECT_EQ(label->GetComponent<engine::MeshRenderer>()->sortingLayerName(), "GUI");
            // Amounts and the new bat's best distance are numbers, not keys.
            if (label->gameObject()->name() != "Amount" && label->gameObject()->name() != "Best") {
                EXPECT_NE(LocalisationManager::LocalizedStringOrSource(label->Text()), label->Text());
            }
        }
    };
    check(ShowResults(5.0f)->gameObject());
    for (P type : {P::ResultHistory, P::EndGame, P::Bit, P::GameChest, P::MoneyFlying, P::MoneyOffline}) {
        SCOPED_TRACE(engine::EnumToString(type));
        popups->ShowPopup(type);
        Settle();
        ASSERT_TRUE(Showing(type));
        check(TopPopup()->gameObject());
        TopPopup()->Hide();
        Settle();
    }
}

// The spacer goes through its size setter, as a fixed cell authored in points.
TEST_F(LeaderBoardScreenTest, MoveTouchSizesTheSpacerByTheScreenHeight) {
    LeaderBoardScreen* results = ShowResults(5.0f);
    results->MoveTouch(0.25f);
    auto* reference = engine::GameObject::Create("Cell")->AddComponent<GUILayoutCell>();
    reference->SetSizeValue(static_cast<float>(ScreenDimensions::Height()) * 0.25f);
    EXPECT_FLOAT_EQ(results->underScrollCell->SizeValue(), reference->SizeValue());
}

}  // namespace
