#include <gtest/gtest.h>

#include "SourcePaths.h"
#include "flight/CameraController.h"
#include "flight/Ground.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/sprites/BaseSprite.h"
#include "support/EngineTest.h"

namespace {

using Tiles = std::vector<engine::Ref<engine::GameObject>>;

// A ground with one candidate per piece: start and end 20 wide, the middle
// 100 wide and switched from its blood sprite to the snow one when placed.
class GroundTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/flight/data");
        ground = engine::GameObject::Create("Ground")->AddComponent<Ground>();
        const std::vector<Ground::GroundTileTypeInfo> snow = {{Ground::GroundTileType::Blood, "blood_middle"},
                                                              {Ground::GroundTileType::Snow, "snow_middle"}};
        ground->initialTilesList = {{engine::TemplateRef("Tiles/Start"), {}}};
        ground->middleTilesList = {{engine::TemplateRef("Tiles/Middle"), snow}};
        ground->finalTilesList = {{engine::TemplateRef("Tiles/End"), {}}};
        ground->relativeSpeed = {1.0f, 0.5f};
    }

    static float X(const Tiles& tiles, std::size_t i = 0) { return tiles[i]->transform()->position().x; }
    static float RightBorder() {
        return CameraController::ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0, 0}).x +
               Ground::MIN_OUT_OF_CAMERA_BACKGROUND_WIDTH;
    }

    Ground* ground = nullptr;
};

TEST_F(GroundTest, OneContactDrawsOneTrackOnTheGroundLine) {
    ground->StartDrawing({-500.0f, 37.0f, 0.0f});
    ASSERT_EQ(ground->initialSpriteObjectsList.size(), 1u);
    ASSERT_EQ(ground->middleSpriteObjectsList.size(), 1u);
    ASSERT_EQ(ground->finalSpriteObjectsList.size(), 1u);
    EXPECT_EQ(ground->middleSpriteObjectsList[0]->transform()->position(), (engine::Vector3{-500.0f, 0.0f, 0.0f}));
    ASSERT_NE(ground->middleCollisionSprite.get(), nullptr);
    EXPECT_EQ(ground->middleCollisionSprite->spriteName(), "snow_middle");
    EXPECT_EQ(ground->middleSpriteObjectsList[0]->transform()->parent(), ground->transform());

    // A second contact while the track is open places nothing and leaves the middle alone.
    ground->StartDrawing({-900.0f, 0.0f, 0.0f});
    EXPECT_EQ(ground->middleSpriteObjectsList.size(), 1u);
    EXPECT_FLOAT_EQ(X(ground->middleSpriteObjectsList), -500.0f);
    // The untyped start and end pieces keep their sprites and say so.
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "Cant find skin with type Snow"));
}

TEST_F(GroundTest, OpenTrackStretchesWithTheCameraOnly) {
    ground->StartDrawing({0.0f, 0.0f, 0.0f});
    engine::Transform* middle = ground->middleCollisionSprite->transform();

    // With the camera still, nothing grows.
    ground->UpdateGround({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(middle->localScale().x, 0.0f) << "no width needed yet";
    EXPECT_FLOAT_EQ(X(ground->middleSpriteObjectsList), 0.0f);

    // 200 of camera movement: the middle needs 100, moves left by 50, and with
    // the whole track by 200 x the relative speed; the end moves another 100.
    ground->UpdateGround({-200.0f, 40.0f});
    EXPECT_FLOAT_EQ(ground->neededWidth, 100.0f);
    EXPECT_NEAR(ground->middleCollisionSprite->bounds().size().x, 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(X(ground->middleSpriteObjectsList), -250.0f);
    EXPECT_FLOAT_EQ(X(ground->finalSpriteObjectsList), -300.0f);
    EXPECT_FLOAT_EQ(X(ground->initialSpriteObjectsList), -200.0f);
    EXPECT_FLOAT_EQ(ground->initialSpriteObjectsList[0]->transform()->position().y, -20.0f);

    // Closed, the track moves but no longer grows.
    ground->isCollising = false;
    ground->UpdateGround({-200.0f, 0.0f});
    EXPECT_FLOAT_EQ(ground->neededWidth, 100.0f);
    EXPECT_FLOAT_EQ(X(ground->middleSpriteObjectsList), -450.0f);
}

struct RecycleCase {
    float beyond;  // x of the pieces past the recycling border
    bool endsGone;
    bool middleGone;
};

// Start and end pieces go as soon as they pass the border; the middle only
// once its x less its width does.
TEST_F(GroundTest, FarPiecesGoBackToTheirPools) {
    const RecycleCase cases[] = {
        {0.0f, false, false}, {0.5f, true, false}, {100.0f, true, false}, {100.5f, true, true}};
    for (const RecycleCase& c : cases) {
        ground->isCollising = false;
        ground->middleCollisionSprite = {};
        ground->initialSpriteObjectsList.clear();
        ground->middleSpriteObjectsList.clear();
        ground->finalSpriteObjectsList.clear();
        ground->StartDrawing({RightBorder() + c.beyond, 0.0f, 0.0f});
        ground->isCollising = false;
        engine::GameObject* middle = ground->middleSpriteObjectsList[0].get();
        ground->UpdateGround({0.0f, 0.0f});
        EXPECT_EQ(ground->initialSpriteObjectsList.empty(), c.endsGone) << c.beyond;
        EXPECT_EQ(ground->finalSpriteObjectsList.empty(), c.endsGone) << c.beyond;
        EXPECT_EQ(ground->middleSpriteObjectsList.empty(), c.middleGone) << c.beyond;
        EXPECT_EQ(middle->activeSelf(), !c.middleGone) << "a recycled piece is parked, not destroyed";
    }
}

TEST_F(GroundTest, MissingCandidatesAreReportedAndSkipped) {
    ground->initialTilesList.clear();
    ground->StartDrawing({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "Empty list of ground tiles"));
    EXPECT_TRUE(ground->initialSpriteObjectsList.empty());
    EXPECT_EQ(ground->middleSpriteObjectsList.size(), 1u);
}

}  // namespace
