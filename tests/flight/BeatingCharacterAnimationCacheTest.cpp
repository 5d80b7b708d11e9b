/*
 * Checks the bear that strikes with a bat: which animation it plays, when the hit is raised and
 * how its pooled effects are taken and given back. The fixture builds the bear by hand on a small
 * skeleton and connects animation events to the cache by name. Tests then call the bear or raise
 * level events, run frames of 0.05 s and read the name of the current animation. The hit comes
 * from an event inside the strike animation and not from the call that starts the swing, so frames
 * have to run in between. Bats are optional, and the lightning tests create them before the bear.
 */
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "SourcePaths.h"
#include "flight/AudioManager.h"
#include "flight/BeatingCharacter.h"
#include "flight/BeatingCharacterAnimationCache.h"
#include "flight/FlyingCharacterAnimationCache.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "framework/assets/AssetLink.h"
#include "framework/pool/PoolableObjectInfo.h"
#include "monetization/KXVibrationManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/resources/AssetReference.h"
#include "progression/BitInfo.h"
#include "progression/BitManager.h"
#include "progression/StatisticsManager.h"
#include "support/EngineTest.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

namespace {

using B = BeatingCharacterAnimationType;
using Modules::General::Obsolete::PoolableObjectInfo;

// A bear on the small test skeleton, its cache wired as on the template,
// stepping 0.05 s per frame.
class BeatingCharacterAnimationCacheTest : public testsupport::EngineTest {
protected:
    // All frame counts here rest on this step: 2 frames are 0.1 s and 10 are 0.5 s.
    static constexpr double kStep = 0.05;

    void SetUp() override {
        EngineTest::SetUp();
        // The data path must be set before a skeleton is created, since its animations are read
        // from there.
        engine::Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/flight/data/anim");
        engine->SetFixedStep(kStep);
        effects = engine::GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
        // The links are filled in before the pre-load event below, so the effects manager already
        // knows them when it is raised.
        for (const char* guid : {"lightning", "lightningSmall", "lightningStrike", "poop", "rainbow"})
            effects->systemHandlersAssetsLink.emplace_back(engine::AssetReference{guid});
        GameManager::OnGamePreLoad().Invoke();
        // Stores how many seconds after the last swing the hit came, so one list answers both how
        // often and when.
        BeatingCharacter::OnBeat() +=
            [this] { beats.push_back(static_cast<float>(engine::Time::timeAsDouble() - swingTime)); };
    }

    // The bats: a plain one and a subscription one with its own skin.
    BitManager* MakeBats(BitType current) {
        engine::GameObject* go = engine::GameObject::Create("Bits");
        // Kept inactive while its fields are filled, so that the component starts up with its bats
        // and its default already in place.
        go->SetActive(false);
        auto* bits = go->AddComponent<BitManager>();
        bits->defaultBitType = current;
        for (auto [type, unlock, skin] : {std::tuple{BitType::Bit, BitUnlockType::Default, "default"},
                                          std::tuple{BitType::Pan, BitUnlockType::Subscription, "gold"}}) {
            auto* info = engine::GameObject::Create("Bat")->AddComponent<BitInfo>();
            info->type = type;
            // The unlock kind is what sets the two bats apart: the subscription one brings the
            // lightning effects along with its gold skin.
            info->unlockType = unlock;
            info->beatingCharacterSkinName = skin;
            bits->rumblehornBitInfos.emplace_back(info);
        }
        go->SetActive(true);
        return bits;
    }

