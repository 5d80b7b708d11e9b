/*
 * Checks when a sprite collection loses its platform data after the manager is told to unload it,
 * and which names the manager then reports as active. The fixture loads two collections, shares
 * them between background and general records, and initialises both, so a test starts with snow
 * and ice loaded. The tests then unload by type, by exclusion or altogether, and read the result
 * from the collections themselves and from the manager's list.
 */
#include <memory>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "framework/Scheduler.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "support/EngineTest.h"
#include "world/SpriteCollectionsManager.h"

using namespace engine;

namespace {

class SpriteCollectionsManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/world/data");
        Modules::General::Scheduler::Instance();
        snow = SpriteCollectionData::Load("snow");
        ice = SpriteCollectionData::Load("ice");
        ASSERT_TRUE(snow && ice);
        GameObject* go = GameObject::Create("Collections");
        go->SetActive(false);
        manager = go->AddComponent<SpriteCollectionsManager>();
        // Ice stands in both background records and the snow record ends in a null collection, so
        // unloading that record has to get past an empty entry. The object stays inactive until
        // both lists are filled.
        manager->backgroundsSpriteCollections = {{BackgroundType::SnowArcticLocation, {{snow}, {ice}, {nullptr}}},
                                                 {BackgroundType::IceArcticLocation, {{ice}}}};
        manager->generalSpriteCollections = {{SpriteCollectionType::History, {{snow}}},
                                             {SpriteCollectionType::History, {{ice}}}};
        go->SetActive(true);
        for (const auto& c : {snow, ice}) c->InitPlatformData();
    }

    std::shared_ptr<SpriteCollectionData> snow, ice;
    SpriteCollectionsManager* manager = nullptr;
};

TEST_F(SpriteCollectionsManagerTest, ARetainedCollectionStaysLoaded) {
    auto* sprite = GameObject::Create("Sprite")->AddComponent<Sprite>();
    sprite->SetSprite(ice, "a");
    ASSERT_GT(ice->RetainCount(), 0);
    manager->UnloadBackgroundSpriteCollections(BackgroundType::SnowArcticLocation, -1);
    EXPECT_FALSE(snow->IsPlatformDataLoaded());
    EXPECT_TRUE(ice->IsPlatformDataLoaded());
    EXPECT_EQ(manager->ActiveSpriteCollections(), std::vector<std::string>{"ice"});

    // With the sprite gone, ice is no longer retained; otherwise the next unload would leave it
    // loaded, as the first one did.
    Object::DestroyImmediate(sprite->gameObject());
    manager->UnloadAllBackgroundSpriteCollections(BackgroundType::SnowArcticLocation, -1);  // only Ice's record
    EXPECT_FALSE(ice->IsPlatformDataLoaded());
    EXPECT_TRUE(manager->ActiveSpriteCollections().empty());
}

TEST_F(SpriteCollectionsManagerTest, ANegativeDelayReleasesAtOnceAndZeroOnALaterTick) {
    struct Case {
        float delay;
        bool releasedInTheCall;
    };
    for (const Case c : {Case{-1, true}, Case{0, false}, Case{0.1f, false}}) {
        SCOPED_TRACE(c.delay);
        // The pass before ended with snow released, so it has to be loaded again.
        snow->InitPlatformData();
        manager->UnloadBackgroundSpriteCollections(BackgroundType::SnowArcticLocation, c.delay);
        EXPECT_EQ(snow->IsPlatformDataLoaded(), !c.releasedInTheCall);
        engine->RunFrames(10);
        EXPECT_FALSE(snow->IsPlatformDataLoaded());
    }
}

// Snow and ice sit in two records of the same type: the typed call stops after snow, and the
// untyped call at the end reaches ice.
TEST_F(SpriteCollectionsManagerTest, OnlyTheFirstGeneralRecordOfATypeIsReleased) {
    manager->UnloadGeneralSpriteCollection(SpriteCollectionType::History, -1);
    EXPECT_FALSE(snow->IsPlatformDataLoaded());
    EXPECT_TRUE(ice->IsPlatformDataLoaded());
    manager->UnloadGeneralSpriteCollection(SpriteCollectionType::Boards, -1);  // no record: nothing
    EXPECT_TRUE(ice->IsPlatformDataLoaded());
    manager->UnloadGeneralSpriteCollections(-1);
    EXPECT_FALSE(ice->IsPlatformDataLoaded());
}

TEST_F(SpriteCollectionsManagerTest, LoadedNamesDropTheirResolutionSuffix) {
    auto retina = SpriteCollectionData::Parse(R"({"sprites": [{"name": "a", "size": [4, 4]}]})", "snow@2x", "test");
    ASSERT_TRUE(retina);
    retina->InitPlatformData();
    // Neither the second initialisation nor the "@2x" twin of snow may add another "snow" to the
    // list.
    retina->InitPlatformData();
    EXPECT_EQ(manager->ActiveSpriteCollections(), (std::vector<std::string>{"snow", "ice"}));
    // Resetting snow takes the name off the list although retina, which shares it, was not reset.
    snow->ResetPlatformData();
    EXPECT_TRUE(manager->ActiveSpriteCollections() == std::vector<std::string>{"ice"});
    auto unnamed = SpriteCollectionData::Parse(R"({"sprites": []})", "", "test");
    if (unnamed) unnamed->InitPlatformData();
    EXPECT_EQ(manager->ActiveSpriteCollections().size(), 1u);
}

}  // namespace
