#include <string>

#include "flight/CameraController.h"
#include "guikit/screen/ScreenDimensions.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/resources/Template.h"
#include "progression/TutorialManager.h"
#include "screens/GUIManager.h"
#include "screens/GameScreen.h"
#include "screens/TutorialSubScreen.h"
#include "tests/screens/GameGuiFixture.h"

namespace {

// The game's tutorial overlays over the GUI root, whose camera also serves
// as the course camera: the world's origin is the screen's bottom-left.
class TutorialSubScreenTest : public screenstest::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->SetActive(false);
        go->AddComponent<CameraController>()->mainCamera =
            engine::GameObject::Find("GUICamera")->GetComponent<engine::Camera2D>();
        go->SetActive(true);
    }

    TutorialSubScreen* Make() {
        auto* overlays = engine::Instantiate<TutorialSubScreen>("GUI/GameScreenTutorial", gui->transform());
        EXPECT_NE(overlays, nullptr);
        if (overlays) overlays->Initialize(nullptr, CameraController::ScreenToWorldPoint({0, 0, 0}));
        engine->RunFrame();
        return overlays;
    }

    void Seconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(TutorialSubScreenTest, APointAtTheBottomLeftGivesNoBottomSpaceAndTheWholeWidthOnTheRight) {
    TutorialSubScreen* overlays = Make();
    ASSERT_NE(overlays, nullptr);
    const float width = static_cast<float>(ScreenDimensions::Width()) / GUIManager::GUIMultiplier();
    for (TweensControlInfo* info : {&overlays->tapTutorialControlInfo, &overlays->kickTutorialControlInfo,
                                    &overlays->abilityTutorialControlInfo}) {
        ASSERT_NE(info->bottomTweenCellSize, nullptr);
        ASSERT_NE(info->rightTweenCellSize, nullptr);
        EXPECT_NEAR(info->bottomTweenCellSize->beginSize, 0.0f, 0.01f);
        EXPECT_NEAR(info->rightTweenCellSize->beginSize, width, 0.01f);
        EXPECT_TRUE(info->Control()->IsHidden());
    }
}

// The ability hint comes in flight: it stays over the level's point while
// that is well inside the screen, else it stands in the screen's middle.
TEST_F(TutorialSubScreenTest, TheAbilityHintStaysOnTheScreen) {
    TutorialSubScreen* overlays = Make();
    ASSERT_NE(overlays, nullptr);
    const float width = static_cast<float>(ScreenDimensions::Width()) / GUIManager::GUIMultiplier();
    const float height = static_cast<float>(ScreenDimensions::Height()) / GUIManager::GUIMultiplier();
    const struct {
        float x, y;      // the level's point, in fractions of the screen
        float atX, atY;  // where the hint stands
    } cases[] = {{0.0f, 0.0f, 0.5f, 0.5f}, {1.4f, 0.5f, 0.5f, 0.5f}, {0.3f, 0.6f, 0.3f, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const float px = c.x * static_cast<float>(engine::Screen::width());
        const float py = c.y * static_cast<float>(engine::Screen::height());
        overlays->Initialize(nullptr, CameraController::ScreenToWorldPoint({px, py, 0}));
        overlays->EnableAbilityTutorial(true);
        const TweensControlInfo& info = overlays->abilityTutorialControlInfo;
        EXPECT_NEAR(info.bottomTweenCellSize->beginSize, c.atY * height, 1.0f);
        EXPECT_NEAR(info.rightTweenCellSize->beginSize, (1.0f - c.atX) * width, 1.0f);
        overlays->EnableAbilityTutorial(false);
    }
}

// The blocker clears a real-time delay after the latest hint came up, also
// with the game all but stopped; one hint shows at a time.
TEST_F(TutorialSubScreenTest, TheTouchBlockerWaitsRealTimeAfterTheLatestHint) {
    TutorialSubScreen* overlays = Make();
    ASSERT_NE(overlays, nullptr);
    const float delay = 0.5f;
    overlays->delayBeforeTutorialPass = delay;
    for (float timeScale : {1.0f, 0.01f}) {
        SCOPED_TRACE(timeScale);
        engine::Time::SetTimeScale(timeScale);
        overlays->EnableKickTutorial(true);
        EXPECT_TRUE(overlays->IsTouchBlocked());
        Seconds(delay * 0.6f);
        overlays->EnableKickTutorial(true);
        Seconds(delay * 0.6f);
        EXPECT_TRUE(overlays->IsTouchBlocked()) << "the second hint restarted the wait";
        Seconds(delay * 0.6f);
        EXPECT_FALSE(overlays->IsTouchBlocked());
        EXPECT_TRUE(overlays->kickTutorialControlInfo.Control()->IsShown());

        overlays->EnableAbilityTutorial(true);
        EXPECT_TRUE(overlays->kickTutorialControlInfo.Control()->IsHidden());
        overlays->EnableAbilityTutorial(false);  // off before the delay
        Seconds(0.5f);
        EXPECT_TRUE(overlays->abilityTutorialControlInfo.Control()->IsHidden());
        Seconds(delay);
        EXPECT_FALSE(overlays->IsTouchBlocked());
    }
    engine::Time::SetTimeScale(1.0f);
}

// The tutorial manager finds the run screen's overlays and switches the
// kick hint with the hit freeze; without a run screen it only freezes.
TEST_F(TutorialSubScreenTest, TheHitFreezeShowsAndHidesTheKickHint) {
    auto* tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    tutorials->SetIsHitTutorialFreezeActive(true);
    EXPECT_EQ(tutorials->Tutorial(), nullptr);
    tutorials->SetIsHitTutorialFreezeActive(false);

    UseScreens({"GUI/Screens/GameScreen"});
    screens->ShowScreen(GUIScreenType::Game);
    Settle();
    TutorialSubScreen* overlays = tutorials->Tutorial();
    ASSERT_NE(overlays, nullptr);
    EXPECT_EQ(overlays, screens->ScreenByType<GameScreen>(GUIScreenType::Game)->Tutorial());
    tutorials->SetIsHitTutorialFreezeActive(true);
    Settle();
    EXPECT_TRUE(overlays->kickTutorialControlInfo.Control()->IsShown());
    tutorials->SetIsHitTutorialFreezeActive(false);
    Settle();
    EXPECT_TRUE(overlays->kickTutorialControlInfo.Control()->IsHidden());
}

}  // namespace
