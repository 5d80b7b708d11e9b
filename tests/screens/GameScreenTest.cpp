/*
 * Runs the game's own run screen over a hand-made level and checks the main button, the distance
 * labels and pointers, the goal effect, the distance bar and the back action. The set-up provides
 * statistics, a level and leagues before it shows the screen, since the screen takes its best
 * distance and its goal from them. Tests then change the level's distance or feed touches, run
 * frames and read the screen's controls.
 */
#include <string>
#include <utility>
#include <vector>

#include "SourcePaths.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/input/UIItem.h"
#include "progression/LeagueKeys.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GameScreen.h"
#include "support/GuiInput.h"
#include "tests/screens/GuiFixture.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

namespace {

// Reports a distance from the level during the frame update, as the shell does.
class DistanceReporter : public engine::Component {
public:
    Level* level = nullptr;
    float distance = 0.0f;
    // The level pointer must be set before the first frame runs, as it is used here without a
    // check.
    void Update() override { level->SetDistance(distance); }
};

// The game's own run screen template over a level whose league goal is 1000,
// with a best distance of 500.
class GameScreenTest : public screenstest::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // Switched only after the base set-up, which builds its GUI root from the test's own
        // folder. The templates named from here on come from the game's assets.
        engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        screens->screenTemplates = {engine::TemplateRef("GUI/Screens/GameScreen")};
        screens->switchPlaneTemplate = engine::TemplateRef("GUI/SwitchPlane");
        popups->popupTemplates = {engine::TemplateRef("GUI/Popups/PausePopup")};

        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        statistics->SetMaxDistance(500);
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        levels->currentLevel = level;
        engine::GameObject* leaguesObject = engine::GameObject::Create("Leagues");
        // The object stays inactive while the leagues are filled in, so the list is complete when
        // it is switched on.
        leaguesObject->SetActive(false);
        auto* leagues = leaguesObject->AddComponent<LeagueManager>();
        for (auto [key, distance] : {std::pair{LeagueKeys::BRONZE_1_LEAGYE_KEYS, 1000.0f},
                                     std::pair{LeagueKeys::BRONZE_2_LEAGYE_KEYS, 3000.0f}}) {
            League league;
            league.leagueKey = key;
            // The index is the list's size before the push, so the two leagues get 0 and 1 and the
            // index matches the position.
            league.leagueIndex = static_cast<int>(leagues->leagues.size());
            league.distanceForReach = distance;
            leagues->leagues.push_back(league);
        }
        leaguesObject->SetActive(true);

        GameScreen::OnMainButtonClicked() += [this] { ++clicks; };
        GameScreen::OnMainButtonReleased() += [this] { ++releases; };
        screens->ShowScreen(GUIScreenType::Game);
        Settle();
        screen = screens->ScreenByType<GameScreen>(GUIScreenType::Game);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // screen and its button without checking them again.
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->mainButton, nullptr);
        // Drops what was logged while the screen was being set up, leaving the log to the test
        // itself.
        log->Clear();
    }

    static std::string Text(const engine::Ref<SpriteTextMesh>& label) { return label ? label->Text() : "<none>"; }

    StatisticsManager* statistics = nullptr;
    Level* level = nullptr;
    GameScreen* screen = nullptr;
    int clicks = 0;
    int releases = 0;
};