    void MakeBear() {
        engine::GameObject* go = engine::GameObject::Create("Bear");
        // Inactive until everything is connected, for the same reason as the bats: the cache and
        // the bear need each other's references when they start.
        go->SetActive(false);
        skeleton = go->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonName = "anim_bear";
        cache = go->AddComponent<BeatingCharacterAnimationCache>();
        cache->characterAnimation = skeleton;
        // The pairs link each kind of animation to a name in the skeleton. Joy and UpgradeJoy
        // share "joy", and CrapReaction uses "bat_show", whose events make the bat effects appear
        // and hide.
        cache->animationsSettings = {
            {B::Idle, "idle"},
            {B::IdleAss, "idle_ass"},
            {B::IdleBat, "idle_bat"},
            {B::IdleIronmane, "idle_ironmane"},
            {B::IdleIcecream, "idle_icecream"},
            {B::IdleRobot, "idle_robot"},
            {B::StrikeStart, "strike_start"},
            {B::StrikeIdle, "strike_idle"},
            {B::StrikeLower, "strike_lower"},
            {B::StrikeMedium, "strike_medium"},
            {B::StrikeUpper, "strike_upper"},
            {B::StrikeMiss, "strike_miss"},
            {B::StrikeFailed, "strike_failed"},
            {B::StrikeEnd, "strike_end"},
            {B::BitShot, "bit_shot"},
            {B::BitBackIdle, "bit_back_idle"},
            {B::Joy, "joy"},
            {B::DanceHype, "dance_hype"},
            {B::IdlePoop, "idle_poop"},
            {B::CrapReaction, "bat_show"},
            {B::UpgradeJoy, "joy"},
        };
        cache->beatEventName = "Beat";
        cache->whackEventName = "Whack";
        cache->joyEventName = "Joy";
        cache->strikeEventName = "Strike";
        cache->batAppearEventName = "BatAppear";
        cache->batHideEventName = "BatHide";
        cache->batSnowAppearEventName = "BatSnowAppear";
        cache->batSnowHideEventName = "BatSnowHide";
        cache->batStrikeAppearEventName = "BatStrikeAppear";
        cache->batStrikeHideEventName = "BatStrikeHide";
        cache->poopSitEventName = "PoopSit";
        // Every effect gets a parent of its own, so a test can tell from the parent which slot an
        // effect was put in.
        for (auto* parent : {&cache->epicBatEffectParentTransform, &cache->epicBatSnowEffectParentTransform,
                             &cache->epicBatStrikeEffectParentTransform, &cache->poopEffectParentTransform}) {
            engine::GameObject* child = engine::GameObject::Create("Parent");
            child->transform()->SetParent(go->transform(), false);
            *parent = child->transform();
        }
        bear = go->AddComponent<BeatingCharacter>();
        engine::GameObject* upgrade = engine::GameObject::Create("Upgrade");
        upgrade->transform()->SetParent(go->transform(), false);
        bear->upgradeParentTransform = upgrade->transform();
        bear->characterAnimation = skeleton;
        bear->characterAnimationCache = cache;
        BeatingCharacter::BeatAnimationSettings settings;
        // Neighbouring values bound the three strikes: above 0 up to 100 is low, up to 200 medium
        // and up to 300 high. Anything else is a miss.
        settings.beatYOffsets = {0.0f, 100.0f, 200.0f, 300.0f};
        settings.beatStartAnimationType = B::StrikeStart;
        settings.beatLowAnimationType = B::StrikeLower;
        settings.beatMediumAnimationType = B::StrikeMedium;
        settings.beatUpAnimationType = B::StrikeUpper;
        settings.missAnimationType = B::StrikeMiss;
        bear->beatAnimationSettings = {settings};
        go->SetActive(true);
        // The components get one frame to start before the bear is put into its first state.
        engine->RunFrames(1);
        bear->InitCharacter();
    }

    std::string Current() const { return skeleton->AnimationName(0); }
    void Swing(float y) {
        // Taken before the call so that the delay is measured from the moment the swing begins.
        swingTime = engine::Time::timeAsDouble();
        bear->Beat(y);
    }
    // Being parked takes both: the pool has marked the object as its own and the object is
    // switched off. One without pool information does not count.
    static bool Parked(const engine::Component* c) {
        auto* info = c->GetComponent<PoolableObjectInfo>();
        return info && info->inPool && !c->gameObject()->activeSelf();
    }

