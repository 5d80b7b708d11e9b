/*
 * Tests particle effects that are handed out by name from pools. The pre-load event builds the map
 * from effect names to asset links, so a link has to be added before the event fires. CreateSystem
 * then hands out a copy that its caller starts and gives back, while PlaySystemOnce starts one
 * itself and has it return to the pool once its particles are dead. Time moves in fixed steps, so
 * the tests can tell when that return happens.
 */
#include <string>

#include "SourcePaths.h"
#include "flight/GameManager.h"
#include "framework/assets/AssetLink.h"
#include "framework/pool/PoolableObjectInfo.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/resources/AssetReference.h"
#include "platform/sprites/SortingLayer.h"
#include "support/EngineTest.h"
#include "world/ParticleSystemKeys.h"
#include "world/ParticleSystemManager.h"

using namespace engine;
using Modules::General::Obsolete::PoolableObjectInfo;

namespace {

class ParticleSystemManagerTest : public testsupport::EngineTest {
protected:
    // With this step RunFrames(60) is 3 s of game time, longer than the 2 s the sparks live.
    static constexpr double kStep = 0.05;

    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/world/data");
        engine->SetFixedStep(kStep);
        manager = GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
        for (const char* guid : {"burst", "plain", "lost"})
            manager->systemHandlersAssetsLink.emplace_back(AssetReference{guid});
        GameManager::OnGamePreLoad().Invoke();
    }

    ParticleSystemHandler* Create(const char* name, bool loop = false, Transform* parent = nullptr) {
        return manager->CreateSystem(name, loop, {1, 2, 0}, Quaternion::identity(), parent, TransformMode::World);
    }
    // A copy counts as parked only when its pool has marked it and its object is inactive. One
    // that didn't come from a pool has no PoolableObjectInfo and gives false.
    static bool Parked(const Component* c) {
        auto* info = c->GetComponent<PoolableObjectInfo>();
        return info && info->inPool && !c->gameObject()->activeSelf();
    }

    ParticleSystemManager* manager = nullptr;
};

// FxNope is asked for twice, so a failed first request must not leave an empty pool behind that
// would change the second answer. Such names are passed over without a warning, and PlaySystemOnce
// simply does nothing.
TEST_F(ParticleSystemManagerTest, NamesWithoutALoadableTemplateGiveNoneAndMakeNoPool) {
    for (const char* name : {"FxNope", "FxNope", "FxLost", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Create(name), nullptr);
        EXPECT_EQ(manager->PoolOf(name), nullptr);
        manager->PlaySystemOnce(name, {}, Quaternion::identity(), nullptr, TransformMode::Local);
    }
    EXPECT_TRUE(log->messages(LogType::Warning).empty());
}

TEST_F(ParticleSystemManagerTest, TheNameMapSkipsMissingAndRepeatedLinksWithAWarning) {
    manager->systemHandlersAssetsLink.emplace_back(AssetReference{"burstAgain"});
    manager->systemHandlersAssetsLink.emplace_back(AssetReference{"unknownGuid"});
    // Firing the event again builds the map afresh. Had the old names stayed in it, the links from
    // SetUp would count as repeated too and there would be more than the two warnings expected
    // below.
    GameManager::OnGamePreLoad().Invoke();
    EXPECT_TRUE(log->Contains(LogType::Warning, "Check particles system FxBurst"));
    EXPECT_EQ(log->messages(LogType::Warning).size(), 2u);
    ASSERT_NE(Create("FxBurst"), nullptr);  // the first link of the name still serves
}

// The parent stands at x 100. A World position of (1, 2, 0) stays as given, while a Local one is
// added to the parent's and ends at x 101. The loop flag has to reach each system of the effect,
// and starting it is left to the caller.
TEST_F(ParticleSystemManagerTest, CopiesArePlacedByModeAndNotStarted) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetPosition({100, 0, 0});
    struct Case {
        TransformMode mode;
        Vector3 world;
    };
    for (const Case c : {Case{TransformMode::World, {1, 2, 0}}, Case{TransformMode::Local, {101, 2, 0}}}) {
        SCOPED_TRACE(EnumToString(c.mode));
        ParticleSystemHandler* fx =
            manager->CreateSystem("FxBurst", true, {1, 2, 0}, Quaternion::identity(), parent, c.mode);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->transform()->parent(), parent);
        EXPECT_EQ(fx->transform()->position(), c.world);
        EXPECT_FALSE(fx->IsPlaying());
        for (const auto& system : fx->ParticleSystems()) EXPECT_TRUE(system->main.loop);
    }
    ParticleSystemHandler* unparented = Create("FxBurst");
    // Without a parent the copy hangs under the manager, which is also how the tests below find
    // the copies made by PlaySystemOnce.
    EXPECT_EQ(unparented->transform()->parent(), manager->transform());
    EXPECT_NE(manager->PoolOf("FxBurst"), nullptr);
}

