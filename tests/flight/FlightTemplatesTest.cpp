/*
 * Loads the game's real flight templates and checks that their references are set and that the
 * penguin's animations follow its flight. The first fixture points the engine at the shipped
 * assets; the second adds flat ground and a penguin without gravity, so that positions and speeds
 * follow from simple arithmetic. Tests put the penguin into a state with Fly, Jump or a kill call,
 * then either step UpdateFlyingCharacter by hand for movement and contacts or run engine frames
 * for the animation, and compare the name of the playing animation. Many poses are drawn at
 * random, so those tests repeat and accept a set of names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/BeatingCharacter.h"
#include "flight/DeadCharacter.h"
#include "flight/EggCharacter.h"
#include "flight/FatalityBase.h"
#include "flight/FlyingCharacter.h"
#include "flight/FlyingCharacterAnimationCache.h"
#include "flight/FlyingCharacterAnimationType.h"
#include "flight/Ground.h"
#include "flight/Level.h"
#include "flight/LevelSettings.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Application.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/resources/Template.h"
#include "platform/sprites/BaseSprite.h"
#include "support/EngineTest.h"
#include "world/IceHoleObstacle.h"

using namespace engine;
using A = FlyingCharacterAnimationType;
using S = FlyingCharacterState;

namespace {

// The game's own flight templates, as the start-up makes them.
class FlightTemplatesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These tests read the shipped assets, not fixture data, so editing a template or skeleton
        // there can make them fail.
        Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    }

    template <class T>
    T* Make(const char* name) {
        // Null stands both for a template that did not load and for one whose root lacks the
        // component; the callers check for it before use.
        GameObject* made = Instantiate(std::string_view(name));
        return made ? made->GetComponent<T>() : nullptr;
    }
};

bool IsChildOf(const Component* component, const GameObject* root) {
    // A null reference fails, and so does the root's own component: the callers need a part that
    // can be moved or switched off apart from the root.
    return component && component->gameObject() != root && component->transform()->IsChildOf(root->transform());
}

TEST_F(FlightTemplatesTest, EveryFlightTemplateLoadsWithItsReferencesSet) {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(GAME_SOURCE_DIR) + "/assets/templates/Flight"))
        if (entry.path().extension() == ".json") names.push_back("Flight/" + entry.path().stem().string());
    // Directory order is unspecified; sorting makes the templates load in the same order on each
    // run.
    std::sort(names.begin(), names.end());
    // With a wrong path or an empty folder the loop would check nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GameObject* made = Instantiate(std::string_view(name));
        ASSERT_NE(made, nullptr);
        // A template is checked for whichever of these components its root carries; one with none
        // of them only has to load.
        if (auto* penguin = made->GetComponent<FlyingCharacter>()) {
            EXPECT_TRUE(penguin->characterAnimation);
            EXPECT_TRUE(penguin->characterAnimationCache);
            EXPECT_TRUE(penguin->characterCollider);
        }
        if (auto* dead = made->GetComponent<DeadCharacter>()) {
            // A positive boost speeds the penguin on towards negative x.
            EXPECT_GT(dead->speedIncreasingVector.x, 0.0f);
            EXPECT_GT(dead->leftBorderXOffset, 0.0f);
            EXPECT_GT(dead->rightBorderXOffset, 0.0f);
            EXPECT_EQ(made->GetComponent<Collider2D>(), nullptr);
            // A hit switches the collider's object off, not the dead penguin.
            EXPECT_TRUE(IsChildOf(made->GetComponentInChildren<Collider2D>(true), made));
            EXPECT_TRUE(dead->skeletonAnimation);
        }
        if (auto* bear = made->GetComponent<BeatingCharacter>()) {
            EXPECT_TRUE(bear->characterAnimation);
            EXPECT_TRUE(bear->characterAnimationCache);
            EXPECT_TRUE(IsChildOf(bear->batEffectParentTransform.get(), made));
            EXPECT_TRUE(IsChildOf(bear->upgradeParentTransform.get(), made));
            EXPECT_TRUE(bear->tutorialTransform);
            EXPECT_NE(bear->kickVibration, VibrationType::None);
            EXPECT_NE(bear->idealKickVibration, VibrationType::None);
            EXPECT_NE(bear->whackVibration, VibrationType::None);
        }
        if (auto* level = made->GetComponent<Level>()) {
            const auto& bear = level->beatingCharacterUpgradeTypes;
            // The bear's upgrades must include the beat force; for the penguin any non-empty list
            // will do.
            EXPECT_NE(std::find(bear.begin(), bear.end(), UpgradeType::BeatForce), bear.end());
            EXPECT_FALSE(level->flyingCharacterUpgradeTypes.empty());
        }
    }
}

TEST_F(FlightTemplatesTest, ThePenguinCacheNamesEveryAnimationAndEventOfItsSkeleton) {
    auto* penguin = Make<FlyingCharacter>("Flight/Penguin");
    ASSERT_NE(penguin, nullptr);
    FlyingCharacterAnimationCache* cache = penguin->characterAnimationCache.get();
    ASSERT_NE(cache, nullptr);
    std::set<A> named;
    for (const auto& entry : EnumNames(A::None)) {
        if (entry.value == A::None) continue;
        SCOPED_TRACE(entry.name);
        const Animation* animation = cache->AnimationByType(entry.value);
        ASSERT_NE(animation, nullptr);
        // The lookup has to work both ways. Two types sharing one animation would fail here,
        // because the way back can give only one of them.
        EXPECT_EQ(cache->TypeByAnimation(animation), entry.value);
        named.insert(entry.value);
    }
    // Adding or removing an animation type changes this count, and the number has to be changed
    // with it.
    EXPECT_EQ(named.size(), 85u);
    for (const auto& entry : EnumNames(FlyingCharacterAnimationEventType::None)) {
        if (entry.value == FlyingCharacterAnimationEventType::None) continue;
        EXPECT_NE(cache->AnimationEventByType(entry.value), nullptr) << entry.name;
    }
    EXPECT_EQ(cache->idleAnimationsInfos.size(), 8u);

    // Every pose a dead penguin is stored in has its kick on the dead penguin.
    auto* dead = Make<DeadCharacter>("Flight/DeadPenguin");
    ASSERT_NE(dead, nullptr);
    // The cache fills its lists in its first update. Without this frame the loop below could run
    // over an empty list and prove nothing.
    engine->RunFrames(1);
    for (const std::string& name : cache->SpecialDeadAnimations()) {
        // A kick is matched to a stored pose by the name of its idle animation, so renaming an
        // animation in the skeleton breaks the link unless both sides change.
        EXPECT_TRUE(std::any_of(dead->animations.begin(), dead->animations.end(), [&](const auto& pair) {
            return pair.idleAnimation == name;
        })) << name;
    }
}

// The real penguin over a flat ground whose top is y = 0, without gravity.
class PenguinAnimationsTest : public FlightTemplatesTest {
protected:
    void SetUp() override {
        FlightTemplatesTest::SetUp();
        LevelSettings& settings = LevelSettings::Instance();
        // A range this wide keeps the ground's speed limits from altering the bounces that the
        // tests work out.
        settings.groundMinResultVelocityQuorrintMode = {0, 0};
        settings.groundMaxResultVelocityQuorrintMode = {100000, 100000};
        auto* go = GameObject::Create("Ground");
        go->transform()->SetPosition({0, -500, 0});
        // The box is centred at -500 and 1000 high, so its top is at -500 + 500 = 0. Its width
        // keeps the flights from running off the edge.
        go->AddComponent<BoxCollider2D>()->SetSize({1000000, 1000});
        go->AddComponent<Ground>()->type = CollidableType::Ground;

        penguin = Make<FlyingCharacter>("Flight/Penguin");
        ASSERT_NE(penguin, nullptr);
        // Without gravity the velocity given to Fly is still the velocity at the contact, so the
        // angle and the distance per step can be read from the numbers.
        penguin->gravityAccelerationUpMoving = 0;
        penguin->gravityAccelerationDownMoving = 0;
        engine->RunFrames(1);  // the cache's first update fills its lists
        // InitFlyingCharacter also serves as the reset between rounds in the tests below; it
        // brings back the idle pose, the default skin and an unmirrored skeleton.
        penguin->InitFlyingCharacter(false);
        cache = penguin->characterAnimationCache.get();
        ASSERT_NE(cache, nullptr);
    }

    // Puts the penguin straight into flight, without a jump and a kick. Entering the Flying state
    // also selects a fly pose, so Current() read afterwards gives the pose that a later contact
    // may change.
    void Fly(Vector3 at, Vector2 velocity) {
        penguin->transform()->SetPosition(at);
        penguin->SetCurrentFlyingCharacterState(S::Flying);
        penguin->flyingVelocity = velocity;
    }

    // The animation playing now, and the one queued after it ("" for none).
    std::string Current() const { return cache->CurrentAnimationName(); }

    // For poses chosen at random, where any name of the group is right.
    static bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
    }

    FlyingCharacter* penguin = nullptr;
    FlyingCharacterAnimationCache* cache = nullptr;
};

TEST_F(PenguinAnimationsTest, EachStageOfTheFlightHasItsOwnPose) {
    EXPECT_EQ(Current(), "Idle");
    // One pass could hit a right pose by luck; ten make a wrong one in the random group likely to
    // show.
    for (int i = 0; i < 10; ++i) {
        penguin->SetCurrentFlyingCharacterState(S::JumpDown);
        EXPECT_TRUE(OneOf(Current(), {"Jump", "Diving"})) << Current();
        Fly({0, 500, 0}, {-1000, 200});
        EXPECT_TRUE(
            OneOf(Current(), {"Fly", "FlyCentrifuge", "FlyStar", "FlyVoltcape", "FlySexy", "FlyAss", "FlyAssSway"}))
            << Current();
    }
}

TEST_F(PenguinAnimationsTest, EveryBounceTakesAnotherFlyPose) {
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        penguin->InitFlyingCharacter(false);
        Fly({0, 5000, 0}, {0, 0});
        penguin->UpdateFlyingCharacter(0.2f);  // the ground's cool-down runs out high above it
        Fly({0, 30, 0}, {-2500, -300});
        // Read after Fly, because entering the flight has just chosen this pose.
        const std::string before = Current();
        // Falling at 300 for 0.1 seconds covers the 30 units down to the ground, so the contact
        // comes in this one step.
        penguin->UpdateFlyingCharacter(0.1f);
        ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
        // An upward speed proves that the bounce took place; without it the comparison of poses
        // would say nothing.
        ASSERT_GT(penguin->flyingVelocity.y, 0.0f);
        // Out of the two seat poses the pick is between those two, so it may stay.
        if (!OneOf(before, {"FlyAss", "FlyAssSway"})) {
            EXPECT_NE(Current(), before);
        }
        EXPECT_TRUE(
            OneOf(Current(), {"Fly", "FlyCentrifuge", "FlyStar", "FlyVoltcape", "FlySexy", "FlyAss", "FlyAssSway"}))
            << Current();
    }
}

TEST_F(PenguinAnimationsTest, ASlowGroundContactSlidesAndASteepOneSticks) {
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        penguin->InitFlyingCharacter(false);
        Fly({0, 5000, 0}, {0, 0});
        penguin->UpdateFlyingCharacter(0.2f);
        // Bounced at 45 degrees with too little speed left: the slide to death.
        Fly({0, 30, 0}, {-50, -50});
        // One second at 50 downward is more than the 30 units of height, so the penguin surely
        // reaches the ground in this step.
        penguin->UpdateFlyingCharacter(1.0f);
        ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::DeathSliding);
        EXPECT_TRUE(OneOf(Current(), {"SlideSit", "Slide", "Turning", "Wipe", "SlideAss"})) << Current();

        // Bounced back at 80 degrees: steeper than the penguin's 60; first
        // the ground's cool-down runs out high above it.
        penguin->InitFlyingCharacter(false);
        Fly({0, 5000, 0}, {0, 0});
        penguin->UpdateFlyingCharacter(0.2f);
        // The 80 degrees belong to the bounce; the approach, with 1143 down for 100 along, is at
        // about 85. In 0.1 seconds the penguin falls about 114 units, enough to cover the 100.
        Fly({0, 100, 0}, {-100, -1143});
        penguin->UpdateFlyingCharacter(0.1f);
        ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::Finish);
        EXPECT_EQ(penguin->deathType, FlyingCharacterDeathType::Stick);
        EXPECT_TRUE(OneOf(Current(), {"StickAngle", "StickButtAngle", "StickFrontAngle"})) << Current();
        // A stuck penguin must have the name of the pose it will be kept in as a dead one on the
        // course.
        EXPECT_FALSE(penguin->SpecialDeadAnimationName().empty());
    }
}

TEST_F(PenguinAnimationsTest, AGroundContactInTheJumpSticksFrontFirstThenIdles) {
    // The bear never swings: the jump comes down on the ground.
    penguin->transform()->SetPosition({0, 1, 0});
    penguin->Jump({0, 0, 0});
    // At most 240 steps of a sixtieth, four seconds in all, so a jump that does not land fails at
    // the check below instead of looping for ever. Gravity is zero here, so the descent does not
    // come from those two fields.
    for (int i = 0; i < 240 && penguin->CurrentFlyingCharacterState() != S::Finish; ++i)
        penguin->UpdateFlyingCharacter(1.0f / 60.0f);
    ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::Finish);
    EXPECT_EQ(Current(), "StickFront");
    // Stepping the penguin by hand moves it; engine frames let the landing pose play out and hand
    // over to its idle.
    engine->RunFrames(200);
    EXPECT_EQ(Current(), "StickFrontIdle");
}

TEST_F(PenguinAnimationsTest, AStoneSticksThePenguinAndLaysTheEggPoseBeforeItsIdle) {
    Fly({0, 500, 0}, {-1000, 0});
    // The stone is given a point 10 units ahead of the penguin, which flies towards negative x.
    ASSERT_TRUE(penguin->TryKillCharacter(ObstacleType::Stone, {-10, 500, 0}));
    EXPECT_EQ(penguin->deathType, FlyingCharacterDeathType::StoneStick);
    EXPECT_EQ(Current(), "StickStone");
    std::vector<std::string> seen{Current()};
    for (int i = 0; i < 600 && seen.size() < 3; ++i) {
        engine->RunFrames(1);
        // Only changes are noted, so the list holds the order of the poses whatever their lengths.
        // The loop stops at three poses or after 600 frames.
        if (Current() != seen.back()) seen.push_back(Current());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"StickStone", "StickStoneEgg", "StickStoneIdle"}));
}

TEST_F(PenguinAnimationsTest, TheArcherCatchShowsItsResultATenthOfASecondLater) {
    Fly({0, 500, 0}, {-1000, 0});
    const std::string before = Current();
    ASSERT_TRUE(penguin->TryKillCharacter(ObstacleType::IceArcher, {-10, 500, 0}));
    EXPECT_EQ(penguin->deathType, FlyingCharacterDeathType::IceArcherStick);
    // The death type is set at once but the pose is not, so code that reads the animation right
    // after the catch still sees the flight.
    EXPECT_EQ(Current(), before);
    // Eight frames at sixty a second are about 0.13 seconds, just past the delay.
    engine->RunFrames(8);
    EXPECT_EQ(Current(), "ResultArcher");
}

// The piranhas' meal ends in the skeleton only for the penguin they reached
// under water; one whose swim ended before they came flies on.
TEST_F(PenguinAnimationsTest, ThePiranhasMealShowsTheSkeletonOnlyUnderWater) {
    for (const S state : {S::DeathSwimming, S::Flying}) {
        SCOPED_TRACE(ToString(state));
        penguin->InitFlyingCharacter(false);
        Fly({0, 500, 0}, {-1000, 0});
        penguin->SetCurrentFlyingCharacterState(state);
        const std::string before = Current();
        // The event is raised by hand without an ice hole. It names no penguin, so the penguin has
        // to decide from its own state whether the meal concerns it.
        IceHoleObstacle::OnFlyingCharacterKilled()();
        engine->RunFrames(120);
        if (state == S::DeathSwimming) {
            EXPECT_EQ(Current(), "Skeleton");
            EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Finish);
        } else {
            // In flight the same event must change neither the pose nor the state, even after 120
            // frames.
            EXPECT_EQ(Current(), before);
            EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
        }
    }
}

TEST_F(PenguinAnimationsTest, AFallToDeathMirrorsTheSkeleton) {
    Fly({0, 500, 0}, {-1000, 0});
    penguin->StartDeathFalling({-100, 0}, -1000, FlyingCharacterDeathType::MooseLegs);
    EXPECT_TRUE(penguin->IsFlipped());
    ASSERT_TRUE(penguin->characterAnimation->skeleton());
    // The flag on the penguin and the flip of the skeleton are checked apart, since only the
    // latter shows on screen.
    EXPECT_TRUE(penguin->characterAnimation->skeleton()->flipX());
    penguin->InitFlyingCharacter(false);
    // A penguin is reused for the next run, so a mirror left over from a fall would turn it the
    // wrong way there.
    EXPECT_FALSE(penguin->characterAnimation->skeleton()->flipX());
}

TEST_F(PenguinAnimationsTest, EachWhackAfterAMissedKickHasItsPoseAndTheLastEndsTheSequence) {
    int finished = 0;
    // An object with a member function can be named again when it is unsubscribed.
    struct Counter {
        int* n;
        void Add() { ++*n; }
    } counter{&finished};
    FlyingCharacter::OnWhackFinished() += {&counter, &Counter::Add};
    struct Case {
        bool immediately;
        int count;
        const char* pose;  // "" keeps the pose before
        bool shadowVisible;
        int finishedAfterIt;
    };
    // Counts 1 to 3 each have a pose; 0 and 4 lie outside and leave pose, shadow and sequence
    // alone. The shadow stays for the first whack and goes from the second on. The last row has
    // count 0 but still kills, because the immediate flag decides before the count.
    const Case cases[] = {
        {false, 0, "", true, 0},
        {false, 1, "BitFirstWhack", true, 0},
        {false, 2, "BitSecondWhack", false, 0},
        {false, 3, "BitThirdWhack", false, 1},
        {false, 4, "", true, 0},
        {true, 0, "BitKillImmediately", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.immediately) + " " + std::to_string(c.count));
        penguin->InitFlyingCharacter(false);
        // Earlier rows hide the shadow, so it is switched on again to give each row the same
        // start.
        penguin->SetIsShadowVisible(true);
        finished = 0;
        const std::string before = Current();
        penguin->WhackAMole(c.immediately, c.count);
        EXPECT_EQ(Current(), *c.pose ? std::string(c.pose) : before);
        EXPECT_EQ(penguin->IsShadowVisible(), c.shadowVisible);
        // The whack poses play out; only the finishing ones end the sequence.
        engine->RunFrames(240);
        // Compared after 240 frames, so an end reported late or twice fails too.
        EXPECT_EQ(finished, c.finishedAfterIt);
        // The first two whacks leave the penguin waiting for the next one, in an idle named after
        // the pose, such as BitFirstWhackIdle.
        if (c.count == 1 || c.count == 2) {
            EXPECT_EQ(Current(), std::string(c.pose) + "Idle");
        }
    }
    // The event is static and outlives this test, while the counter is a local; left subscribed, a
    // later whack would write through a dead pointer.
    FlyingCharacter::OnWhackFinished() -= {&counter, &Counter::Add};

    penguin->ReturnFlyingCharacter();
    EXPECT_EQ(Current(), "Return");
    engine->RunFrames(240);
    // Back in the idle loop, special idles included.
    EXPECT_TRUE(Current().starts_with("Idle")) << Current();
}

TEST_F(PenguinAnimationsTest, ReactionsToTheAnimationEventsAndTheSkins) {
    using Cache = FlyingCharacterAnimationCache;
    // The egg only in Finish, and once.
    Cache::OnEggReady().Invoke();
    EXPECT_EQ(penguin->CurrentEgg(), nullptr);
    // The same event that was ignored a moment ago now lays the egg, so the state is what makes
    // the difference.
    penguin->SetCurrentFlyingCharacterState(S::Finish);
    Cache::OnEggReady().Invoke();
    EggCharacter* egg = penguin->CurrentEgg();
    ASSERT_NE(egg, nullptr);
    Cache::OnEggReady().Invoke();
    EXPECT_EQ(penguin->CurrentEgg(), egg);
    // Comparing the pointers would miss a second egg that hangs under the penguin without being
    // the current one, so the children are counted as well.
    EXPECT_EQ(penguin->GetComponentsInChildren<EggCharacter>().size(), 1u);
    // The next initialisation takes it away.
    penguin->InitFlyingCharacter(false);
    EXPECT_EQ(penguin->CurrentEgg(), nullptr);

    // The shark's fatality has its pose; a dance none.
    const std::string before = Current();
    FatalityBase::OnFatalityStarted().Invoke(FatalityType::Twerk);
    EXPECT_EQ(Current(), before);
    // The event is raised without a fatality manager; the penguin listens to it directly.
    FatalityBase::OnFatalityStarted().Invoke(FatalityType::Shark);
    EXPECT_EQ(Current(), "FatalityShark");

    // The ideal kick strips the penguin; a missing record keeps the skin.
    EXPECT_EQ(penguin->characterAnimation->skeleton()->skinName(), "default");
    BeatingCharacter::OnIdealKick().Invoke();
    EXPECT_EQ(penguin->CurrentFlyingCharacterSkinType(), FlyingCharacterSkinType::Naked);
    EXPECT_EQ(penguin->characterAnimation->skeleton()->skinName(), "naked");
    // The last record is the one for the naked skin, as the warning below shows. Init then
    // restores the default skin, so the second ideal kick starts from a dressed penguin.
    penguin->flyingCharactersSkinsInfos.pop_back();
    penguin->InitFlyingCharacter(false);
    EXPECT_EQ(penguin->characterAnimation->skeleton()->skinName(), "default");
    BeatingCharacter::OnIdealKick().Invoke();
    EXPECT_TRUE(log->Contains(LogType::Warning, "Cant find skin with type : Naked"));
    EXPECT_EQ(penguin->characterAnimation->skeleton()->skinName(), "default");
}

TEST_F(PenguinAnimationsTest, ThreeFartsASlideAreAllowedAndAFourthIsRefused) {
    Fly({0, 30, 0}, {-50, -50});
    penguin->UpdateFlyingCharacter(1.0f);
    ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::DeathSliding);
    // The slide pose is otherwise drawn at random; setting it makes each run of the test the same.
    cache->SetAnimation(A::Slide, false);
    int farts = 0;
    // The limit of five leaves room for a fourth and fifth, so a missing cap would show up in the
    // count. After each fart the loop runs frames until the next is available or 300 have passed.
    for (int i = 0; i < 300 && farts < 5; ++i) {
        if (penguin->IsFartAvailable()) {
            penguin->Fart();
            ++farts;
        }
        engine->RunFrames(1);
    }
    EXPECT_EQ(farts, 3);
    EXPECT_EQ(penguin->CurrentDeathSlidingFartCount(), 3);
}

TEST_F(PenguinAnimationsTest, TheShadowFadesAndShrinksWithHeightAndStaysOnTheSnow) {
    GameObject* shadow = penguin->Shadow();
    ASSERT_NE(shadow, nullptr);
    // The shadow is hidden while the penguin waits and appears with the jump.
    EXPECT_FALSE(shadow->activeSelf());
    penguin->Jump({0, 0, 0});
    EXPECT_TRUE(shadow->activeSelf());
    auto* sprite = shadow->GetComponent<BaseSprite>();
    ASSERT_NE(sprite, nullptr);
    struct Case {
        float y;
        float scale;
        float alpha;
    };
    // One height lies 50 below the lowest and the other 500 above the highest, so scale and alpha
    // must stop at their end values instead of running on past them.
    const float lowY = penguin->minShadowHeight - 50;
    const float highY = penguin->maxShadowHeight + 500;
    for (Case c : {Case{lowY, penguin->minShadowScale, penguin->minShadowAlpha},
                   Case{highY, penguin->maxShadowScale, penguin->maxShadowAlpha}}) {
        // The state is set in each round so that both heights are measured under the same one,
        // whatever the jump or the update before left behind.
        penguin->SetCurrentFlyingCharacterState(S::BeforeJumpDown);
        penguin->transform()->SetPosition({-300, c.y, 0});
        penguin->UpdateFlyingCharacter(1.0f / 60.0f);
        EXPECT_NEAR(shadow->transform()->localScale().x, c.scale, 1e-4f) << c.y;
        EXPECT_NEAR(sprite->color().a, c.alpha, 1e-4f) << c.y;
        EXPECT_NEAR(shadow->transform()->position().x, -300, 1e-3f);
        // The shadow follows the penguin in x only; its height stays at the fixed shadow line even
        // with the penguin far above.
        EXPECT_NEAR(shadow->transform()->position().y, penguin->shadowYPosition, 1e-3f);
    }
}

}  // namespace