    ParticleSystemManager* effects = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
    BeatingCharacterAnimationCache* cache = nullptr;
    BeatingCharacter* bear = nullptr;
    double swingTime = 0.0;
    std::vector<float> beats;
};

TEST_F(BeatingCharacterAnimationCacheTest, TheHitFrameRaisesOnBeatOncePerSwingAtItsTime) {
    MakeBear();
    EXPECT_EQ(Current(), "idle");
    bear->BeatStart();
    EXPECT_EQ(Current(), "strike_start");
    // Six frames are 0.3 s, enough for the raising animation to finish and hand over to the
    // waiting one.
    engine->RunFrames(6);
    EXPECT_EQ(Current(), "strike_idle");  // the bear waits with its bat raised

    Swing(150.0f);
    EXPECT_EQ(Current(), "strike_medium");
    // After 0.2 s the bat has not yet reached the hit frame; two more frames carry it past 0.25 s.
    engine->RunFrames(4);
    EXPECT_TRUE(beats.empty());
    engine->RunFrames(2);
    ASSERT_EQ(beats.size(), 1u);
    // The event is noticed only when a frame runs, so it may come up to one step away from its
    // place in the animation.
    EXPECT_NEAR(beats[0], 0.25f, kStep + 1e-4);

    // The strike ends into StrikeEnd, whose first completion returns to Idle.
    engine->RunFrames(6);
    EXPECT_EQ(Current(), "strike_end");
    engine->RunFrames(7);
    EXPECT_EQ(Current(), "idle");
    // Returning to idle starts the count of idle loops from zero again.
    EXPECT_EQ(cache->CurrentIdleAnimationCounter(), 0);
    // Neither the end of the strike nor the return to idle raises a second hit.
    EXPECT_EQ(beats.size(), 1u);

    // Swings straight from idle, without BeatStart first. It must add exactly one hit.
    Swing(250.0f);
    engine->RunFrames(20);
    EXPECT_EQ(beats.size(), 2u);
}

TEST_F(BeatingCharacterAnimationCacheTest, TheSwingPlaysTheStrikeChosenByHeight) {
    MakeBear();
    struct Case {
        float y;
        const char* animation;
    };
    // The values lie on and just past each bound: 100 still plays the low strike and 100.5 the
    // medium one. The lowest bound works the other way, as 0 itself is a miss.
    for (const Case c : {Case{-1.0f, "strike_miss"}, Case{0.0f, "strike_miss"}, Case{0.5f, "strike_lower"},
                         Case{100.0f, "strike_lower"}, Case{100.5f, "strike_medium"}, Case{200.0f, "strike_medium"},
                         Case{250.0f, "strike_upper"}, Case{300.0f, "strike_upper"}, Case{300.5f, "strike_miss"}}) {
        SCOPED_TRACE(c.y);
        // Resets the bear so that no strike depends on the one before it.
        bear->InitCharacter();
        Swing(c.y);
        EXPECT_EQ(Current(), c.animation);
    }
}

}  // namespace