TEST_F(GameScreenTest, MainButtonRaisesOnePressAndOneReleasePerTouchOnItOnly) {
    enum class Where { OnButton, Beside };
    struct Case {
        const char* name;
        Where where;
        bool locked;
        bool reactivated;
        int clicks;
        int releases;
    };
    // The last row guards the subscriptions: switching the screen off and on must neither lose the
    // button's events nor double them.
    const Case cases[] = {
        {"a press and a release on the button", Where::OnButton, false, false, 1, 1},
        {"a press beside the button", Where::Beside, false, false, 0, 0},
        {"a press while the GUI is locked", Where::OnButton, true, false, 0, 0},
        {"a press after the screen was switched off and on", Where::OnButton, false, true, 1, 1},
    };
    // A button narrower than the screen, so there is a beside.
    screen->mainButton->GetComponent<engine::BoxCollider>()->size = {200, 100, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = releases = 0;
        if (c.reactivated) {
            screen->gameObject()->SetActive(false);
            screen->gameObject()->SetActive(true);
        }
        // The lock is held in the name of gui and released under the same name at the end of the
        // round; otherwise the following rows would run locked.
        if (c.locked) GUIManager::InputDisable(gui);
        auto at = testsupport::ScreenPointOf(screen->mainButton.get());
        ASSERT_TRUE(at.has_value());
        // The collider is 200 wide, so its edge is 100 from the middle and a shift of 300 lands
        // outside it.
        if (c.where == Where::Beside) at->x += 300.0f;
        engine::Input::FeedTouchBegin(0, *at);
        engine->RunFrame();
        // The press counts on the way down, before the finger lifts; the release may come only
        // after the touch ends.
        EXPECT_EQ(clicks, c.clicks) << "on the way down";
        EXPECT_EQ(releases, 0);
        engine::Input::FeedTouchEnd(0, *at);
        engine->RunFrames(2);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(releases, c.releases);
        if (c.locked) GUIManager::InputEnable(gui);
    }
}

TEST_F(GameScreenTest, DistanceLabelShowsTheGoalAlsoInFramesWithAReportedDistance) {
    EXPECT_EQ(Text(screen->distanceLabel), "1000") << "no distance reported yet: the goal";

    auto* reporter = engine::GameObject::Create("Shell")->AddComponent<DistanceReporter>();
    reporter->level = level;
    // The reported distance goes to the pointer's label, cut to whole units: 987.6 shows 987, 0.4
    // shows 0 and 1234.99 shows 1234. The main label keeps the goal of 1000, even beyond it.
    for (float distance : {987.6f, 0.4f, 1234.99f}) {
        reporter->distance = distance;
        engine->RunFrame();
        EXPECT_EQ(Text(screen->distanceLabel), "1000") << distance;
        EXPECT_EQ(Text(screen->currentDistancePointer.distanceLabel), std::to_string(static_cast<int>(distance)));
    }
    EXPECT_EQ(GameScreen::DistanceText(987.6f), "987");

    // Without the reporter the following frames have no new distance, and the main label must
    // still show the goal.
    engine::Object::Destroy(reporter->gameObject());
    engine->RunFrames(2);
    EXPECT_EQ(Text(screen->distanceLabel), "1000");
}

TEST_F(GameScreenTest, PointersSplitTheirCellsByTheShareOfTheGoal) {
    GameScreen::DistancePointer& current = screen->currentDistancePointer;
    ASSERT_TRUE(current.leftDistanceCell && current.rightDistanceCell);
    // The cells hold 400 together, and the share of the goal decides the split. At 250 of 1000 the
    // right cell gets a quarter, 100, and the left one the remaining 300.
    current.leftDistanceCell->SetFixedSizeValue(150);
    current.rightDistanceCell->SetFixedSizeValue(250);
    level->distance = 250;
    engine->RunFrame();
    EXPECT_FLOAT_EQ(current.rightDistanceCell->SizeValue(), 100);
    EXPECT_FLOAT_EQ(current.leftDistanceCell->SizeValue(), 300);

    level->distance = 5000;  // beyond the goal the pointer stops at its end
    engine->RunFrame();
    EXPECT_FLOAT_EQ(current.rightDistanceCell->SizeValue(), 400);
    EXPECT_FLOAT_EQ(current.leftDistanceCell->SizeValue(), 0);
}

