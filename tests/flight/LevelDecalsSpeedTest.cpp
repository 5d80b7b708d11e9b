/*
 * Checks the x offset a level gives an object so that it meets the penguin while the object drifts
 * with the decal layer. Both tests build a background from one layer template, hand it to the
 * level and ask for the offset at x 100. A decal speed of one has no finite answer and must give
 * zero with a logged error.
 */
#include <cmath>
#include <string>

#include "SourcePaths.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/resources/TemplateRef.h"
#include "support/EngineTest.h"
#include "world/Background.h"

namespace {

// The meeting offset of objects moving with the decal layer, on a background
// whose decals layer has the given speed.
class LevelDecalsSpeedTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/flight/data/anim");
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        penguin = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        // This x is the first term of the expected offset, so changing it changes the number in
        // the second test.
        penguin->transform()->SetPosition({-500.0f, 0.0f, 0.0f});
        level->currentFlyingCharacter = penguin;
    }

    void UseDecals(const char* layerTemplate) {
        auto* background = engine::GameObject::Create("Background")->AddComponent<Background>();
        background->layersTemplates = {engine::TemplateRef(layerTemplate)};
        background->InitBackground(1.0f, 0.0f, false);
        level->SetCurrentBackground(background);
    }

    Level* level = nullptr;
    FlyingCharacter* penguin = nullptr;
};

TEST_F(LevelDecalsSpeedTest, ADecalSpeedOfOneLogsAnErrorInsteadOfDividingByZero) {
    UseDecals("DecalsOneLayer");
    ASSERT_EQ(level->CurrentBackground()->DecalsSpeed().x, 1.0f);
    const float offset = level->GetXOffsetForMeetWithObject(100.0f);
    EXPECT_EQ(offset, 0.0f);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Decals speed of 1 has no meeting offset"));
}

TEST_F(LevelDecalsSpeedTest, OtherDecalSpeedsGiveTheMeetingOffset) {
    // With the penguin at -500 and the object at 100 the first factor is -600. The expected -600
    // therefore needs s / (1 - s) to be 1, which is the case at a speed of 0.5.
    UseDecals("DecalsHalfLayer");
    // (penguin x - x) * s / (1 - s)
    EXPECT_FLOAT_EQ(level->GetXOffsetForMeetWithObject(100.0f), -600.0f);
    EXPECT_TRUE(log->messages(engine::LogType::Error).empty());
}

}  // namespace
