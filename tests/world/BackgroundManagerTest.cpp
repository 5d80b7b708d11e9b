/*
 * Tests how scrolling backgrounds are chosen, tiled, moved and replaced as the camera flies
 * towards negative x. The fixture builds a camera with a known view, and each test makes its own
 * manager with a change table, then drives it through static game events and direct update calls.
 * Expected positions follow from the 1920 by 1080 view and tiles 500 wide, so changing either
 * shifts most of the numbers. Smaller tests cover parallax objects and reading location masks from
 * JSON.
 */
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "framework/assets/AssetLink.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/resources/AssetReference.h"
#include "platform/serialization/JsonReader.h"
#include "support/EngineTest.h"
#include "world/Background.h"
#include "world/BackgroundManager.h"
#include "world/ParallaxObjects.h"
#include "world/ParticleSystemManager.h"

using namespace engine;
using B = BackgroundType;

namespace {

// A 1920 x 1080 screen seen 1:1 by the course camera at the origin: the
// screen's right edge is at x = 960.
class BackgroundManagerTest : public testsupport::EngineTest {
protected:
    // The base set-up runs first, before any engine object is made. The camera object stays
    // inactive until its lens has a resolution and the controller points to it, so the controller
    // is not active half-wired.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/world/data");
        Screen::SetResolution(1920, 1080);
        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->SetActive(false);
        cameraController = cameraObject->AddComponent<CameraController>();
        Camera2D* lens = cameraObject->AddComponent<Camera2D>();
        lens->SetNativeResolution({1920, 1080});
        cameraController->mainCamera = lens;
        cameraObject->SetActive(true);
        // A plain 1920 by 1080 view at the origin: these tests are not about the camera's zoom.
        lens->SetZoomFactor(1.0f);
        lens->UpdateCameraMatrix();
        cameraObject->transform()->SetPosition({0, 0, -10});
        level = GameObject::Create("Level")->transform();
    }

    // The manager is filled while its object is inactive, so templates and table are in place when
    // it wakes. ColonyLocation has no template in this list, which the test of a missing prefab
    // relies on.
    BackgroundManager* Make(std::vector<BackgroundManager::BackgroundChangeInfo> table) {
        GameObject* go = GameObject::Create("Backgrounds");
        go->SetActive(false);
        auto* manager = go->AddComponent<BackgroundManager>();
        for (const char* name : {"Start", "Snow", "Ice", "Tundra"}) {
            manager->backgroundsTemplates.emplace_back(std::string("Backgrounds/") + name);
        }
        manager->spaceBackgroundTemplate = TemplateRef("Backgrounds/Space");
        manager->backgroundsChangeInfos = std::move(table);
        go->SetActive(true);
        return manager;
    }
    void MoveCamera(float x) { cameraController->transform()->SetPosition({x, 0, -10}); }
    // Gives world positions in the layer's own order, which runs from the rightmost tile to the
    // left.
    static std::vector<float> TileXs(const BackgroundLayer* layer) {
        std::vector<float> xs;
        for (const auto& tile : layer->BackgroundTiles()) xs.push_back(tile->position().x);
        return xs;
    }

    CameraController* cameraController = nullptr;
    Transform* level = nullptr;
};

// An entry's distance is where that entry ends, not where it starts: the snow entry's 2000 is the
// point at which ice is asked for. The final entry's 0 is never used as a limit.
TEST_F(BackgroundManagerTest, TheDistanceWalksTheChangeTableOneStepPerReport) {
    BackgroundManager* manager =
        Make({{B::SnowArcticLocation, 2000}, {B::IceArcticLocation, 5000}, {B::TundraLocation, 0}});
    EXPECT_EQ(manager->InitialBackgroundType(), B::SnowArcticLocation);
    std::vector<B> asked;
    BackgroundManager::OnNeedChangeBackground() += [&](B type) { asked.push_back(type); };
    struct Case {
        float distance;
        std::vector<B> askedSoFar;
    };
    const Case cases[] = {
        {1999, {}},
        {2000, {B::IceArcticLocation}},
        {2500, {B::IceArcticLocation}},
        {9000, {B::IceArcticLocation, B::TundraLocation}},  // past the rest: one step per report
        {9001, {B::IceArcticLocation, B::TundraLocation}},  // the last entry ends the table
        {99999, {B::IceArcticLocation, B::TundraLocation}},
    };
    // The list is compared whole after each report, so a repeated request fails as surely as a
    // missing one. At 9000 the distance is past the ice entry's 5000, which adds tundra; later
    // reports add nothing.
    for (const Case& c : cases) {
        Level::OnDistanceChanged().Invoke(c.distance);
        EXPECT_EQ(asked, c.askedSoFar) << c.distance;
    }
    manager->ResetBackgrounds();  // a restart walks the table from the start again
    Level::OnDistanceChanged().Invoke(2000);
    EXPECT_EQ(asked.back(), B::IceArcticLocation);
    // Two requests came before the reset and one after it.
    EXPECT_EQ(asked.size(), 3u);

    // With no table there is no first entry to take, and the snow location serves as the default.
    BackgroundManager* empty = Make({});
    EXPECT_EQ(empty->InitialBackgroundType(), B::SnowArcticLocation);
}

