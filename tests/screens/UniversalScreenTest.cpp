/*
 * Drives the game's HUD through engine events and reads its controls back. Each test first sets
 * what the HUD should find at start-up, such as tutorial progress, run count or balance, and then
 * calls MakeHud, which fires the pre-load event and keeps the screen it produced. After that,
 * screen changes, balance changes and level events reach the HUD through the managers the fixture
 * shares, and the checks look at its labels, buttons and flying effects. Animated changes are
 * settled first, except where the test is about the moment in between.
 */
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Template.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "progression/TutorialManager.h"
#include "screens/MenuScreen.h"
#include "screens/UniversalScreen.h"
#include "support/GuiInput.h"
#include "tests/screens/GameGuiFixture.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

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
        // The HUD comes from this list when the pre-load event fires, so the list must be filled
        // before MakeHud runs.
        screens->alwaysExistScreensTypes = {S::Universal};
        tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    }

    // Call this after setting the state the HUD is to start from. Changes made later reach it as
    // live updates, which animate counters and play bursts.
    void MakeHud() {
        GameManager::OnGamePreLoad().Invoke();
        hud = screens->ScreenByType<UniversalScreen>(S::Universal);
        ASSERT_NE(hud, nullptr);
        Settle();
    }

    // Settling lets the show and hide animations end, so callers compare final states and not a
    // control on its way.
    void Show(S type) {
        screens->ShowScreen(type);
        Settle();
    }

    TutorialManager* tutorials = nullptr;
    // Null until MakeHud has run.
    UniversalScreen* hud = nullptr;
};

TEST_F(UniversalScreenTest, EachScreenGetsItsOwnBackButtonAndPlusIcons) {
    tutorials->SetIsRumblehornAbilityTutorialFinished(true);
    MakeHud();
    // Menu stands at both ends of the table: the second visit proves that the settings icon and
    // the plus icons come back after screens that replaced or hid them.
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
        // Both states are checked because a control still animating could be neither shown nor
        // hidden.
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
    // Menu was the last screen with an entry, and its back button was showing.
    EXPECT_TRUE(hud->backButtonAppearControl->IsShown());
}

TEST_F(UniversalScreenTest, BackButtonActsOnTheScreenWhoseSettingsItApplied) {
    tutorials->SetIsRumblehornAbilityTutorialFinished(true);
    MakeHud();
    Show(S::Game);
    // The stand-in run screen has no back action: nothing opens.
    ASSERT_TRUE(testsupport::TapItem(*engine, hud->backButton.get()));
    // A popup on its way in would be active by the time this returns, so the next check cannot
    // pass merely by being early.
    Settle();
    EXPECT_FALSE(popups->IsAnyPopupActive());

    Show(S::Menu);
    ASSERT_TRUE(testsupport::TapItem(*engine, hud->backButton.get()));
    Settle();
    EXPECT_TRUE(popups->IsPopupActive(GUIPopupType::Settings));
}

// The tutorial flag is left unset here. These three screens do show the button in the table test,
// where the flag is the difference.
TEST_F(UniversalScreenTest, BackButtonStaysHiddenUntilTheAbilityTutorialIsFinished) {
    MakeHud();
    for (S type : {S::Menu, S::Game, S::WhackAMole}) {
        SCOPED_TRACE(engine::EnumToString(type));
        Show(type);
        EXPECT_TRUE(hud->backButtonAppearControl->IsHidden());
    }
}

TEST_F(UniversalScreenTest, CountersFollowTheBalanceAsWholeNumbers) {
    // One finished run makes the counters visible from the start.
    statistics->SetMatchesCount(1);
    MakeHud();
    EXPECT_EQ(hud->coinsLabel->Text(), "0");
    EXPECT_TRUE(hud->coinsLabelMoveControl->IsShown());
    statistics->SetCoins(1234.75f);
    // The fraction is cut off, not rounded: 1234.75 would otherwise read 1235.
    EXPECT_EQ(hud->coinsLabel->Text(), "1234");
    statistics->DecreaseCoins(234.75f);
    // The fraction is dropped from the text only. Taking 234.75 from the full balance gives 1000,
    // while taking it from the displayed 1234 would give 999.
    EXPECT_EQ(hud->coinsLabel->Text(), "1000");
    statistics->AddGems(12.0f);
    EXPECT_EQ(hud->gemsLabel->Text(), "12");
    statistics->SetGems(3.0f);
    EXPECT_EQ(hud->gemsLabel->Text(), "3");
}