TEST_F(ParticleSystemManagerTest, AOneShotGoesBackWithinHalfASecondAfterItsParticlesDie) {
    manager->PlaySystemOnce(ParticleSystemKeys::COIN_COLLISION, {}, Quaternion::identity(), nullptr,
                            TransformMode::Local);  // not registered here: nothing
    manager->PlaySystemOnce("FxBurst", {}, Quaternion::identity(), nullptr, TransformMode::World);
    ParticleSystemHandler* fx = manager->GetComponentInChildren<ParticleSystemHandler>();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->IsPlaying());
    double elapsed = 0;
    // The bound of 5 s ends the loop if the copy never comes back; the upper limit below then
    // fails.
    while (!Parked(fx) && elapsed < 5) {
        engine->RunFrames(1);
        elapsed += kStep;
    }
    // The sparks live 2 s; the checks come every 0.5 s.
    EXPECT_GT(elapsed, 2.0);
    // The first check after the particles die comes by 2.5 s, and two steps of slack make the
    // limit 2.6 s.
    EXPECT_LE(elapsed, 2.5 + 2 * kStep);

    // The parked copy is the one the next request gets.
    EXPECT_EQ(Create("FxBurst"), fx);
}

// A one-shot leaves its marker on the copy, and the pool may give that same copy to CreateSystem.
// The old marker must not send it back: this copy isn't started, so a watch still running would
// find no live particles and park it.
TEST_F(ParticleSystemManagerTest, ACopyHandedOutAgainByCreateSystemStaysWithItsOwner) {
    manager->PlaySystemOnce("FxBurst", {}, Quaternion::identity(), nullptr, TransformMode::World);
    ParticleSystemHandler* fx = manager->GetComponentInChildren<ParticleSystemHandler>();
    engine->RunFrames(60);  // 3 s: back in the pool
    ASSERT_TRUE(Parked(fx));

    ParticleSystemHandler* weather = Create("FxBurst", true);
    ASSERT_EQ(weather, fx);  // it still carries its one-shot marker
    // Long enough for six checks at 0.5 s each, any of which could have parked the copy.
    engine->RunFrames(60);
    EXPECT_FALSE(Parked(weather));
    EXPECT_TRUE(weather->gameObject()->activeSelf());

    ParticleSystemPoolHelper::ReturnToPool(weather);
    EXPECT_TRUE(Parked(weather));
}

// Stop ends the effect in two stages: the trail object is switched off at once, while particles
// already in the air live out their time. The copy comes from CreateSystem, so it stays out of the
// pool and can still be questioned when they are gone.
TEST_F(ParticleSystemManagerTest, StopSwitchesTrailsOffAtOnceWhileParticlesLiveOn) {
    ParticleSystemHandler* fx = Create("FxBurst");
    fx->Play(true);
    engine->RunFrames(2);
    ASSERT_TRUE(fx->IsAlive());
    fx->Stop();
    EXPECT_FALSE(fx->trailsRenderers[0]->gameObject()->activeSelf());
    EXPECT_TRUE(fx->IsAlive());
    engine->RunFrames(60);
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_TRUE(fx->IsStopped());

    // A handler without systems has nothing alive or playing, and counts as stopped and paused
    // because no system contradicts either.
    auto* empty = GameObject::Create("Empty")->AddComponent<ParticleSystemHandler>();
    EXPECT_FALSE(empty->IsAlive());
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_TRUE(empty->IsStopped());
    EXPECT_TRUE(empty->IsPaused());
}

TEST_F(ParticleSystemManagerTest, SortingKeepsTheRenderersOrderFromTheGivenOrderOn) {
    SortingLayer::SetLayers({"Background", "Default", "GUI"});
    ParticleSystemHandler* fx = Create("FxBurst");
    const auto& systems = fx->ParticleSystems();  // Sparks at 7, Smoke at 3
    // The renderers are numbered anew from 10 in their old order, which closes the gap between 3
    // and 7: Smoke becomes 10 and Sparks 11.
    manager->SortSystem(fx, 10);
    EXPECT_EQ(systems[1]->renderer.sortingOrder, 10);
    EXPECT_EQ(systems[0]->renderer.sortingOrder, 11);

    // A disabled renderer is left out of the count, so Sparks gets 20 itself and Smoke keeps the
    // order and layer it had.
    systems[1]->renderer.enabled = false;
    manager->SortSystem(fx, SortingLayer::NameToID("GUI"), 20);
    EXPECT_EQ(systems[0]->renderer.sortingOrder, 20);
    EXPECT_EQ(systems[0]->renderer.sortingLayerID, SortingLayer::NameToID("GUI"));
    EXPECT_EQ(systems[1]->renderer.sortingOrder, 10);
    EXPECT_EQ(systems[1]->renderer.sortingLayerID, 0);

    ParticleSystemManager::SetLayer(fx, 999);  // no such layer: nothing moves
    EXPECT_EQ(systems[0]->renderer.sortingLayerID, SortingLayer::NameToID("GUI"));
}

// A link passed in directly goes round the name map and the pools, so the copy has no pool to
// return to. A link that yields no effect gives null with a warning, whereas an unknown name gives
// null silently.
TEST_F(ParticleSystemManagerTest, AnUnpooledCopyComesFromALink) {
    AssetLink link{AssetReference{"burst"}};
    ParticleSystemHandler* fx = manager->CreateSystem(link);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetComponent<PoolableObjectInfo>(), nullptr);
    AssetLink plain{AssetReference{"plain"}};
    EXPECT_EQ(manager->CreateSystem(plain), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Warning, "Can't create effect from link"));
}

}  // namespace
