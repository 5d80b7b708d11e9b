/*
 * Checks which finishing scene, or fatality, follows a flight, and that removing the scene cleans
 * up after it. The fixture builds the manager over three scene templates, poses a penguin's
 * skeleton and scripts the random numbers, so that each choice is fixed in advance. StartFatality
 * first draws against a chance, then picks among the scenes that the penguin's pose and the last
 * played type allow. StopFatality ends the scene, but its object goes and its pooled effects
 * return only when a frame has run. Start and end events are recorded in two vectors that the
 * tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/AudioManager.h"
#include "flight/FatalityBase.h"
#include "flight/FatalityManager.h"
#include "flight/FatalityTwerk.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/NinjaPenguin.h"
#include "flight/TwerkPenguin.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/AssetReference.h"
#include "support/EngineTest.h"
#include "world/CourseTestSupport.h"
#include "world/ParticleSystemManager.h"

namespace {

using T = FatalityType;

// The fatality manager over the fixture scenes, a penguin lying in a pose of
// its skeleton, and the engine's random numbers from a script.
class FatalityTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Installed before the objects are made, so that no draw comes from the real generator.
        random.Install();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/flight/data/markers");
        engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        effects = engine::GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
        // These links are filled before the preload event is invoked; the pools looked up by the
        // last test belong to this manager.
        for (const char* guid : {"slide", "sharkSlide", "collision", "blood"})
            effects->systemHandlersAssetsLink.emplace_back(engine::AssetReference{guid});
        GameManager::OnGamePreLoad().Invoke();

        engine::GameObject* go = engine::GameObject::Create("Penguin");
        go->transform()->SetPosition({-5000, 40, 0});
        skeleton = go->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonName = "pose";
        skeleton->spriteCollection.clear();
        skeleton->Initialize();
        penguin = go->AddComponent<FlyingCharacter>();
        penguin->characterAnimation = skeleton;
        Pose("lie");

        manager = engine::GameObject::Create("Fatalities")->AddComponent<FatalityManager>();
        // The order matters: a pick of 0.0 takes the first scene that is available.
        for (const char* name : {"Fatalities/SharkFatality", "Fatalities/TwerkFatality", "Fatalities/NinjaFatality"}) {
            manager->nonRecordFatalities.emplace_back(name);
        }
        // The shark's list names the poses that admit it, the other two lists the poses that rule
        // a scene out. Lying, the penguin can get the dance or the ninjas; stuck, the shark or the
        // ninjas.
        manager->flyingCharacterFatalitySharkAnimationNames = {"stick"};
        manager->flyingCharacterNonFatalityTwerkAnimationNames = {"stick"};
        manager->flyingCharacterNonFatalityNinjaAnimationNames = {};
        FatalityBase::OnFatalityStarted() += [this](T type) { started.push_back(type); };
        FatalityBase::OnFatalityEnded() += [this](T type) { ended.push_back(type); };
    }

    void Pose(const char* animation) { skeleton->state()->SetAnimation(0, animation, true); }

    // A fatality is considered (draw below the chance) and the pick draws `pick`.
    bool Start(double pick = 0.0, bool isRecord = false) {
        // Two numbers are queued because two draws are made, first the chance and then the pick. A
        // call that refuses early leaves numbers in the script.
        random.Push({0.0, pick});
        return manager->StartFatality(penguin, isRecord);
    }

    coursetest::ScriptedRandom random;
    ParticleSystemManager* effects = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
    FlyingCharacter* penguin = nullptr;
    FatalityManager* manager = nullptr;
    std::vector<T> started;
    std::vector<T> ended;
};

TEST_F(FatalityTest, ADrawAtTheChanceGivesNoneAndJustBelowGivesOne) {
    // One number is enough here, since a refused chance makes no pick. The comparison is strict:
    // 0.5 fails and 0.49 passes.
    random.Push({0.5});
    EXPECT_FALSE(manager->StartFatality(penguin, false));
    random.Push({0.49, 0.0});
    EXPECT_TRUE(manager->StartFatality(penguin, false));
    EXPECT_EQ(started, std::vector<T>{T::Twerk});  // the shark needs the stick pose
}

TEST_F(FatalityTest, TheSameTypeNeverPlaysTwiceInARow) {
    // Dropping the ninjas matters: they are available to a lying penguin and would make the second
    // Start succeed.
    manager->nonRecordFatalities.resize(2);  // shark and dance
    ASSERT_TRUE(Start());
    EXPECT_EQ(manager->lastActiveFatalityType, T::Twerk);
    // Stopping does not clear the last played type; the refusal that follows depends on it.
    manager->StopFatality();
    // Only the dance is available in this pose, and it was the last one.
    EXPECT_FALSE(Start());
    Pose("stick");
    ASSERT_TRUE(Start());
    EXPECT_EQ(manager->lastActiveFatalityType, T::Shark);
}

TEST_F(FatalityTest, APenguinOnTheFlagPoleNeverGetsOne) {
    penguin->deathType = FlyingCharacterDeathType::FlagCastellan;
    EXPECT_FALSE(Start());
    // The death type is tested before the chance, so both queued numbers are still there.
    EXPECT_EQ(random.Left(), 2u);  // nothing was drawn
    EXPECT_EQ(manager->activeFatality.get(), nullptr);
}

TEST_F(FatalityTest, APreferredTypeThatIsAvailableWins) {
    manager->necessaryFatalitiesTypes = {T::Ninja};
    // The two ends of the pick range show that the preference decides. Without it, 0.0 would
    // choose the dance, which comes first in the list.
    for (double pick : {0.0, 0.99}) {
        // The first round leaves Ninja as the last type, and the rule against repeats would refuse
        // it in the second.
        manager->lastActiveFatalityType = T::None;
        ASSERT_TRUE(Start(pick));
        EXPECT_EQ(manager->lastActiveFatalityType, T::Ninja) << pick;
        manager->StopFatality();
    }
}

TEST_F(FatalityTest, RecordRunsChooseFromTheRecordList) {
    manager->recordFatalities = {engine::TemplateRef("Fatalities/NinjaFatality")};
    ASSERT_TRUE(Start(0.0, true));
    // The ordinary list would give the dance for this pose and pick, so Ninja proves that the
    // record list was used.
    EXPECT_EQ(started, std::vector<T>{T::Ninja});
}

TEST_F(FatalityTest, ThreeDancersEndTheSceneAfterTheThirdsFirstUpdateAndKeepDancing) {
    manager->nonRecordFatalities = {engine::TemplateRef("Fatalities/TwerkFatality")};
    ASSERT_TRUE(Start());
    EXPECT_EQ(started, std::vector<T>{T::Twerk});
    EXPECT_TRUE(ended.empty());
    auto dancers = manager->activeFatality->gameObject()->GetComponentsInChildren<TwerkPenguin>();
    ASSERT_EQ(dancers.size(), 3u);
    // The third dancer starts at the penguin's x but at height 0, not at the penguin's 40. Its
    // first update moves it by 300, from -5000 to -4700.
    EXPECT_EQ(dancers[2]->transform()->position(), engine::Vector3(-5000, 0, 0));
    engine->RunFrames(1);
    EXPECT_EQ(ended, std::vector<T>{T::Twerk});
    EXPECT_EQ(dancers[2]->transform()->position(), engine::Vector3(-4700, 0, 0));
    engine->RunFrames(60);
    for (TwerkPenguin* dancer : dancers) EXPECT_EQ(dancer->skeletonAnimation->AnimationName(0), "dance");
    // The end is reported once, although the scene stays and the dance goes on.
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_NE(manager->activeFatality.get(), nullptr);

    // The next run's build removes the scene and stops its sound with it.
    auto* audio = engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
    // Stopping the sound is itself a queued entry, so the queue grows by one instead of shrinking.
    const std::size_t queued = audio->QueuedCount();
    manager->StopFatality();
    EXPECT_EQ(audio->QueuedCount(), queued + 1);
    // StopFatality raises the end event even for a scene that has already reported its end, so
    // listeners must cope with two.
    EXPECT_EQ(ended.size(), 2u);
    // The scene is not yet gone when StopFatality returns; the reference becomes null after a
    // frame.
    engine->RunFrames(1);
    EXPECT_EQ(manager->activeFatality.get(), nullptr);
}

TEST_F(FatalityTest, RemovalGivesBackEveryPooledEffectAndEndsTheScene) {
    Pose("stick");
    manager->nonRecordFatalities = {engine::TemplateRef("Fatalities/SharkFatality")};
    ASSERT_TRUE(Start());
    engine->RunFrames(50);  // past the shark's slide
    ASSERT_NE(effects->PoolOf("FxSharkSlide"), nullptr);
    EXPECT_EQ(effects->PoolOf("FxSharkSlide")->OutCount(), 1);
    manager->StopFatality();
    engine->RunFrames(1);
    EXPECT_EQ(effects->PoolOf("FxSharkSlide")->OutCount(), 0);
    // OutCount at zero says that the effect is no longer in use, LostCount at zero that it came
    // back to its pool instead of being destroyed with the scene.
    EXPECT_EQ(effects->PoolOf("FxSharkSlide")->LostCount(), 0);

    // The ninjas' trails, and the delayed switch-off of a trail given back.
    Pose("lie");
    // The last type is Shark by now, so a list with only the ninjas is not refused as a repeat.
    manager->nonRecordFatalities = {engine::TemplateRef("Fatalities/NinjaFatality")};
    ASSERT_TRUE(Start());
    engine->RunFrames(30);
    auto* pool = effects->PoolOf("FxPenguinSlide");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->OutCount(), 3);
    manager->StopFatality();
    engine->RunFrames(1);
    EXPECT_EQ(pool->OutCount(), 0);
    EXPECT_EQ(pool->LostCount(), 0);
    // This takes an effect from the pool the trails have just returned to. If a delayed switch-off
    // outlived the return, it would hit this new user, so the test waits 360 frames and checks
    // that it is still active.
    auto* reused = effects->CreateSystem("FxPenguinSlide", false, {}, engine::Quaternion::identity(), nullptr,
                                         TransformMode::World);
    engine->RunFrames(6 * 60);
    EXPECT_TRUE(reused->gameObject()->activeSelf());
    for (auto* p : {effects->PoolOf("FxPenguinCollision"), effects->PoolOf("FxBloodShark")}) {
        // A pool may be null if its effect was not created in these scenes.
        if (p) {
            EXPECT_EQ(p->LostCount(), 0);
        }
    }
}

}  // namespace