TEST_F(UniversalScreenTest, OnlyAGrowingBalanceBurstsItsCounter) {
    ASSERT_NE(engine::Instantiate<ParticleSystemManager>("World/ParticleSystemManager"), nullptr);
    statistics->SetMatchesCount(1);
    // The starting balances are set before the HUD exists, so they are its baseline and not growth
    // to celebrate.
    statistics->SetCoins(100.0f);
    statistics->SetGems(100.0f);
    MakeHud();
    // Coins and gems both fall from 100 to 90, one by a decrease and one by a direct set.
    statistics->DecreaseCoins(10.0f);
    statistics->SetGems(90.0f);
    EXPECT_EQ(hud->coinsEffectParentTransform->GetComponentInChildren<ParticleSystemHandler>(), nullptr);
    EXPECT_EQ(hud->gemsEffectParentTransform->GetComponentInChildren<ParticleSystemHandler>(), nullptr);

    // Coins rise from 90 to 120 by a set and gems from 90 to 95 by an add, so what counts is the
    // direction of the change and not the call that made it.
    statistics->SetCoins(120.0f);
    statistics->AddGems(5.0f);
    auto* coins = hud->coinsEffectParentTransform->GetComponentInChildren<ParticleSystemHandler>();
    auto* gems = hud->gemsEffectParentTransform->GetComponentInChildren<ParticleSystemHandler>();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(gems, nullptr);
    EXPECT_TRUE(coins->IsPlaying());
    EXPECT_TRUE(gems->IsPlaying());
}

TEST_F(UniversalScreenTest, CountersAreAwayUntilTheFirstRunAndThenComeIn) {
    statistics->SetCoins(50.0f);
    MakeHud();
    // The label is kept up to date even while its counter is hidden.
    EXPECT_EQ(hud->coinsLabel->Text(), "50");
    EXPECT_TRUE(hud->coinsLabelMoveControl->IsHidden());
    EXPECT_TRUE(hud->gemsLabelMoveControl->IsHidden());
    statistics->SetMatchesCount(1);
    // Two frames are enough for the entrance to begin but not to end.
    engine->RunFrames(2);
    EXPECT_TRUE(hud->coinsLabelMoveControl->IsAnimating());
    Settle();
    EXPECT_TRUE(hud->coinsLabelMoveControl->IsShown());
    EXPECT_TRUE(hud->gemsLabelMoveControl->IsShown());
}

TEST_F(UniversalScreenTest, FlyEffectArrivesAfterItsDurationAndIsCutShortWhenTheMenuShows) {
    MakeHud();
    int arrived = 0;
    hud->PlayGemsFlyEffect({0, 0, 0}, 0.5f, [&] { ++arrived; });
    // Twenty frames must fall short of the half second, and the fifteen that follow must carry the
    // flight past it.
    engine->RunFrames(20);
    EXPECT_EQ(arrived, 0);
    engine->RunFrames(15);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(hud->EffectMoveInfos().empty());

    // A flight of zero length still arrives through the frame update, on the next frame.
    hud->PlayGemsFlyEffect({0, 0, 0}, 0.0f, [&] { ++arrived; });
    engine->RunFrames(1);
    EXPECT_EQ(arrived, 2);

    // Cut short, the flight still delivers, once.
    hud->PlayCoinsFlyEffect({0, 0, 0}, 1.0f, [&] { ++arrived; });
    Show(S::Menu);
    EXPECT_TRUE(hud->EffectMoveInfos().empty());
    EXPECT_EQ(arrived, 3);
    // Thirty-five frames covered half a second above, so ninety outlast the one-second flight and
    // would expose a second delivery.
    engine->RunFrames(90);
    EXPECT_EQ(arrived, 3);
}