TEST_F(BackgroundManagerTest, TilingLayersGrowAheadOfTheCameraAndDropTilesBehindIt) {
    BackgroundManager* manager = Make({{B::SnowArcticLocation, 2000}});
    std::vector<B> created;
    BackgroundManager::OnBackgroundChanged() += [&](B type) { created.push_back(type); };
    Background* snow = manager->CreateBackground(B::SnowArcticLocation, level, true, true);
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(created, std::vector<B>{B::SnowArcticLocation});
    const BackgroundLayer* ground = snow->Layers()[0].get();
    const BackgroundLayer* decals = snow->Layers()[1].get();
    EXPECT_EQ(snow->DecalsSpeed(), Vector2(0.3f, 1.0f));
    // Eight tiles of period 500 from the screen's right edge leftwards, at
    // the tile's own height and the layer template's depth.
    EXPECT_EQ(TileXs(ground), (std::vector<float>{710, 210, -290, -790, -1290, -1790, -2290, -2790}));
    EXPECT_EQ(ground->BackgroundTiles()[0]->localPosition().y, 10.0f);
    EXPECT_EQ(ground->transform()->localPosition().z, 5.0f);
    // The first tile's centre is 960 - 250 = 710 and the eighth's is 710 - 7 * 500 = -2790; half a
    // tile further left gives the border, -3040.
    EXPECT_FLOAT_EQ(ground->LayerLeftBorder(), -3040);
    EXPECT_FLOAT_EQ(snow->LeftBackgroundBorder(), -3040);

    struct Case {
        float cameraX;
        std::size_t groundTiles;
        float firstGroundX;
        std::size_t decalsTiles;
    };
    // A tile goes once its x less a period reaches the camera's right edge plus 1000. With the
    // camera at -2000 that limit is -1040 + 1000 = -40: the tile at 710 gives 210 and goes, while
    // the one at 210 gives -290 and stays. Four new tiles on the left make 8 - 1 + 4 = 11.
    for (const Case c : {Case{0, 8, 710, 4}, Case{-2000, 11, 210, 5}, Case{-4000, 11, -1790, 5}}) {
        SCOPED_TRACE(c.cameraX);
        MoveCamera(c.cameraX);
        // One pass may not be enough to catch up with such a jump, so ten are run; between the
        // last two cases four ground tiles leave and four are added.
        for (int check = 0; check < 10; ++check) manager->UpdateBackgroundManager(0.05f, {0, 0});
        EXPECT_EQ(ground->BackgroundTiles().size(), c.groundTiles);
        EXPECT_FLOAT_EQ(ground->BackgroundTiles()[0]->position().x, c.firstGroundX);
        EXPECT_EQ(decals->BackgroundTiles().size(), c.decalsTiles);  // at most 5
    }

    // A frame's camera movement moves each layer by its own share.
    const float groundX = ground->BackgroundTiles()[0]->position().x;
    const float decalsX = decals->BackgroundTiles()[0]->position().x;
    // The ground's horizontal share is 0 and its vertical share 1, so it keeps its x and rises
    // from 10 to 50. The decals' share of 0.3 turns -100 into -30.
    manager->UpdateBackgroundManager(0.01f, {-100, 40});
    EXPECT_FLOAT_EQ(ground->BackgroundTiles()[0]->position().x, groundX);
    EXPECT_FLOAT_EQ(ground->BackgroundTiles()[0]->position().y, 50);
    EXPECT_FLOAT_EQ(decals->BackgroundTiles()[0]->position().x, decalsX - 30);
    EXPECT_FLOAT_EQ(manager->TotalYBackgroundOffset(), 40);

    // A restarted run starts with the camera at rest: the next run's layers
    // stand at their own heights, not where the last flight left the old ones.
    manager->ResetBackgrounds();
    EXPECT_FLOAT_EQ(manager->TotalYBackgroundOffset(), 0);
    Background* again = manager->CreateBackground(B::SnowArcticLocation, level, true, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Layers()[0]->BackgroundTiles()[0]->localPosition().y, 10.0f);
}