namespace {

class BearEffectsTest : public BeatingCharacterAnimationCacheTest {
protected:
    // The order is bat, snow, front. The tests rely on it when they match effects with parents or
    // with events.
    std::vector<ParticleSystemHandler*> Lightning() const {
        return {cache->EpicBatEffectHandler(), cache->EpicBatSnowEffectHandler(), cache->EpicBatFrontEffectHandler()};
    }
    ParticleSystemManager::ObjectPool* Pool(const char* name) const { return effects->PoolOf(name); }
};

TEST_F(BearEffectsTest, ASubscriptionBatHoldsThreeLightningEffectsUnderTheirParentsAndSkin) {
    MakeBats(BitType::Pan);
    MakeBear();
    EXPECT_EQ(skeleton->skeleton()->skinName(), "gold");
    const std::vector<ParticleSystemHandler*> held = Lightning();
    // Listed in the same order as the effects; the front effect belongs under the strike parent.
    const engine::Transform* parents[] = {cache->epicBatEffectParentTransform.get(),
                                          cache->epicBatSnowEffectParentTransform.get(),
                                          cache->epicBatStrikeEffectParentTransform.get()};
    for (std::size_t i = 0; i < held.size(); ++i) {
        ASSERT_NE(held[i], nullptr);
        EXPECT_EQ(held[i]->transform()->parent(), parents[i]);
        // The effects are held ready but stay still until an animation event plays them.
        EXPECT_FALSE(held[i]->IsPlaying());
    }
}

TEST_F(BearEffectsTest, LightningGoesBackToItsPoolOnEveryWayOut) {
    BitManager* bits = MakeBats(BitType::Pan);
    MakeBear();
    const std::vector<ParticleSystemHandler*> first = Lightning();

    // A bat change while subscribed gives the held copies back before taking new ones.
    BitManager::OnBitChanged().Invoke();
    for (ParticleSystemHandler* fx : first) EXPECT_TRUE(engine::IsAlive(fx));
    const std::vector<ParticleSystemHandler*> second = Lightning();
    // The pools hand the parked copies out again: nothing is made or lost.
    EXPECT_EQ(second, first);
    for (ParticleSystemHandler* fx : second) EXPECT_FALSE(Parked(fx));

    // A plain bat: every held copy is parked, none destroyed.
    bits->SetCurrentBitType(BitType::Bit);
    // The skin follows the bat in the same call, before any frame runs.
    EXPECT_EQ(skeleton->skeleton()->skinName(), "default");
    for (ParticleSystemHandler* fx : second) {
        EXPECT_TRUE(engine::IsAlive(fx));
        EXPECT_TRUE(Parked(fx));
    }
    // The cache must also forget the effects it gave back, or it could play copies that now belong
    // to the pool.
    for (ParticleSystemHandler* fx : Lightning()) EXPECT_EQ(fx, nullptr);

    // Destroying the bear parks the copies it holds instead of taking them along.
    bits->SetCurrentBitType(BitType::Pan);
    const std::vector<ParticleSystemHandler*> last = Lightning();
    engine::Object::Destroy(bear->gameObject());
    // The frame lets the destruction take place, along with the hand-back that comes with it.
    engine->RunFrames(1);
    for (ParticleSystemHandler* fx : last) {
        EXPECT_TRUE(engine::IsAlive(fx));
        EXPECT_TRUE(Parked(fx));
    }
    // Parked copies serve the next bear.
    MakeBear();
    for (ParticleSystemHandler* fx : Lightning()) {
        ASSERT_NE(fx, nullptr);
        // A copy that was parked must be switched on again when it is handed out.
        EXPECT_TRUE(fx->gameObject()->activeSelf());
    }
}

TEST_F(BearEffectsTest, BatEventsPlayAndStopTheLightningAndThePoopEffectIsTakenOnce) {
    MakeBats(BitType::Pan);
    MakeBear();
    const std::vector<ParticleSystemHandler*> fx = Lightning();
    // The effects were fetched once, so each check looks at the same three objects in the order
    // bat, snow, front.
    auto playing = [&] { return std::vector<bool>{fx[0]->IsPlaying(), fx[1]->IsPlaying(), fx[2]->IsPlaying()}; };
    cache->SetAnimation(B::CrapReaction, false);  // bat_show: appear, snow appear, strike appear, hide
    // The events are 0.1 s apart, so every two frames bring the next one. Each appearance also
    // stops the effect before it, which is why only one plays at a time.
    engine->RunFrames(2);
    EXPECT_EQ(playing(), (std::vector<bool>{true, false, false}));
    engine->RunFrames(2);
    EXPECT_EQ(playing(), (std::vector<bool>{false, true, false}));
    engine->RunFrames(2);
    EXPECT_EQ(playing(), (std::vector<bool>{false, false, true}));
    engine->RunFrames(2);
    EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));

    cache->SetAnimation(B::IdlePoop, false);
    engine->RunFrames(3);
    ParticleSystemHandler* poop = cache->PoopSitEffectHandler();
    ASSERT_NE(poop, nullptr);
    EXPECT_EQ(poop->transform()->parent(), cache->poopEffectParentTransform.get());
    // The idle runs on for another 0.3 s, and the effect taken for it must stay the same one.
    engine->RunFrames(6);
    EXPECT_EQ(cache->PoopSitEffectHandler(), poop);
    // Nothing was put back into the pool while the effect is still held.
    EXPECT_EQ(Pool("FxPoop")->GetObjectsCount(), 0);
}