TEST_F(UniversalScreenTest, GemsFlyingWhenTheResultsHideAreStillPaid) {
    MakeHud();
    Show(S::LeaderBoard);
    // The gems are paid only by the arrival callback, so the balance shows whether it ran: 0 means
    // lost, 30 paid once, 60 paid twice.
    hud->PlayGemsFlyEffect({0, 0, 0}, 2.0f, [this] { statistics->AddGems(30.0f); });
    engine->RunFrames(10);
    screens->HideCurrentScreen();
    Settle();
    EXPECT_TRUE(hud->EffectMoveInfos().empty());
    EXPECT_FLOAT_EQ(statistics->Gems(), 30.0f);
    EXPECT_EQ(hud->gemsLabel->Text(), "30");
    // Long enough for the full two seconds to pass, had the flight gone on.
    engine->RunFrames(150);
    EXPECT_FLOAT_EQ(statistics->Gems(), 30.0f);
}

}  // namespace

namespace {

// The game's HUD in a run: every digit has its sprite, every banner's sound
// is a sound of the game's library, and a contact streak pops labels that
// all go back to their pool once the run finishes.
TEST_F(UniversalScreenTest, TheGamesHudShowsItsRunHalf) {
    std::ifstream library(GAME_SOURCE_DIR "/assets/templates/Audio/SoundsManager.json");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A library that failed to open would leave the text empty, and every named sound
    // below would then be missed.
    const std::string sounds((std::istreambuf_iterator<char>(library)), std::istreambuf_iterator<char>());
    MakeHud();
    const auto gui = engine::SpriteCollectionData::Load("gui");
    ASSERT_NE(gui, nullptr);
    // Repeated values collapse in the set, so ten entries with one digit listed twice would count
    // as nine and fail.
    std::set<int> digits;
    for (const auto& digit : hud->combosSpritesInfos) {
        EXPECT_TRUE(gui->HasSprite(digit.name)) << digit.name;
        digits.insert(digit.value);
    }
    EXPECT_EQ(digits.size(), 10u);
    EXPECT_TRUE(gui->HasSprite(hud->xSpriteName));
    std::set<AnnouncerType> types;
    for (const auto& entry : hud->announcersControlsInfos) {
        SCOPED_TRACE(engine::EnumToString(entry.info.type));
        types.insert(entry.info.type);
        EXPECT_NE(entry.control, nullptr);
        if (!entry.info.sound.empty()) {
            // This is a plain text search, so it depends on the library file having exactly one
            // space after the colon.
            EXPECT_NE(sounds.find("\"Name\": \"" + entry.info.sound + "\""), std::string::npos);
        }
        // The three phases together are the banner's time on screen; 0.5, 1 and 0.5 seconds, for
        // example, make 2 and pass.
        const float shown = entry.info.initialDuration + entry.info.middleDuration + entry.info.finalDuration;
        EXPECT_GE(shown, 1.5f);
        EXPECT_LE(shown, 2.5f);
    }
    EXPECT_EQ(types.size(), 12u);

    Level::OnLevelStateChanged().Invoke(LevelState::Flying, {});
    for (int count = 1; count <= 4; ++count) {
        // Each contact carries its place in the streak, which is also the coins it pays, and falls
        // in a frame of its own.
        Level::OnCollisionWithObstacle().Invoke(count, {0, 0, 0});
        engine->RunFrame();
    }
    EXPECT_EQ(hud->ComboRewardControls().size(), 4u);
    ASSERT_NE(hud->ShownAnnouncer(), nullptr);
    EXPECT_EQ(hud->ShownAnnouncer()->type, AnnouncerType::Combo);
    EXPECT_EQ(statistics->Coins(), 10.0f);  // 1 + 2 + 3 + 4; the combo banner pays nothing
    Level::OnLevelStateChanged().Invoke(LevelState::Finish, {});
    // No frame runs between the event and this check, so the labels must be released inside the
    // finish handler itself.
    EXPECT_TRUE(hud->ComboRewardControls().empty());
    Settle();
}

}  // namespace
