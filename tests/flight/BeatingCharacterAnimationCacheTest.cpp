#include <string>
#include <tuple>
#include <vector>

#include "flight/BeatingCharacter.h"
#include "flight/BeatingCharacterAnimationCache.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "framework/assets/AssetLink.h"
#include "framework/pool/PoolableObjectInfo.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/resources/AssetReference.h"
#include "progression/BitInfo.h"
#include "progression/BitManager.h"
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
    static constexpr double kStep = 0.05;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/flight/data/anim");
        engine->SetFixedStep(kStep);
        effects = engine::GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
        for (const char* guid : {"lightning", "lightningSmall", "lightningStrike", "poop"})
            effects->systemHandlersAssetsLink.emplace_back(engine::AssetReference{guid});
        GameManager::OnGamePreLoad().Invoke();
        BeatingCharacter::OnBeat() +=
            [this] { beats.push_back(static_cast<float>(engine::Time::timeAsDouble() - swingTime)); };
    }

    // The bats: a plain one and a subscription one with its own skin.
    BitManager* MakeBats(BitType current) {
        engine::GameObject* go = engine::GameObject::Create("Bits");
        go->SetActive(false);
        auto* bits = go->AddComponent<BitManager>();
        bits->defaultBitType = current;
        for (auto [type, unlock, skin] : {std::tuple{BitType::Bit, BitUnlockType::Default, "default"},
                                          std::tuple{BitType::Pan, BitUnlockType::Subscription, "gold"}}) {
            auto* info = engine::GameObject::Create("Bat")->AddComponent<BitInfo>();
            info->type = type;
            info->unlockType = unlock;
            info->beatingCharacterSkinName = skin;
            bits->rumblehornBitInfos.emplace_back(info);
        }
        go->SetActive(true);
        return bits;
    }

    void MakeBear() {
        engine::GameObject* go = engine::GameObject::Create("Bear");
        go->SetActive(false);
        skeleton = go->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonName = "anim_bear";
        cache = go->AddComponent<BeatingCharacterAnimationCache>();
        cache->characterAnimation = skeleton;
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
        for (auto* parent : {&cache->epicBatEffectParentTransform, &cache->epicBatSnowEffectParentTransform,
                             &cache->epicBatStrikeEffectParentTransform, &cache->poopEffectParentTransform}) {
            engine::GameObject* child = engine::GameObject::Create("Parent");
            child->transform()->SetParent(go->transform(), false);
            *parent = child->transform();
        }
        bear = go->AddComponent<BeatingCharacter>();
        bear->characterAnimation = skeleton;
        bear->characterAnimationCache = cache;
        BeatingCharacter::BeatAnimationSettings settings;
        settings.beatYOffsets = {0.0f, 100.0f, 200.0f, 300.0f};
        settings.beatStartAnimationType = B::StrikeStart;
        settings.beatLowAnimationType = B::StrikeLower;
        settings.beatMediumAnimationType = B::StrikeMedium;
        settings.beatUpAnimationType = B::StrikeUpper;
        settings.missAnimationType = B::StrikeMiss;
        bear->beatAnimationSettings = {settings};
        go->SetActive(true);
        engine->RunFrames(1);
        bear->InitCharacter();
    }

    std::string Current() const { return skeleton->AnimationName(0); }
    void Swing(float y) {
        swingTime = engine::Time::timeAsDouble();
        bear->Beat(y);
    }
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
    engine->RunFrames(6);
    EXPECT_EQ(Current(), "strike_idle");  // the bear waits with its bat raised

    Swing(150.0f);
    EXPECT_EQ(Current(), "strike_medium");
    engine->RunFrames(4);
    EXPECT_TRUE(beats.empty());
    engine->RunFrames(2);
    ASSERT_EQ(beats.size(), 1u);
    EXPECT_NEAR(beats[0], 0.25f, kStep + 1e-4);

    // The strike ends into StrikeEnd, whose first completion returns to Idle.
    engine->RunFrames(6);
    EXPECT_EQ(Current(), "strike_end");
    engine->RunFrames(7);
    EXPECT_EQ(Current(), "idle");
    EXPECT_EQ(cache->CurrentIdleAnimationCounter(), 0);
    EXPECT_EQ(beats.size(), 1u);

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
    for (const Case c : {Case{-1.0f, "strike_miss"}, Case{0.0f, "strike_miss"}, Case{0.5f, "strike_lower"},
                         Case{100.0f, "strike_lower"}, Case{100.5f, "strike_medium"}, Case{200.0f, "strike_medium"},
                         Case{250.0f, "strike_upper"}, Case{300.0f, "strike_upper"}, Case{300.5f, "strike_miss"}}) {
        SCOPED_TRACE(c.y);
        bear->InitCharacter();
        Swing(c.y);
        EXPECT_EQ(Current(), c.animation);
    }
}

}  // namespace