TEST_F(BeatingCharacterAnimationCacheTest, SpecialIdlesDifferInARowAndReturnToIdle) {
    MakeBear();
    std::vector<B> chosen;
    for (int i = 0; i < 6; ++i) {
        // Three Idle loops of 0.5 s, then the special idle of 0.5 s.
        engine->RunFrames(30);
        ASSERT_NE(cache->LastSpecialIdleAnimationType(), B::None);
        chosen.push_back(cache->LastSpecialIdleAnimationType());
        EXPECT_NE(Current(), "idle");
        // Half a second completes the special idle, and the loop count starts over.
        engine->RunFrames(10);
        EXPECT_EQ(Current(), "idle");
        EXPECT_EQ(cache->CurrentIdleAnimationCounter(), 0);
    }
    // Only neighbours are compared; the same special idle may return after a different one.
    for (std::size_t i = 1; i < chosen.size(); ++i) EXPECT_NE(chosen[i], chosen[i - 1]);
}

TEST_F(BeatingCharacterAnimationCacheTest, LevelStatesAndThePenguinsDancesDriveTheBear) {
    MakeBear();
    bear->BeatStart();
    engine->RunFrames(6);
    ASSERT_EQ(Current(), "strike_idle");
    // The level ends while the bear still waits with its bat raised, so it plays the failed
    // strike.
    Level::OnLevelStateChanged().Invoke(LevelState::Finish, {});
    EXPECT_EQ(Current(), "strike_failed");
    // A repeated finish finds the bear no longer waiting and changes nothing.
    Level::OnLevelStateChanged().Invoke(LevelState::Finish, {});
    EXPECT_EQ(Current(), "strike_failed");

    // The bear joins in when the other character starts a dance that it has as well.
    FlyingCharacterAnimationCache::OnSynchronizedAnimationStart().Invoke(FlyingCharacterAnimationType::DanceHype);
    EXPECT_EQ(Current(), "dance_hype");
    // The bear has no counterpart for this one, so it keeps dancing.
    FlyingCharacterAnimationCache::OnSynchronizedAnimationStart().Invoke(FlyingCharacterAnimationType::IdleCry);
    EXPECT_EQ(Current(), "dance_hype");
    // Nine frames are 0.45 s, after which the dance is over and idle takes its place.
    engine->RunFrames(9);
    EXPECT_EQ(Current(), "idle");
}

}  // namespace

namespace {

TEST_F(BeatingCharacterAnimationCacheTest, IdleSoundsPlayBeforeTheFlightAndNeverAgain) {
    auto* audio = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    MakeBear();
    // Building the bear may already have queued something, so later counts are taken relative to
    // this one. No frame runs in this test, so queued requests stay countable.
    const std::size_t start = audio->QueuedCount();
    cache->SetAnimation(B::Idle, true);
    // The plain idle has no sound of its own, and neither does Joy below; of the three, only the
    // special idle adds a request.
    EXPECT_EQ(audio->QueuedCount(), start);
    cache->SetAnimation(B::IdleAss, false);
    EXPECT_EQ(audio->QueuedCount(), start + 1);
    cache->SetAnimation(B::Joy, false);
    EXPECT_EQ(audio->QueuedCount(), start + 1);

    // Once the flight has begun, idle sounds stay off. The following states, even the main menu,
    // do not bring them back.
    Level::OnLevelStateChanged().Invoke(LevelState::Flying, {});
    Level::OnLevelStateChanged().Invoke(LevelState::Finish, {});
    Level::OnLevelStateChanged().Invoke(LevelState::MainMenu, {});
    cache->SetAnimation(B::IdleBat, false);
    // The animation itself still plays; only its sound is left out.
    EXPECT_EQ(Current(), "idle_bat");
    EXPECT_EQ(audio->QueuedCount(), start + 1);
}

}  // namespace

