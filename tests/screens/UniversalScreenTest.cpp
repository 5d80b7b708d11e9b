#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "progression/TutorialManager.h"
#include "screens/MenuScreen.h"
#include "screens/UniversalScreen.h"
#include "support/GuiInput.h"
#include "tests/screens/GameGuiFixture.h"

namespace {

using S = GUIScreenType;

// The game's always-present HUD made at start-up, the game's menu and
// stand-ins of the other screens.
class UniversalScreenTest : public screenstest::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        UseScreens({"GUI/Screens/UniversalScreen", "GUI/Screens/MenuScreen", "Screens/Game", "Screens/LeaderBoard",
                    "Screens/DailyGift", "Screens/Roulette", "Screens/WhackAMole", "Screens/Loading"});
        UsePopups({"GUI/Popups/SettingsPopup"});
        screens->alwaysExistScreensTypes = {S::Universal};
        tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    }

    void MakeHud() {
        GameManager::OnGamePreLoad().Invoke();
        hud = screens->ScreenByType<UniversalScreen>(S::Universal);
        ASSERT_NE(hud, nullptr);
        Settle();
    }

    void Show(S type) {
        screens->ShowScreen(type);
        Settle();
    }

    TutorialManager* tutorials = nullptr;
    UniversalScreen* hud = nullptr;
};

TEST_F(UniversalScreenTest, EachScreenGetsItsOwnBackButtonAndPlusIcons) {
    tutorials->SetIsRumblehornAbilityTutorialFinished(true);
    MakeHud();
    const struct {
        S screen;
        bool back;
        const char* icon;
        bool plusIcons;
    } cases[] = {
        {S::Menu, true, "icon_settings", true},      {S::Game, true, "icon_back", false},
        {S::LeaderBoard, false, "icon_back", false}, {S::DailyGift, true, "icon_back", false},
        {S::Roulette, false, "icon_back", false},    {S::WhackAMole, true, "icon_back", false},
        {S::Menu, true, "icon_settings", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.screen));
        Show(c.screen);
        EXPECT_EQ(hud->AppliedSettingsScreen()->ScreenType(), c.screen);
        EXPECT_EQ(hud->backButtonAppearControl->IsShown(), c.back);
        EXPECT_EQ(hud->backButtonAppearControl->IsHidden(), !c.back);
        EXPECT_EQ(hud->backButtonIconSprite->spriteName(), c.icon);
        EXPECT_EQ(hud->coinsLabelPlusIconControl->IsShown(), c.plusIcons);
        EXPECT_EQ(hud->gemsLabelPlusIconControl->IsShown(), c.plusIcons);
        // Either way the plus buttons end inactive: at once, or after the icons hid.
        EXPECT_FALSE(hud->coinsButton->gameObject()->activeSelf());
        EXPECT_FALSE(hud->gemsButton->gameObject()->activeSelf());
    }

    // A screen without an entry leaves everything as it was, the back button's target too.
    GUIScreen* target = hud->AppliedSettingsScreen();
    Show(S::Loading);
    EXPECT_EQ(hud->AppliedSettingsScreen(), target);
    EXPECT_TRUE(hud->backButtonAppearControl->IsShown());
}

TEST_F(UniversalScreenTest, BackButtonActsOnTheScreenWhoseSettingsItApplied) {
    tutorials->SetIsRumblehornAbilityTutorialFinished(true);
    MakeHud();
    Show(S::Game);
    // The stand-in run screen has no back action: nothing opens.
    ASSERT_TRUE(testsupport::TapItem(*engine, hud->backButton.get()));
    Settle();
    EXPECT_FALSE(popups->IsAnyPopupActive());

    Show(S::Menu);
    ASSERT_TRUE(testsupport::TapItem(*engine, hud->backButton.get()));
    Settle();
    EXPECT_TRUE(popups->IsPopupActive(GUIPopupType::Settings));
}

TEST_F(UniversalScreenTest, BackButtonStaysHiddenUntilTheAbilityTutorialIsFinished) {
    MakeHud();
    for (S type : {S::Menu, S::Game, S::WhackAMole}) {
        SCOPED_TRACE(engine::EnumToString(type));
        Show(type);
        EXPECT_TRUE(hud->backButtonAppearControl->IsHidden());
    }
}

TEST_F(UniversalScreenTest, CountersFollowTheBalanceAsWholeNumbers) {
    statistics->SetMatchesCount(1);
    MakeHud();
    EXPECT_EQ(hud->coinsLabel->Text(), "0");
    EXPECT_TRUE(hud->coinsLabelMoveControl->IsShown());
    statistics->SetCoins(1234.75f);
    EXPECT_EQ(hud->coinsLabel->Text(), "1234");
    statistics->DecreaseCoins(234.75f);
    EXPECT_EQ(hud->coinsLabel->Text(), "1000");
    statistics->AddGems(12.0f);
    EXPECT_EQ(hud->gemsLabel->Text(), "12");
    statistics->SetGems(3.0f);
    EXPECT_EQ(hud->gemsLabel->Text(), "3");
}

TEST_F(UniversalScreenTest, CountersAreAwayUntilTheFirstRunAndThenComeIn) {
    statistics->SetCoins(50.0f);
    MakeHud();
    EXPECT_EQ(hud->coinsLabel->Text(), "50");
    EXPECT_TRUE(hud->coinsLabelMoveControl->IsHidden());
    EXPECT_TRUE(hud->gemsLabelMoveControl->IsHidden());
    statistics->SetMatchesCount(1);
    engine->RunFrames(2);
    EXPECT_TRUE(hud->coinsLabelMoveControl->IsAnimating());
    Settle();
    EXPECT_TRUE(hud->coinsLabelMoveControl->IsShown());
    EXPECT_TRUE(hud->gemsLabelMoveControl->IsShown());
}

TEST_F(UniversalScreenTest, FlyEffectArrivesAfterItsDurationAndIsDroppedWhenTheMenuShows) {
    MakeHud();
    int arrived = 0;
    hud->PlayGemsFlyEffect({0, 0, 0}, 0.5f, [&] { ++arrived; });
    engine->RunFrames(20);
    EXPECT_EQ(arrived, 0);
    engine->RunFrames(15);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(hud->EffectMoveInfos().empty());

    hud->PlayGemsFlyEffect({0, 0, 0}, 0.0f, [&] { ++arrived; });
    engine->RunFrames(1);
    EXPECT_EQ(arrived, 2);

    hud->PlayCoinsFlyEffect({0, 0, 0}, 1.0f, [&] { ++arrived; });
    Show(S::Menu);
    EXPECT_TRUE(hud->EffectMoveInfos().empty());
    engine->RunFrames(90);
    EXPECT_EQ(arrived, 2);
}

}  // namespace
