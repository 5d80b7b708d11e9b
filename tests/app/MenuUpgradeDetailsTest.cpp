// The menu over the start scene on the real assets, at 16:9, the window's
// 1280 x 720 and 4:3: the open upgrade slot's details stand clear of the bear
// and of the "Tap to start" plate, inside the screen.
#include <gtest/gtest.h>

#include <string>

#include "app/GameScene.h"
#include "flight/BeatingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "guikit/control/GUIControl.h"
#include "platform/Engine.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/tasks/TaskPool.h"
#include "progression/TutorialManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/GUIScreenType.h"
#include "screens/GUIUpgradeControl.h"
#include "screens/MenuScreen.h"
#include "screens/UniversalScreen.h"
#include "support/RenderCapture.h"
#include "tests/app/InProcessGame.h"

namespace {

using apptest::Aspect;
// Brings the game to its start scene, marks the tutorials finished and goes back to the menu, so
// that an upgrade slot stands open as for a returning player. It then measures, in pixels of the
// tested screen size, the boxes that the slot's details, the bear and the hint's plate are drawn
// in, and compares them. The order matters: the tutorial flags are set before the menu is shown,
// and the measuring waits until the menu has had time to settle.
class MenuUpgradeDetailsTest : public apptest::SizedGameTest {};

TEST_P(MenuUpgradeDetailsTest, TheOpenSlotsDetailsStandClearOfTheBear) {
    const int width = GetParam().width;
    const int height = GetParam().height;
    engine::Engine e;
    GameScene scene;
    ASSERT_TRUE(scene.Load());
    // The first start's story closes itself; then the start scene waits for the tap.
    int settled = -1;
    // Here settled is the frame at which the current stretch of waiting began, or -1. Waiting from
    // frame 300 on ends the loop at frame 360; a popup at frame 320 sets it back to -1 and the 60
    // frames start over. The cap is 5400 frames.
    for (int frame = 0; frame < 60 * 90 && (settled < 0 || frame - settled < 60); ++frame) {
        engine::TaskPool::WaitUntilIdle(1.0);
        e.RunFrame();
        GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
        LevelsManager* levels = LevelsManager::InstanceIfExist();
        Level* level = levels ? levels->CurrentLevel() : nullptr;
        // The level's state alone isn't enough, because a popup can still be open over the start
        // scene.
        const bool waiting =
            popups && !popups->IsAnyPopupActive() && level && level->CurrentLevelState() == LevelState::WaitingJump;
        if (!waiting) {
            settled = -1;
        } else if (settled < 0) {
            settled = frame;
        }
    }
    ASSERT_GE(settled, 0) << "the start scene never waited for the tap";
    // A player past the tutorials, back in the menu.
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    ASSERT_NE(tutorials, nullptr);
    tutorials->SetIsUpgradeTutorialFinished(true);
    tutorials->SetIsRumblehornAbilityTutorialFinished(true);
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    ASSERT_NE(screens, nullptr);
    // Back to the menu as the HUD's back button leaves a run.
    screens->HideCurrentAndShow(
        GUIScreenType::Menu,
        [](GUIControl*) {
            if (GameManager* game = GameManager::InstanceIfExist()) game->RestartGame();
        },
        true, true, false);
    // These frames give the change of screen and the restarted level time to come to rest; boxes
    // taken in mid-movement would say nothing about the final layout.
    for (int frame = 0; frame < 240; ++frame) {
        engine::TaskPool::WaitUntilIdle(1.0);
        e.RunFrame();
    }
    // Taken before the checks, so a failed one leaves a picture to look at, with the aspect's name
    // keeping the three apart.
    testsupport::RenderCapture::CaptureToPng(std::string(::testing::TempDir()) + "/menu_details_" + GetParam().name +
                                             ".png");
    auto* menu = screens->ScreenByType<MenuScreen>(GUIScreenType::Menu);
    ASSERT_NE(menu, nullptr);
    GUIControl* details = nullptr;
    for (const auto& control : menu->MovingMenuControls()) {
        auto* slot = dynamic_cast<GUIUpgradeControl*>(control.get());
        // The cast drops menu controls that aren't upgrade slots. Should several slots be visible,
        // the last one is measured.
        if (slot && slot->IsVisible() && slot->visibilityControl) details = slot->visibilityControl.get();
    }
    ASSERT_NE(details, nullptr) << "no upgrade slot is open";
    // The level is looked up again rather than kept from the waiting loop, since RestartGame has
    // been asked for in between.
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    ASSERT_TRUE(level && level->currentBeatingCharacter);

    // Both boxes are measured at the same width and height, so they share one pixel space and can
    // be compared with each other and with the screen's edges.
    const engine::Rect box = testsupport::RenderCapture::DrawnBox(details->gameObject(), width, height);
    const engine::Rect bear =
        testsupport::RenderCapture::DrawnBox(level->currentBeatingCharacter->gameObject(), width, height);
    // An empty box overlaps nothing, so the checks below would pass without having tested
    // anything.
    ASSERT_GT(box.width, 0.0f) << "the details draw nothing";
    ASSERT_GT(bear.width, 0.0f);
    EXPECT_FALSE(box.Overlaps(bear)) << "the details cover " << box.x + 0.0f - (bear.x + bear.width)
                                     << " px of the bear's side";
    EXPECT_GE(box.x, 0.0f);
    EXPECT_LE(box.x + box.width, static_cast<float>(width));
    EXPECT_LE(box.y + box.height, static_cast<float>(height));
    auto* hud = screens->ScreenByType<UniversalScreen>(GUIScreenType::Universal);
    GUIControl* help = hud ? hud->miniHelpControlInfo.Control() : nullptr;
    // The hint needn't be up over the menu; the plate is compared only when it is showing.
    if (help && help->gameObject()->activeInHierarchy() && help->IsShown()) {
        if (engine::Transform* plate = help->transform()->Find("Plate")) {
            const engine::Rect plateBox = testsupport::RenderCapture::DrawnBox(plate->gameObject(), width, height);
            EXPECT_FALSE(box.Overlaps(plateBox)) << "the details under the tap-to-start plate";
        }
    }
    e.Quit();
}

// The first two sizes are both 16:9 (1920 / 1080 = 1280 / 720 = 1.78) and differ in scale only;
// 1440 / 1080 = 1.33 is the 4:3 case, with less width for the details beside the bear.
INSTANTIATE_TEST_SUITE_P(Aspects, MenuUpgradeDetailsTest,
                         ::testing::Values(Aspect{"Wide", 1920, 1080}, Aspect{"Window", 1280, 720},
                                           Aspect{"Narrow", 1440, 1080}),
                         apptest::AspectName);

}  // namespace
