// The course camera's dimming on the real assets, at 16:9 and 4:3: it dims
// the course to the screen's edges and corners, with no undimmed frame.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/GameScene.h"
#include "flight/CameraController.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "guikit/control/GUIControl.h"
#include "platform/Engine.h"
#include "platform/camera/Screen.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/Image.h"
#include "platform/tasks/TaskPool.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/GUIScreenType.h"
#include "screens/UniversalScreen.h"
#include "support/RenderCapture.h"
#include "tests/app/InProcessGame.h"

namespace {

using apptest::Aspect;
class CourseFadeTest : public apptest::SizedGameTest {};

TEST_P(CourseFadeTest, DimsTheCourseToTheScreensEdges) {
    const int width = GetParam().width;
    const int height = GetParam().height;
    engine::Engine e;
    GameScene scene;
    ASSERT_TRUE(scene.Load());
    // The splash goes (after seconds of real time), the story closes itself; then the start scene shows
    // its tap-to-start hint.
    Level* level = nullptr;
    bool waiting = false;
    const auto splashGone = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int frame = 0; frame < 60 * 600 && !waiting; ++frame) {
        apptest::RunFrames(e, 1);
        GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
        GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
        LevelsManager* levels = LevelsManager::InstanceIfExist();
        level = levels ? levels->CurrentLevel() : nullptr;
        auto* hud = screens ? screens->ScreenByType<UniversalScreen>(GUIScreenType::Universal) : nullptr;
        GUIControl* help = hud ? hud->miniHelpControlInfo.Control() : nullptr;
        waiting = help && help->gameObject()->activeInHierarchy() && help->IsShown() && popups &&
                  !popups->IsAnyPopupActive() && level && std::chrono::steady_clock::now() > splashGone;
    }
    ASSERT_TRUE(waiting) << "no tap-to-start hint";
    apptest::RunFrames(e, 60);
    CameraController* camera = CameraController::InstanceIfExist();
    ASSERT_NE(camera, nullptr);
    // The hint's finger moves: the picture is compared with itself dimmed
    // in one frame each, both taken with the HUD as it stands.
    const engine::Image clear = testsupport::RenderCapture::Capture(width, height);
    camera->ChangeFade(false, true, 0.05f, level);
    apptest::RunFrames(e, 20);
    const engine::Image dimmed = testsupport::RenderCapture::CaptureToPng(
        std::string(::testing::TempDir()) + "/course_fade_" + GetParam().name + ".png", nullptr, width, height);
    camera->ChangeFade(false, false, 0.05f, level);
    ASSERT_EQ(dimmed.width, width);
    // Along each edge of the screen, below the HUD and over the course, every
    // pixel is darker than it was (the fade is black at 0.6).
    int undimmed = 0, checked = 0;
    const auto check = [&](int x, int y) {
        const engine::Color32 a = clear.GetPixel(x, y);
        const engine::Color32 b = dimmed.GetPixel(x, y);
        const int before = a.r + a.g + a.b;
        const int after = b.r + b.g + b.b;
        ++checked;
        if (before > 60 && after > before * 7 / 10) ++undimmed;
    };
    for (int y = height / 2; y < height; ++y) {
        check(0, y);
        check(width - 1, y);
    }
    for (int x = 0; x < width; ++x) check(x, height - 1);
    EXPECT_EQ(undimmed, 0) << "of " << checked << " edge pixels";
    e.Quit();
}

INSTANTIATE_TEST_SUITE_P(Aspects, CourseFadeTest,
                         ::testing::Values(Aspect{"Window", 1280, 720}, Aspect{"Narrow", 960, 720}),
                         apptest::AspectName);

}  // namespace
