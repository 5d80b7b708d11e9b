/*
 * Drives the level's developer buttons through real immediate-mode drawing and input, in
 * development builds. A small component raises the debug drawing event, a frame fills the GUI draw
 * list, and the helpers read captions and rectangles from that list to find and tap a button. A
 * test must therefore run a frame before its first tap. The effects are then checked on the level,
 * on the stored settings and on the current background.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/CameraController.h"
#include "flight/DeadCharacter.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomGUI.h"
#include "framework/CustomPrefs.h"
#include "guikit/screen/ScreenDimensions.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/gui/GUI.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/ComponentRegistry.h"
#include "support/EngineTest.h"
#include "world/Background.h"
#include "world/BackgroundManager.h"

#if GAME_DEVELOPMENT_BUILD
namespace {

// Raises the developer overlay's event in every immediate-mode pass.
class OverlayStandIn : public engine::Component {
public:
    void OnGUI() override { CustomGUI::OnDebugGUI().Invoke(); }
};

// The overlay component has to exist before a frame is run, since its OnGUI is what raises the
// event the panel draws in.
class LevelDeveloperPanelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        engine::GameObject::Create("Overlay")->AddComponent<OverlayStandIn>();
    }

    static std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (const auto& draw : engine::GUI::drawList()) {
            if (draw.kind == engine::GUI::DrawCommand::Kind::Button) captions.push_back(draw.text);
        }
        return captions;
    }

    // Taps the middle of the drawn button; input points go up from the bottom.
    void Tap(const std::string& caption) {
        // Searches the buttons drawn by the last frame, so a caption that was not drawn then ends
        // in a test failure rather than in a silent miss.
        for (const auto& draw : engine::GUI::drawList()) {
            if (draw.text != caption) continue;
            const float x = draw.rect.x + draw.rect.width / 2;
            // Drawn rectangles count y down from the top, so the middle is subtracted from the
            // screen height. On a screen 600 high, a button at y 400 and 50 high has its middle at
            // 425 and is tapped at 175.
            const float y = static_cast<float>(engine::Screen::height()) - (draw.rect.y + draw.rect.height / 2);
            engine::Input::FeedTap(0, {x, y});
            engine->RunFrames(3);
            // Leaving at once matters: the frames just run have redrawn the list this loop walks,
            // so neither the iterator nor draw may be used again.
            return;
        }
        ADD_FAILURE() << "no button " << caption;
    }

    Level* level = nullptr;
};

TEST_F(LevelDeveloperPanelTest, SixButtonsWhereTheyBelong) {
    engine->RunFrames(1);
    // The order is the drawing order, and the indices used below depend on it: 0 is the
    // dead-penguin button, 4 the reset and 5 the way back.
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Remove dead /ncharacters", "Video", "Interstitial",
                                                    "Generate missions", "Reset prefs", "Back"}));
    const auto width = static_cast<float>(engine::Screen::width());
    const auto& draws = engine::GUI::drawList();
    EXPECT_EQ(draws[0].rect.x, static_cast<float>((ScreenDimensions::Width() - 100) / 2));
    EXPECT_EQ(draws[4].rect.x, width - 100);
    EXPECT_EQ(draws[4].rect.y, 400);
    EXPECT_EQ(draws[5].rect.x, width - 200);
}

TEST_F(LevelDeveloperPanelTest, RemovingTheDeadPenguinsClearsTheRunAndTheStore) {
    CustomPrefs::SetString("dead_characters", R"([{"xPosition":-1200,"animationName":"","skinName":""}])");
    engine::Ref<DeadCharacter> dead = engine::GameObject::Create("Dead")->AddComponent<DeadCharacter>();
    level->deadFlyingCharacters.push_back(dead);
    // The entry mirrors the object pushed above. The two lists are filled in step, as the level
    // pairs a placed dead penguin with its stored data.
    level->deadFlyingCharacterEntries.push_back({-1200, "", ""});
    engine->RunFrames(1);
    Tap("Remove dead /ncharacters");
    EXPECT_TRUE(level->deadFlyingCharacters.empty());
    // The reference reads as null once its object is destroyed, so this proves the object itself
    // is gone and not just its place in the list.
    EXPECT_EQ(dead.get(), nullptr);
    // The "unset" fallback would come back if the key had been deleted, which tells an overwritten
    // store from a missing one.
    EXPECT_EQ(CustomPrefs::GetString("dead_characters", "unset"), "");
    EXPECT_TRUE(level->DeadFlyingCharactersSettings().empty());
}

TEST_F(LevelDeveloperPanelTest, ResettingWipesEveryStoredSetting) {
    engine::PlayerPrefs::SetInt("QY_Show", 1);
    CustomPrefs::SetInt("coins_count", 10);
    engine->RunFrames(1);
    Tap("Reset prefs");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("QY_Show"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("coins_count"));
}

TEST_F(LevelDeveloperPanelTest, BackWalksTheLocations) {
    engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/world/data");
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    // The object stays inactive while it is being wired, so that the controller wakes with
    // mainCamera already set. The background manager below gets its template list the same way.
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<CameraController>();
    auto* lens = cameraObject->AddComponent<engine::Camera2D>();
    camera->mainCamera = lens;
    cameraObject->SetActive(true);
    engine::GameObject* go = engine::GameObject::Create("Backgrounds");
    go->SetActive(false);
    auto* backgrounds = go->AddComponent<BackgroundManager>();
    for (const char* name : {"Start", "Snow", "Ice", "Tundra"}) {
        backgrounds->backgroundsTemplates.emplace_back(std::string("Backgrounds/") + name);
    }
    go->SetActive(true);
    level->SetCurrentBackground(
        backgrounds->CreateBackground(BackgroundType::SnowArcticLocation, level->transform(), true, true));
    // Draws the buttons for the first tap. Later taps find the list left by the frames that Tap
    // itself runs.
    engine->RunFrames(1);
    // The walk starts at Snow, so the first tap must give Ice and the second Tundra.
    for (BackgroundType next : {BackgroundType::IceArcticLocation, BackgroundType::TundraLocation}) {
        Tap("Back");
        ASSERT_NE(level->CurrentBackground(), nullptr);
        EXPECT_EQ(level->CurrentBackground()->GetBackgroundType(), next);
    }
}

TEST_F(LevelDeveloperPanelTest, NothingIsDrawnOutsideDevelopment) {
    engine::Debug::SetDebugBuild(false);
    engine->RunFrames(1);
    EXPECT_TRUE(Captions().empty());
    // The flag is shared by the whole process and has to go back on for later tests. The check
    // above is an EXPECT, so a failure there still reaches this line.
    engine::Debug::SetDebugBuild(true);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(OverlayStandIn);
#endif
