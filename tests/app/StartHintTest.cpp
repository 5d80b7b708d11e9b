// The first start's "Tap to start" on the real assets, at 16:9 and 4:3: once
// the story has closed and the hint is up, its finger points at the bear.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameScene.h"
#include "flight/BeatingCharacter.h"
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
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/GUIScreenType.h"
#include "screens/UniversalScreen.h"
#include "support/RenderCapture.h"
#include "tests/app/InProcessGame.h"

namespace {

using apptest::Aspect;
class StartHintTest : public apptest::SizedGameTest {};

TEST_P(StartHintTest, TheFingerPointsAtTheBear) {
    const int width = GetParam().width;
    const int height = GetParam().height;
    engine::Engine e;
    GameScene scene;
    ASSERT_TRUE(scene.Load());
    UniversalScreen* hud = nullptr;
    GUIControl* help = nullptr;
    // Up once the story has closed itself; then the finger comes in and the course settles.
    int shownFrame = -1;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        engine::TaskPool::WaitUntilIdle(1.0);
        e.RunFrame();
        GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
        GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
        hud = screens ? screens->ScreenByType<UniversalScreen>(GUIScreenType::Universal) : nullptr;
        help = hud ? hud->miniHelpControlInfo.Control() : nullptr;
        const bool up = help && help->gameObject()->activeInHierarchy() && help->IsShown() && hud->fingerAnimation &&
                        hud->fingerAnimation->activeInHierarchy() && popups && !popups->IsAnyPopupActive();
        if (!up) {
            shownFrame = -1;
            continue;
        }
        if (shownFrame < 0) shownFrame = frame;
        if (frame - shownFrame >= 120) break;
    }
    ASSERT_GE(shownFrame, 0) << "no tap-to-start hint with its finger";
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->currentBeatingCharacter, nullptr);
    testsupport::RenderCapture::CaptureToPng(std::string(::testing::TempDir()) + "/start_hint_" + GetParam().name +
                                             ".png");

    const engine::Rect finger = testsupport::RenderCapture::DrawnBox(hud->fingerAnimation.get(), width, height);
    const engine::Rect bear =
        testsupport::RenderCapture::DrawnBox(level->currentBeatingCharacter->gameObject(), width, height);
    ASSERT_GT(finger.width, 0.0f);
    ASSERT_GT(bear.width, 0.0f);
    // The finger points up: its tip (the top of its picture) stands on the bear's.
    const float tipX = finger.x + finger.width / 2;
    const float tipY = finger.y;
    EXPECT_GE(tipX, bear.x);
    EXPECT_LE(tipX, bear.x + bear.width);
    EXPECT_GE(tipY, bear.y) << "the finger's tip floats " << bear.y - tipY << " px above the bear";
    EXPECT_LE(tipY, bear.y + bear.height);
    // The bear stands whole in the screen, and the "Tap to start" plate above
    // it, clear of the bear and its raised bat.
    EXPECT_GE(bear.y, 0.0f);
    EXPECT_LE(bear.y + bear.height, static_cast<float>(height));
    engine::Transform* plate = help->transform()->Find("Plate");
    ASSERT_NE(plate, nullptr);
    const engine::Rect plateBox = testsupport::RenderCapture::DrawnBox(plate->gameObject(), width, height);
    ASSERT_GT(plateBox.width, 0.0f);
    EXPECT_LE(plateBox.y + plateBox.height, bear.y)
        << "the plate covers " << plateBox.y + plateBox.height - bear.y << " px of the bear";
    EXPECT_GE(plateBox.y, 0.0f);
    e.Quit();
}

INSTANTIATE_TEST_SUITE_P(Aspects, StartHintTest,
                         ::testing::Values(Aspect{"Wide", 1920, 1080}, Aspect{"Window", 1280, 720},
                                           Aspect{"Narrow", 1440, 1080}),
                         apptest::AspectName);

}  // namespace
