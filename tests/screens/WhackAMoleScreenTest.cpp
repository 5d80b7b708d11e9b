/*
 * Tests two separate pieces of the interface, each with its own fixture. The whack-a-mole tests
 * write a small screen template to the test data folder, show the screen through the screen
 * manager, and check how it leaves for the menu, when its mini help appears and whether the game's
 * own template is wired up. The upgrade tests build a flying icon by hand, launch it with
 * ShowUpgrade and run frames until it reports its arrival. Both fixtures subscribe to static
 * events and count the calls, so order and repetition can be checked.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "SourcePaths.h"
#include "flight/GameManager.h"
#include "guikit/LocalisationManager.h"
#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/sprites/Sprite.h"
#include "progression/StatisticsManager.h"
#include "screens/UpgradeControl.h"
#include "screens/WhackAMoleScreen.h"
#include "support/GuiInput.h"
#include "tests/screens/GuiFixture.h"

namespace {

using Modules::Legacy::Tweens::TweenPosition;
using Modules::Legacy::Tweens::TweenScale;

// The whack-a-mole screen over the test GUI, with a mini help that scales in.
class WhackAMoleScreenTest : public screenstest::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // The temporary stream closes at the end of this statement, so the template is complete on
        // disk before any test shows the screen. Its references name objects in the same template.
        // The help scales up from zero, which gives its shown and hidden states a real animation
        // between them, and both animations ignore the time scale.
        std::ofstream(std::filesystem::path(dataDir()) / "templates/Screens/WhackAMole.json") << R"({
          "$type": "Template", "name": "WhackAMole",
          "components": [{"type": "WhackAMoleScreen", "fields": {
            "screenType": "WhackAMole", "isAnimatingIgnoreTimeScale": true,
            "tweensData": [{"tween": {"ref": "Body", "component": "TweenScale"}}],
            "mainButton": {"ref": "Button"}, "miniHelpControlInfo": {"control": {"ref": "Help"}}}}],
          "children": [
            {"name": "Body", "components": [{"type": "TweenScale", "fields": {"duration": 0.25}}]},
            {"name": "Button", "components": [{"type": "BoxCollider", "fields": {"size": [4000, 4000, 1]}},
                                              {"type": "UIItem"}]},
            {"name": "Help", "components": [
              {"type": "GUIControl", "fields": {"isAnimatingIgnoreTimeScale": true,
                                                "tweensData": [{"tween": {"ref": "Help", "component": "TweenScale"}}]}},
              {"type": "TweenScale", "fields": {"duration": 0.25, "beginScale": [0, 0, 1]}}]}]})";
        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        shell = engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        // The handler notes which screen was active at the very moment of the restart. Reading it
        // after the frames have run could not tell a restart before the menu from one after it.
        GameManager::OnGameRestart() += [this] {
            ++restarts;
            restartedOver = screens->LastActiveScreenType();
        };
    }

    // Leaves whatever is showing first, so it can be called repeatedly within a test. The result
    // is null if the screen could not be made, and callers assert on that.
    WhackAMoleScreen* ShowWhackAMole() {
        screens->HideCurrentAndShow(GUIScreenType::WhackAMole);
        Settle();
        return screens->ScreenByType<WhackAMoleScreen>(GUIScreenType::WhackAMole);
    }

    StatisticsManager* statistics = nullptr;
    GameManager* shell = nullptr;
    int restarts = 0;
    // Stays None until a restart happens.
    GUIScreenType restartedOver = GUIScreenType::None;
};

TEST_F(WhackAMoleScreenTest, BackActionLeavesForTheMenuThenRestartsTheGame) {
    WhackAMoleScreen* screen = ShowWhackAMole();
    ASSERT_NE(screen, nullptr);
    // The reference turns null when the screen is destroyed. The raw pointer would not, and must
    // not be used once the frames below have run.
    const engine::Ref<WhackAMoleScreen> watched(screen);
    screen->ApplyBackAction();
    // Two frames are too few for the change of screens to finish, so a restart fired straight from
    // the back action would be caught here.
    engine->RunFrames(2);
    EXPECT_EQ(restarts, 0) << "not before the menu has shown";
    engine->RunFrames(120);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(restartedOver, GUIScreenType::Menu);
    EXPECT_EQ(screens->LastActiveScreenType(), GUIScreenType::Menu);
    EXPECT_EQ(watched, nullptr) << "the screen is destroyed on the way out";
    // The shell keeps its own lock until it has loaded; nothing of the change is left holding one.
    for (const std::string& holder : Holders()) EXPECT_EQ(holder, "Shell");
}

TEST_F(WhackAMoleScreenTest, MiniHelpShowsDuringTheFirstNineFinishedRuns) {
    // Nine is the last count that shows the help and ten the first that does not; zero covers a
    // new player.
    for (int matches : {0, 9, 10}) {
        SCOPED_TRACE(matches);
        // The count is set before the screen is shown, since the help's visibility is settled as
        // the screen comes up.
        statistics->SetMatchesCount(matches);
        WhackAMoleScreen* screen = ShowWhackAMole();
        ASSERT_NE(screen, nullptr);
        GUIControl* help = screen->miniHelpControlInfo.Control();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->IsShown(), matches <= 9);
        // A help that is neither shown nor hidden would be stuck partway through its tween.
        EXPECT_TRUE(help->IsShown() || help->IsHidden());
        // Going back to the menu gives the next count a fresh showing of the screen.
        screens->HideCurrentAndShow(GUIScreenType::Menu);
        Settle();
    }
}

TEST_F(WhackAMoleScreenTest, GameTemplateHasAHittableMainButtonAndAMiniHelp) {
    // From here templates come from the game's assets, so the small one written in SetUp plays no
    // part in this test.
    engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    screens->screenTemplates = {engine::TemplateRef("GUI/Screens/WhackAMoleScreen")};
    WhackAMoleScreen* screen = ShowWhackAMole();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->mainButton, nullptr);
    EXPECT_EQ(screen->mainButton->gameObject()->name(), "MainButton");
    // An empty result would mean that no point on the screen could be found for the button, so a
    // player could not tap it.
    EXPECT_TRUE(testsupport::ScreenPointOf(screen->mainButton.get()).has_value());
    ASSERT_NE(screen->miniHelpControlInfo.Control(), nullptr);
    // The run count was never set in this test, so it is still that of a new player.
    EXPECT_TRUE(screen->miniHelpControlInfo.Control()->IsShown()) << "the first runs show it";
    EXPECT_NE(screen->miniHelpControlInfo.rightTweenCellSize, nullptr);
    EXPECT_NE(screen->miniHelpControlInfo.bottomTweenCellSize, nullptr);
    EXPECT_TRUE(testsupport::TapItem(*engine, screen->mainButton.get())) << "a tap outside the whack state is harmless";
}

// A flying upgrade icon with its level badge, built by hand.
class UpgradeControlTest : public screenstest::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        screenstest::MakeEnglishLocalisation();

        engine::GameObject* root = engine::GameObject::Create("Upgrade");
        // The object stays inactive until every reference below is filled in, so its components
        // first become active with all their parts in place.
        root->SetActive(false);
        upgrade = root->AddComponent<UpgradeControl>();
        upgrade->tweenPosition = root->AddComponent<TweenPosition>();
        // ShowUpgrade scales this base duration. At one second, the scale can be read directly as
        // the flight time.
        upgrade->tweenPosition->duration = 1.0f;
        upgrade->control = root->AddComponent<GUIControl>();
        upgrade->control->isAnimatingIgnoreTimeScale = true;
        GUIControl::TweenData data;
        data.tween = upgrade->tweenPosition;
        upgrade->control->tweensData.push_back(data);
        upgrade->iconSprite = AddChild(root, "Icon")->AddComponent<engine::Sprite>();
        // Starts with a different icon from the one the test passes in, so the final name check
        // proves a replacement.
        upgrade->iconSprite->SetSprite("gui", "icon_play");
        upgrade->levelSprite = AddChild(root, "Badge")->AddComponent<engine::Sprite>();
        upgrade->levelLabel = AddChild(root, "Level")->AddComponent<SpriteTextMesh>();
        // The badge and its label get an offset that is not zero, so that the scaling checked
        // later has something to act on.
        upgrade->levelSprite->transform()->SetLocalPosition({10, 20, 0});
        upgrade->levelLabel->transform()->SetLocalPosition({10, 20, 0});
        root->SetActive(true);
        UpgradeControl::OnUpgradeShowed() += [this] { ++showed; };
    }

    UpgradeControl* upgrade = nullptr;
    // Raised by the control's event at the end of a flight, not at its launch.
    int showed = 0;
};

TEST_F(UpgradeControlTest, FliesTheIconWithABadgeFromLevelTwo) {
    // Level one flies without a badge. The last argument is a depth, which ends up negated as the
    // icon's z: 5 becomes -5.
    upgrade->ShowUpgrade("icon_coin", {0, 0, 0}, {100, 50, 0}, 1, 5.0f);
    EXPECT_FALSE(upgrade->levelSprite->gameObject()->activeSelf());
    EXPECT_FALSE(upgrade->levelLabel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(upgrade->iconSprite->transform()->localPosition().z, -5.0f);
    // Half of the one-second tween gives a flight of half a second, which the frame counts below
    // straddle.
    EXPECT_FLOAT_EQ(upgrade->control->tweensData[0].showDurationScale, 0.5f);
    engine->RunFrames(10);
    EXPECT_EQ(showed, 0) << "the flight takes half a second";
    engine->RunFrames(60);
    EXPECT_EQ(showed, 1);
    EXPECT_EQ(upgrade->transform()->localPosition(), (engine::Vector3{100, 50, 0}));

    // Reusing the same control at level three must bring back the badge that the first flight
    // switched off.
    upgrade->ShowUpgrade("icon_coin", {0, 0, 0}, {100, 50, 0}, 3, 5.0f);
    EXPECT_TRUE(upgrade->levelSprite->gameObject()->activeSelf());
    EXPECT_TRUE(upgrade->levelLabel->gameObject()->activeSelf());
    EXPECT_EQ(upgrade->levelLabel->Text(), "+3");
    const float m = GUIManager::GUIMultiplier();
    // The offset of (10, 20) is multiplied once, even though this is the second flight. Scaling
    // the already scaled position again would give 10 * m * m.
    EXPECT_EQ(upgrade->levelLabel->transform()->localPosition(), (engine::Vector3{10 * m, 20 * m, -5}));
    EXPECT_EQ(upgrade->iconSprite->spriteName(), "icon_coin");
}

}  // namespace
