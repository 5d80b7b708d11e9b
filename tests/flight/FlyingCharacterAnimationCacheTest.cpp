/*
 * Runs the animation cache of a penguin on a test skeleton and checks which animation ends up on
 * track 0. MakePenguin builds the object and plays one frame; a test then drives the cache by
 * state changes, static events or direct calls, and lets frames pass so that loops and skeleton
 * events can fire. Random choices are checked as sets of allowed results over repeated draws.
 * Flags in the statistics object have to be set before MakePenguin, since that call activates the
 * penguin and may already start the intro.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/FakeCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/FlyingCharacterAnimationCache.h"
#include "flight/Level.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "progression/StatisticsManager.h"
#include "support/EngineTest.h"

namespace {

using F = FlyingCharacterAnimationType;
using Cache = FlyingCharacterAnimationCache;

// A penguin on the small test skeleton with its cache, stepping 0.05 s per
// frame; animations of 0.5 s loop every ten frames.
class FlyingCharacterAnimationCacheTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/flight/data/anim");
        engine->SetFixedStep(0.05);
        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        statistics->CanUseFakeFlyingCharacter = false;
    }

    void MakePenguin(std::vector<Cache::FlyingCharacterAnimationInfo> idles = {},
                     const std::string& fakeTemplate = {}) {
        engine::GameObject* go = engine::GameObject::Create("Penguin");
        // The object stays inactive while components are added, linked and filled in, so code that
        // runs on activation finds its settings complete.
        go->SetActive(false);
        skeleton = go->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonName = "anim_penguin";
        cache = go->AddComponent<Cache>();
        cache->characterAnimation = skeleton;
        cache->fakeCharacterTemplate = fakeTemplate;
        cache->idleAnimationName = "idle";
        // Stick names an animation the skeleton lacks and Icicle has no entry here, the two ways a
        // lookup can fail; the missing-animation test needs both.
        cache->animationsSettings = {
            {F::Idle, "idle"},
            {F::IdleClap, "idle_clap"},
            {F::IdleFish, "idle_fish"},
            {F::IdleCrap, "idle_crap"},
            {F::IdleHappy, "idle_happy"},
            {F::DanceHype, "dance_hype"},
            {F::Jump, "jump"},
            {F::Diving, "diving"},
            {F::Fly, "fly"},
            {F::FlyAss, "fly_ass"},
            {F::FlyCentrifuge, "fly_centrifuge"},
            {F::FlyStar, "fly_star"},
            {F::FlyVoltcape, "fly_voltcape"},
            {F::FlySexy, "fly_sexy"},
            {F::FlyAssSway, "fly_ass_sway"},
            {F::Swimming, "swimming"},
            {F::SwimmingFish, "swimming_fish"},
            {F::SnowballDefault, "snowball_default"},
            {F::SlideAss, "slide_ass"},
            {F::Turning, "turning"},
            {F::Dead, "dead"},
            {F::DeadSit, "dead_sit"},
            {F::ResultAss, "result_ass"},
            {F::ResultBelly, "result_belly"},
            {F::ResultIdle, "result_idle"},
            {F::Stick, "no_such_animation"},
        };
        cache->animationsEventSettings = {{FlyingCharacterAnimationEventType::Crap, "Crap"},
                                          {FlyingCharacterAnimationEventType::Fart, "Fart"},
                                          {FlyingCharacterAnimationEventType::SkeletonReached, "SkeletonReached"}};
        cache->idleAnimationsInfos = std::move(idles);
        penguin = go->AddComponent<FlyingCharacter>();
        penguin->characterAnimation = skeleton;
        penguin->characterAnimationCache = cache;
        go->SetActive(true);
        engine->RunFrames(1);
    }

    std::string Current() const { return skeleton->AnimationName(0); }
    // Raises the static event with this penguin as sender but does not itself set the penguin's
    // own state, so a test can show the cache a state without the flight logic behind it.
    void State(FlyingCharacterState state) { FlyingCharacter::OnFlyingCharacterStateChanged().Invoke(penguin, state); }

    StatisticsManager* statistics = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
    Cache* cache = nullptr;
    FlyingCharacter* penguin = nullptr;
};

TEST_F(FlyingCharacterAnimationCacheTest, EachPenguinStatePlaysItsAnimation) {
    MakePenguin();
    using S = FlyingCharacterState;
    struct Case {
        S state;
        std::set<std::string> allowed;
    };
    const Case cases[] = {
        {S::BeforeJumpDown, {"idle"}},
        {S::JumpDown, {"jump", "diving"}},
        {S::Flying, {"fly", "fly_centrifuge", "fly_voltcape", "fly_sexy"}},
        {S::Swimming, {"swimming", "swimming_fish"}},
        {S::Rolling, {"snowball_default"}},
        {S::SpaceLaunch, {"fly", "fly_centrifuge", "fly_voltcape", "fly_sexy"}},
    };
    for (int round = 0; round < 4; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(engine::EnumToString(c.state)));
            const std::string before = Current();
            // At zero velocity the allowed sets leave out fly_star, fly_ass and fly_ass_sway;
            // these are expected in the fast climb further down.
            penguin->flyingVelocity = {0.0f, 0.0f};
            penguin->SetCurrentFlyingCharacterState(c.state);
            EXPECT_TRUE(c.allowed.contains(Current())) << Current();
            // A new fly animation always differs from the one it replaces.
            if (c.state == S::SpaceLaunch) {
                EXPECT_NE(Current(), before);
            }
            penguin->SetCurrentFlyingCharacterState(S::None);
        }
    }
    // Going up fast, every fly animation may be picked, the bottom-first ones too.
    std::set<std::string> seen;
    // The climb below uses a y velocity of 100, well over this limit of 10, so the special
    // animations come into the draw.
    penguin->minYVelocityForSpecialAnimation = 10.0f;
    for (int i = 0; i < 200; ++i) {
        // From a bottom-first animation only bottom-first ones follow, so start each from Fly.
        cache->SetAnimation(F::Fly, true);
        penguin->flyingVelocity = {0.0f, 100.0f};
        penguin->SetCurrentFlyingCharacterState(S::Flying);
        seen.insert(Current());
        // Leaving Flying makes the next pass a real change of state instead of a repeat of the
        // same one.
        penguin->SetCurrentFlyingCharacterState(S::None);
    }
    EXPECT_TRUE(seen.contains("fly_star"));
    EXPECT_TRUE(seen.contains("fly_ass") || seen.contains("fly_ass_sway"));
    // Each pass starts from Fly and a new pick differs from the one it replaces, so plain fly
    // cannot turn up.
    EXPECT_FALSE(seen.contains("fly"));
    cache->SetAnimation(F::FlyAss, true);
    // Nothing resets the animation between these calls, so each draw starts from the last result:
    // once in the bottom-first pair, the choice stays inside it.
    for (int i = 0; i < 20; ++i) {
        cache->PlayRandomFlyAnimation(false, true);
        EXPECT_TRUE(Current() == "fly_ass" || Current() == "fly_ass_sway") << Current();
    }
}

TEST_F(FlyingCharacterAnimationCacheTest, ASpecialIdleStartsAtTheEndOfTheThirdIdleLoopAndReturnsToIdle) {
    MakePenguin({{F::IdleClap, 1.0f}, {F::IdleFish, 1.0f}});
    // Draws that choose none leave the idle running: count the loops until one plays.
    cache->SetAnimation(F::Idle, true);
    // 29 frames of 0.05 s are two full loops of ten frames plus nine more, so the counter reads 2
    // and the third loop ends on the next frame.
    engine->RunFrames(29);
    EXPECT_EQ(Current(), "idle");
    EXPECT_EQ(cache->CurrentIdleAnimationCounter(), 2);
    int loops = 0;
    // The looks fall at frames 39, 49 and so on, one frame before a loop ends. A special idle
    // started at frame 30 is therefore still playing at frame 39 and is not missed. The cap of 50
    // stops the loop if no draw picks one, and the assertion after it then fails.
    while (Current() == "idle" && loops < 50) {
        engine->RunFrames(10);
        ++loops;
    }
    ASSERT_TRUE(Current() == "idle_clap" || Current() == "idle_fish") << Current();
    // Three loops come before the first draw, and each draw that chooses none adds another, so the
    // count can be higher than 3.
    EXPECT_GE(cache->CurrentIdleAnimationCounter(), 3);
    engine->RunFrames(10);
    EXPECT_EQ(Current(), "idle");
    EXPECT_EQ(cache->CurrentIdleAnimationCounter(), 0);
}

TEST_F(FlyingCharacterAnimationCacheTest, ASingleSpecialIdleNeverPlays) {
    MakePenguin({{F::IdleClap, 1.0f}});
    cache->SetAnimation(F::Idle, true);
    // 200 frames are twenty idle loops, far beyond the third loop where a list of two entries may
    // start a special idle.
    engine->RunFrames(200);
    EXPECT_EQ(Current(), "idle");
}

TEST_F(FlyingCharacterAnimationCacheTest, TheWeightedChoiceDrawsOverAllWeights) {
    MakePenguin({{F::IdleClap, 1.0f}, {F::IdleFish, 1.0f}, {F::IdleCrap, 2.0f}});
    cache->excludedResultAnimationsTypes = {F::IdleCrap};
    struct Case {
        FlyingCharacterState state;
        F excluded;
        std::set<F> possible;
    };
    using S = FlyingCharacterState;
    // The weights 1, 1 and 2 add up to 4. An excluded entry keeps its share of the draw, and
    // landing there gives None: without IdleCrap, 2 of 4 parts give None; without IdleFish as
    // well, 3 of 4 do. The excluded result types count in Finish but not in Flying, which is why
    // the first and third rows differ.
    const Case cases[] = {
        {S::Flying, F::None, {F::IdleClap, F::IdleFish, F::IdleCrap}},
        {S::Flying, F::IdleCrap, {F::IdleClap, F::IdleFish, F::None}},
        {S::Finish, F::None, {F::IdleClap, F::IdleFish, F::None}},
        {S::Finish, F::IdleFish, {F::IdleClap, F::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.excluded));
        // The state has to be announced before drawing, because the cache takes it from the event
        // and not from an argument.
        State(c.state);
        std::set<F> seen;
        // The smallest share is 1 of 4, so 300 draws make it practically impossible to miss a
        // possible value.
        for (int i = 0; i < 300; ++i)
            seen.insert(cache->CalculateNextAnimation(cache->idleAnimationsInfos, c.excluded));
        EXPECT_EQ(seen, c.possible);
    }
}

TEST_F(FlyingCharacterAnimationCacheTest, AfterTheBestScoreLineTheFirstIdleAfterTheRunIsHappy) {
    // IdleHappy is not in this list, so it can come only from the remembered best score line.
    MakePenguin({{F::IdleClap, 1.0f}, {F::IdleFish, 1.0f}});
    Level::OnBestScoreLineReached().Invoke();
    State(FlyingCharacterState::Flying);
    // A draw while still flying must neither return the happy idle nor use up the remembered line;
    // the draw after Finish still needs it.
    EXPECT_NE(cache->CalculateNextAnimation(cache->idleAnimationsInfos, F::None), F::IdleHappy);
    State(FlyingCharacterState::Finish);
    EXPECT_EQ(cache->CalculateNextAnimation(cache->idleAnimationsInfos, F::None), F::IdleHappy);
    // The first draw in Finish used up the line, so later draws go back to the weighted list.
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(cache->CalculateNextAnimation(cache->idleAnimationsInfos, F::None), F::IdleHappy);
    // Activating the cache again forgets the line.
    Level::OnBestScoreLineReached().Invoke();
    cache->gameObject()->SetActive(false);
    cache->gameObject()->SetActive(true);
    EXPECT_FALSE(cache->CanShowHappyAnimation());
}

TEST_F(FlyingCharacterAnimationCacheTest, SkeletonEventsAndFlyStarsBecomeGameEvents) {
    MakePenguin();
    int farted = 0, crapStarted = 0, skeletonEnd = 0;
    std::vector<bool> star, sexy;
    Cache::OnFarted() += [&] { ++farted; };
    Cache::OnCrapStarted() += [&] { ++crapStarted; };
    Cache::OnSkeletonAnimationEnd() += [&] { ++skeletonEnd; };
    Cache::OnFlyStarAnimationStateChanged() += [&](bool on) { star.push_back(on); };
    Cache::OnSexyAnimationStateChanged() += [&](bool on) { sexy.push_back(on); };

    // Three frames are 0.15 s: within that time the animation raises its fart event, while the
    // crap event is not expected yet.
    cache->SetAnimation(F::IdleCrap, false);
    engine->RunFrames(3);
    EXPECT_EQ(farted, 1);
    EXPECT_EQ(crapStarted, 0);
    cache->SetAnimation(F::DeadSit, false);
    engine->RunFrames(3);
    EXPECT_EQ(skeletonEnd, 1);

    // Each switch closes the old flag and opens the new one. FlyStar reports star on, FlySexy
    // reports star off and sexy on, and Fly reports sexy off, so each list holds one true followed
    // by one false.
    cache->SetAnimation(F::FlyStar, true);
    cache->SetAnimation(F::FlySexy, true);
    cache->SetAnimation(F::Fly, true);
    EXPECT_EQ(star, (std::vector<bool>{true, false}));
    EXPECT_EQ(sexy, (std::vector<bool>{true, false}));
}

TEST_F(FlyingCharacterAnimationCacheTest, TheRunsEndPlaysTheResultOfTheLastAnimation) {
    MakePenguin();
    struct Case {
        F last;
        const char* result;
    };
    // SlideAss and Turning have a result animation of their own. Fly has none here, so it keeps
    // playing, yet the idle counter still takes the end-of-run value.
    for (const Case c : {Case{F::SlideAss, "result_ass"}, Case{F::Turning, "result_belly"}, Case{F::Fly, "fly"}}) {
        SCOPED_TRACE(c.result);
        cache->SetAnimation(c.last, true);
        State(FlyingCharacterState::Finish);
        EXPECT_EQ(Current(), c.result);
        EXPECT_EQ(cache->IdleAnimationsCounter(), cache->endIdleAnimationsCounter);
    }
    // A chance of 1 takes the luck out of the result after Dead, so result_idle is certain. It
    // lasts ten frames and then gives way to idle.
    cache->resultAnimationsChance = 1.0f;
    cache->SetAnimation(F::Dead, true);
    State(FlyingCharacterState::Finish);
    EXPECT_EQ(Current(), "result_idle");
    engine->RunFrames(10);
    EXPECT_EQ(Current(), "idle");
}

TEST_F(FlyingCharacterAnimationCacheTest, MissingAnimationsAreRememberedAsNone) {
    MakePenguin();
    cache->SetAnimation(F::Fly, true);
    cache->SetAnimation(F::Stick, true);   // named, but not in the skeleton
    cache->SetAnimation(F::Icicle, true);  // not named
    // Both failed requests leave the running animation alone instead of stopping it.
    EXPECT_EQ(Current(), "fly");
    EXPECT_EQ(cache->AnimationByType(F::Stick), nullptr);
    EXPECT_EQ(cache->TypeByAnimation(cache->AnimationByType(F::Fly)), F::Fly);
}

TEST_F(FlyingCharacterAnimationCacheTest, DeadAnimationAndSkinNamesForTheStoredRun) {
    MakePenguin();
    // While a special dead animation is playing, its own name is the one reported. Under any other
    // animation, such as Fly below, the name is drawn from the list, hence the repeated calls.
    cache->SetAnimation(F::DeadSit, true);
    EXPECT_EQ(penguin->SpecialDeadAnimationName(), "dead_sit");
    cache->SetAnimation(F::Fly, true);
    const std::vector<std::string>& names = cache->SpecialDeadAnimations();
    EXPECT_EQ(names, (std::vector<std::string>{"dead", "dead_sit"}));  // the others are not in the skeleton
    for (int i = 0; i < 20; ++i) {
        const std::string name = penguin->SpecialDeadAnimationName();
        EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end()) << name;
    }
    skeleton->skeleton()->SetSkin("naked");
    EXPECT_EQ(penguin->SkinAnimationName(), "naked");
}

TEST_F(FlyingCharacterAnimationCacheTest, TheIntroHoldsEveryRequestUntilItsTransitionEnds) {
    // Must come before MakePenguin, which activates the cache and runs the first frame.
    statistics->CanUseFakeFlyingCharacter = true;
    MakePenguin({}, "FakePenguin2");
    cache->transitionAnimationName = "intro_transition";
    // Held as a Ref so that the check after the intro can see that the fake was destroyed; a raw
    // pointer would not show it.
    engine::Ref<FakeCharacter> fake = cache->CurrentFakeCharacter();
    ASSERT_TRUE(fake);
    EXPECT_FALSE(cache->IsMainAnimationAvailable());
    EXPECT_FALSE(penguin->IsMainAnimationAvailable());
    EXPECT_FALSE(skeleton->rendererEnabled());
    cache->SetAnimation(F::Fly, true);
    EXPECT_NE(Current(), "fly");

    engine->RunFrames(20);  // two intro loops
    EXPECT_FALSE(fake);
    EXPECT_TRUE(skeleton->rendererEnabled());
    EXPECT_EQ(Current(), "intro_transition");
    EXPECT_FALSE(cache->IsMainAnimationAvailable());
    // Six frames are 0.3 s, enough to finish the transition. The penguin then plays idle, not fly:
    // the request made during the intro was dropped, not stored for later.
    engine->RunFrames(6);
    EXPECT_TRUE(cache->IsMainAnimationAvailable());
    EXPECT_EQ(Current(), "idle");
}

TEST_F(FlyingCharacterAnimationCacheTest, AnIntroWithoutIdlesEndsAtItsFirstUpdate) {
    statistics->CanUseFakeFlyingCharacter = true;
    MakePenguin({}, "FakePenguin0");
    // The one frame run inside MakePenguin was already enough to end this intro, so no fake is
    // left and the main animation is free.
    EXPECT_EQ(cache->CurrentFakeCharacter(), nullptr);
    EXPECT_TRUE(cache->IsMainAnimationAvailable());
    EXPECT_EQ(Current(), "idle");
}

}  // namespace