// The start scene doesn't repeat its tile, so it ends once the camera has left it behind, while
// the location that joined it stays.
TEST_F(BackgroundManagerTest, TheStartSceneEndsLayerByLayerBehindTheCamera) {
    BackgroundManager* manager = Make({{B::SnowArcticLocation, 2000}});
    // The cast gives null for a background of another class, so the assertion below checks the
    // type as well as the creation.
    auto* start = dynamic_cast<StartBackground*>(manager->CreateBackground(B::StartLocation, level, false, true));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Layers()[0]->BackgroundTiles().size(), 1u);
    EXPECT_EQ(start->GetCurrentElementTransform(ElementType::FlyingCharacter)->position().x, -300);
    EXPECT_EQ(start->GetCurrentElementTransform(ElementType::Grail), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Warning, "Element Transform with type Grail not found"));

    // The first location joins at the start scene's left ground border.
    Background* snow = manager->CreateBackground(B::SnowArcticLocation, level, true, false);
    // The start scene's single tile is centred at 710 and 500 wide, so its left border, where the
    // snow layer begins, is at 460.
    EXPECT_FLOAT_EQ(snow->Layers()[0]->transform()->position().x, 710 - 250);
    EXPECT_EQ(manager->ExistingBackgrounds().size(), 2u);

    std::vector<Background*> ended;
    Background::OnBackgroundEnd() += [&](Background* b) { ended.push_back(b); };
    struct Case {
        float cameraX;  // its tile's x minus a period against the camera's right edge + 1000
        bool layerGone;
    };
    // The tile's 710 less a period is 210. With the camera at -1749 the limit is -789 + 1000 =
    // 211, still beyond the tile; at -1750 it is 210, and reaching it is enough.
    for (const Case c : {Case{-1749, false}, Case{-1750, true}}) {
        MoveCamera(c.cameraX);
        manager->UpdateBackgroundManager(0.05f, {0, 0});
        engine->RunFrames(1);
        manager->UpdateBackgroundManager(0.0f, {0, 0});
        EXPECT_EQ(ended.size(), c.layerGone ? 1u : 0u) << c.cameraX;
    }
    engine->RunFrames(1);
    EXPECT_EQ(manager->ExistingBackgrounds().size(), 1u);
    EXPECT_EQ(manager->ExistingBackgrounds()[0].get(), snow);
}

// Jumps far from both existing backgrounds first, so a new one placed at an old border would be
// easy to tell from one placed at the screen's edge.
TEST_F(BackgroundManagerTest, ALocationChangeReplacesEveryBackgroundAtTheScreenEdge) {
    BackgroundManager* manager = Make({{B::SnowArcticLocation, 2000}});
    manager->CreateBackground(B::StartLocation, level, false, true);
    manager->CreateBackground(B::SnowArcticLocation, level, true, false);
    MoveCamera(-5000);
    // The last argument decides the placing: false, as for the snow above, joins the new
    // background to the one before it, while true clears the existing ones and starts at the
    // camera's right edge.
    Background* ice = manager->CreateBackground(B::IceArcticLocation, level, true, true);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(manager->ExistingBackgrounds().size(), 1u);
    EXPECT_FLOAT_EQ(ice->Layers()[0]->transform()->position().x, -5000 + 960);
    EXPECT_EQ(manager->BackgroundByType(B::IceArcticLocation), ice);
    EXPECT_EQ(manager->BackgroundByType(B::SnowArcticLocation), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Warning, "Background with type SnowArcticLocation not found!"));

    // This call also asks for a replacement, so it shows that the template is looked up before the
    // old backgrounds are removed.
    EXPECT_EQ(manager->CreateBackground(B::ColonyLocation, level, true, true), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "Background prefab with type ColonyLocation is missing!"));
    EXPECT_EQ(manager->ExistingBackgrounds().size(), 1u);  // nothing was destroyed
}

// The space background exists only between the launch into space and the return to flight, and is
// made and removed by the character's state event. That event is sent with a null character, so
// the manager has to work from the state alone.
TEST_F(BackgroundManagerTest, TheSpaceBackgroundStaysWithinItsHeightBand) {
    BackgroundManager* manager = Make({{B::SnowArcticLocation, 2000}});
    EXPECT_EQ(manager->SpaceBackgroundColor(), Color(0, 0, 0.2f, 1));
    FlyingCharacter::OnFlyingCharacterStateChanged().Invoke(nullptr, FlyingCharacterState::SpaceLaunch);
    Background* space = manager->SpaceBackground();
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->transform()->position().y, 2500);  // no live background
    EXPECT_TRUE(log->Contains(LogType::Warning, "There are not any existing backgrounds!"));
    const BackgroundLayer* layer = space->Layers()[0].get();
    // The climbs go past both ends of the band, with jumps far larger than its height of 1000, so
    // the tiles must be held at the limits and not merely moved.
    for (float climb : {-300.0f, 5000.0f, 100000.0f, -200000.0f}) {
        manager->UpdateBackgroundManager(0.0f, {0, climb});
        for (const auto& tile : layer->BackgroundTiles()) {
            EXPECT_GE(tile->localPosition().y, 1000);
            EXPECT_LE(tile->localPosition().y, 2000);
        }
    }
    FlyingCharacter::OnFlyingCharacterStateChanged().Invoke(nullptr, FlyingCharacterState::Flying);
    EXPECT_EQ(manager->SpaceBackground(), nullptr);
}