namespace {

class BearOperationsTest : public BeatingCharacterAnimationCacheTest {};

TEST_F(BearOperationsTest, EachOperationPlaysItsAnimation) {
    MakeBear();
    // Created after the bear, which must therefore find the current bats when an operation runs
    // and not only when it is built.
    BitManager* bits = MakeBats(BitType::Bit);
    struct Case {
        const char* what;
        std::function<void()> operation;
        const char* animation;
    };
    // Expecting "idle" means that the operation leaves the bear as it was: aiming on the first
    // shot and picking a bat that is not new play nothing.
    const Case cases[] = {
        {"a whack", [&] { bear->WhackAMole(false); }, "bit_shot"},
        {"the whack's aim on the first shot", [&] { bear->WhackAMoleAim(true); }, "idle"},
        {"back to idle", [&] { bear->WhackToIdle(); }, "bit_back_idle"},
        {"the poop", [&] { bear->ReactToCrap(); }, "bat_show"},
        {"a bat picked that is not new", [&] { bear->ReceiveNewBit(); }, "idle"},
        {"a new bat picked",
         [&] {
             // The flag is what separates this case from the one before; the call is otherwise the
             // same.
             bits->SetIsNewBitReceived(true);
             bear->ReceiveNewBit();
         },
         "joy"},
        {"an upgrade bought", [&] { bear->PlayUpgradeJoyAnimation(); }, "joy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from idle, so an animation left over from the previous one cannot
        // satisfy the check.
        bear->InitCharacter();
        engine->RunFrames(1);
        c.operation();
        EXPECT_EQ(Current(), c.animation);
    }
    // Receiving the new bat also clears the flag, so the joy is not played for it twice.
    EXPECT_FALSE(bits->IsNewBitReceived());
}

TEST_F(BearOperationsTest, UpgradeEffectsShowUntilTheNextSwing) {
    MakeBear();
    bear->PlayUpgradeJoyAnimation();
    bear->PlayUpgradeJoyAnimation();
    // Each upgrade adds its own effect; the second does not replace the first.
    EXPECT_EQ(bear->UpgradeEffectsCount(), 2u);
    // A swing clears all of them at once.
    Swing(150.0f);
    EXPECT_EQ(bear->UpgradeEffectsCount(), 0u);
    // The effects were taken from a pool with this name.
    ASSERT_NE(effects->PoolOf("FxRainbowCollision"), nullptr);
    bear->UpdateBeatingCharacter(1.0f, {}, 0.0f, false);
    // A second swing has nothing left to clear and must cope with that.
    Swing(150.0f);
    EXPECT_EQ(bear->UpgradeEffectsCount(), 0u);
}

TEST_F(BearOperationsTest, KicksAndWhacksVibrateWithTheirOwnPattern) {
    engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
    MakeBear();
    bear->kickVibration = VibrationType::ImpactMedium;
    bear->idealKickVibration = VibrationType::ImpactHeavy;
    bear->whackVibration = VibrationType::ImpactLight;
    engine::Vector2 velocity;
    // This flag alone decides between the two kick patterns; height and position stay the same.
    bear->isIdealKick = false;
    // A height of 150 lies within the 0 to 300 strike range, so a velocity is calculated and the
    // kick vibrates.
    ASSERT_TRUE(bear->CalculateBeatVelocity({0.0f, 150.0f, 0.0f}, velocity));
    EXPECT_EQ(KXVibrationManager::LastPlayedVibration(), VibrationType::ImpactMedium);
    bear->isIdealKick = true;
    ASSERT_TRUE(bear->CalculateBeatVelocity({0.0f, 150.0f, 0.0f}, velocity));
    EXPECT_EQ(KXVibrationManager::LastPlayedVibration(), VibrationType::ImpactHeavy);
    // A kick outside the hit range is silent.
    KXVibrationManager::PlayVibration(VibrationType::None);
    // 900 is far above the top offset of 300, so the calculation reports a miss and plays no
    // vibration.
    EXPECT_FALSE(bear->CalculateBeatVelocity({0.0f, 900.0f, 0.0f}, velocity));
    EXPECT_EQ(KXVibrationManager::LastPlayedVibration(), VibrationType::None);

    // Raised on the cache directly: the bear listens to it and answers with the whack pattern,
    // without any animation running.
    cache->OnWhack.Invoke();
    EXPECT_EQ(KXVibrationManager::LastPlayedVibration(), VibrationType::ImpactLight);
}

}  // namespace