TEST_F(GameScreenTest, BestPointerShowsTheBestUntilTheRunReachesItForGood) {
    GameScreen::DistancePointer& best = screen->maxDistancePointer;
    ASSERT_TRUE(best.pointerObject && best.leftDistanceCell && best.rightDistanceCell);
    // The total comes from the template's own cells, so the check does not depend on their layout
    // sizes. The best of 500 is half the goal of 1000 and must split them evenly.
    const float total = best.leftDistanceCell->SizeValue() + best.rightDistanceCell->SizeValue();
    level->distance = 100;
    engine->RunFrame();
    EXPECT_TRUE(best.pointerObject->activeSelf());
    EXPECT_EQ(Text(best.distanceLabel), "500");
    EXPECT_FLOAT_EQ(best.rightDistanceCell->SizeValue(), total / 2);

    // Equalling the best is enough to remove the pointer. Going back to 100 afterwards shows that
    // it is not worked out anew from the current distance.
    level->distance = 500;
    engine->RunFrame();
    EXPECT_FALSE(best.pointerObject->activeSelf());
    level->distance = 100;
    engine->RunFrames(3);
    EXPECT_FALSE(best.pointerObject->activeSelf()) << "gone for the rest of the run";
}

TEST_F(GameScreenTest, GoalEffectIsMadeOnceAtTheFirstFrameAtTheGoal) {
    // The effect needs the particle manager, which is created and given the preload event before
    // the distance reaches the goal.
    ASSERT_NE(engine::Instantiate<ParticleSystemManager>("World/ParticleSystemManager"), nullptr);
    GameManager::OnGamePreLoad().Invoke();
    engine::Transform* anchor = screen->progressBarEffectParentTransform.get();
    ASSERT_NE(anchor, nullptr);
    level->distance = 999;
    engine->RunFrame();
    EXPECT_TRUE(anchor->GetComponentsInChildren<ParticleSystemHandler>().empty());
    // The first value is exactly the goal, the next two are past it. The count must stay at one,
    // so later frames beyond the goal add no further effect.
    for (float distance : {1000.0f, 1500.0f, 2000.0f}) {
        level->distance = distance;
        engine->RunFrame();
        const auto effects = anchor->GetComponentsInChildren<ParticleSystemHandler>();
        ASSERT_EQ(effects.size(), 1u) << distance;
        EXPECT_TRUE(effects[0]->IsPlaying());
    }
}

TEST_F(GameScreenTest, DistanceBarShowsOnceThePenguinFlies) {
    ASSERT_NE(screen->distanceBarControl, nullptr);
    EXPECT_TRUE(screen->distanceBarControl->IsHidden());
    // The event is raised directly, without a real kick, so only the screen's reaction to the
    // state is tested.
    Level::OnLevelStateChanged().Invoke(LevelState::WaitingKick, {});
    Settle();
    EXPECT_TRUE(screen->distanceBarControl->IsHidden()) << "not during the swing";
    Level::OnLevelStateChanged().Invoke(LevelState::Flying, {});
    Settle();
    EXPECT_TRUE(screen->distanceBarControl->IsShown());
    screen->ShowDistanceBar(false);
    Settle();
    EXPECT_TRUE(screen->distanceBarControl->IsHidden());
    screen->ShowDistanceBar(true);
    Settle();
    EXPECT_TRUE(screen->distanceBarControl->IsShown());
}

TEST_F(GameScreenTest, BackActionOpensOnePausePopup) {
    screen->ApplyBackAction();
    Settle();
    EXPECT_TRUE(popups->IsPopupActive(GUIPopupType::Pause));
    // The second back action comes while the pause is already open. Both lists are checked,
    // because a repeated request could also end up waiting in the queue.
    screen->ApplyBackAction();
    Settle();
    EXPECT_EQ(popups->ActivePopups().size(), 1u);
    EXPECT_TRUE(popups->PopupsQueue().empty()) << "no second pause waits behind the first";

    GUIPopup* pause = popups->ActivePopups().back().get();
    ASSERT_NE(pause->closeButton, nullptr);
    ASSERT_TRUE(testsupport::TapItem(*engine, pause->closeButton.get()));
    Settle();
    EXPECT_FALSE(popups->IsAnyPopupActive());
    // The main button counts a press on the way down, so a tap passing through the popup would
    // have raised this.
    EXPECT_EQ(clicks, 0) << "the tap on the popup does not reach the run";
}

}  // namespace