// The effect is made along with the background but waits for the flying state before it plays, and
// stops when the level finishes.
TEST_F(BackgroundManagerTest, TheWeatherEffectPlaysInFlightOnly) {
    auto* effects = GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
    // The link is added before the preload event and the parent transform is set before a
    // background is created, because the weather handler is expected to hang from that transform
    // straight away.
    effects->systemHandlersAssetsLink.emplace_back(AssetReference{"burst"});
    GameManager::OnGamePreLoad().Invoke();
    cameraController->snowFullEffectParentTransform = cameraController->transform();
    BackgroundManager* manager = Make({{B::SnowArcticLocation, 2000}});
    manager->backgroundsEffectInfos = {{B::SnowArcticLocation, "FxBurst"}, {B::IceArcticLocation, ""}};

    manager->CreateBackground(B::SnowArcticLocation, level, true, true);
    ParticleSystemHandler* weather = manager->SnowEffectHandler();
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->transform()->parent(), cameraController->transform());
    EXPECT_FALSE(weather->IsPlaying());

    Level::OnLevelStateChanged().Invoke(LevelState::Finish, {});  // no flight yet: as it was
    Level::OnLevelStateChanged().Invoke(LevelState::Flying, {});
    EXPECT_TRUE(weather->IsPlaying());
    // Two frames' worth would prove little: the run is long so that an effect wrongly handed back
    // after one cycle would show up as a changed or inactive handler.
    engine->RunFrames(120);  // the looped weather stays with the manager
    EXPECT_EQ(manager->SnowEffectHandler(), weather);
    EXPECT_TRUE(weather->gameObject()->activeSelf());
    Level::OnLevelStateChanged().Invoke(LevelState::Finish, {});
    EXPECT_FALSE(weather->IsPlaying());

    manager->CreateBackground(B::TundraLocation, level, true, true);  // no entry: the effect stays
    EXPECT_EQ(manager->SnowEffectHandler(), weather);
    manager->CreateBackground(B::IceArcticLocation, level, true, true);  // an empty name: none
    EXPECT_EQ(manager->SnowEffectHandler(), nullptr);
}

// The shift is the camera's movement times the object's share: (-100, 20) at 0.5 gives (-50, 10),
// and at 1.0 the full movement. The elapsed time is 0 in both updates, so the result can't depend
// on it.
TEST_F(BackgroundManagerTest, ParallaxObjectsFollowTheirShareOfTheCamera) {
    auto* parallax = GameObject::Create("Parallax")->AddComponent<ParallaxObjects>();
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    parallax->AddParallaxObject(a, 0.5f);
    parallax->AddParallaxObject(b, 1.0f);
    EXPECT_EQ(a->parent(), parallax->transform());
    parallax->UpdateParallaxObjects(0.0f, {-100, 20});
    EXPECT_EQ(a->position(), Vector3(-50, 10, 0));
    EXPECT_EQ(b->position(), Vector3(-100, 20, 0));
    EXPECT_TRUE(parallax->RemoveParallaxObject(a));
    EXPECT_FALSE(parallax->RemoveParallaxObject(a));
    // The object is destroyed without being removed from the list, so the next update has to
    // notice the dead entry and drop it. The other was removed by hand, which leaves the list
    // empty.
    Object::DestroyImmediate(b->gameObject());
    parallax->UpdateParallaxObjects(0.0f, {-100, 0});
    EXPECT_TRUE(parallax->parallaxObjects.empty());
}

// Each name stands for its own bit and a list adds them up: 6 is 2 + 4 and 41 is 1 + 8 + 32. A
// bare string is read like a list of one, and an empty list gives 0 without an error.
TEST_F(BackgroundManagerTest, LocationMasksReadFromData) {
    struct Case {
        const char* json;
        int mask;
    };
    for (const Case c : {Case{R"(["SnowArcticLocation", "IceArcticLocation"])", 6}, Case{R"("Cosmos")", 64},
                         Case{R"(["StartLocation", "TundraLocation", "ColonyLocation"])", 41}, Case{"[]", 0}}) {
        BackgroundType mask{};
        ReadContext ctx("test");
        ReadValue(nlohmann::json::parse(c.json), mask, ctx);
        EXPECT_TRUE(ctx.ok()) << c.json;
        EXPECT_EQ(static_cast<int>(mask), c.mask) << c.json;
    }
}

}  // namespace
