/*
 * Plays the bear's skeleton animations on track 0 and decides what follows each one. Requests go
 * through SetAnimation; when an animation completes, CharacterAnimation_State_Complete looks up
 * its type and returns to Idle, moves along the strike chain, or raises OnShot or OnWhackIdle.
 * Skeleton events go to CharacterAnimation_State_Event, which raises the other reports and
 * switches the bat and poop effects. The bat effects are taken in Start, on a later enable and on
 * a bat change, and OnDisable gives every held effect back. The type lists that steer completion
 * are empty until Start has run.
 */
#include "flight/BeatingCharacterAnimationCache.h"

#include "flight/AudioManager.h"
#include "flight/FlyingCharacterAnimationCache.h"
#include "flight/Level.h"
#include "platform/core/Random.h"
#include "platform/math/Quaternion.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/BitManager.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(BeatingCharacterAnimationCache);

namespace {
using B = BeatingCharacterAnimationType;

// Gives a key for the five special idles and null for the rest, plain Idle included, so one lookup
// in SetAnimation also decides whether a sound is due.
const char* IdleSoundKey(B type) {
    switch (type) {
        case B::IdleAss:
            return "bear_idle_ass";
        case B::IdleBat:
            return "bear_idle_bat";
        case B::IdleIronmane:
            return "bear_idle_ironmane";
        case B::IdleIcecream:
            return "bear_idle_icecream";
        case B::IdleRobot:
            return "bear_idle_robot";
        default:
            return nullptr;
    }
}

// Types after which the completion handler goes straight back to Idle. StrikeMiss, IdlePoop and
// BitAim are absent, so their completion changes nothing there; a new type that should end in Idle
// has to be added here.
bool ReturnsToIdle(B type) {
    switch (type) {
        case B::StrikeFailed:
        case B::StrikeEnd:
        case B::CrapReaction:
        case B::Joy:
        case B::UpgradeJoy:
        case B::DanceHype:
        case B::DanceBestMates:
        case B::DanceMoxtrel:
        case B::DanceOrangeJuice:
        case B::DanceFresh:
        case B::DanceVelvorn:
            return true;
        default:
            return false;
    }
}

bool Contains(const std::vector<B>& list, B type) {
    for (B t : list) {
        if (t == type) return true;
    }
    return false;
}

// Play and Stop accept null because the bat effects are held just for subscription bats, while the
// skeleton events that switch them arrive with any bat.
void Play(ParticleSystemHandler* handler) {
    if (handler) handler->Play(true);
}
void Stop(ParticleSystemHandler* handler) {
    if (handler) handler->Stop();
}

// Held effects go back to their pool: destroying them would leave the pool
// holding dead copies.
void Release(engine::Ref<ParticleSystemHandler>& handler) {
    if (ParticleSystemHandler* h = handler.get()) {
        h->Stop();
        ParticleSystemPoolHelper::ReturnToPool(h);
    }
    // Forget the handler once the pool has it, so a later skeleton event cannot play an effect
    // that may by then be in use elsewhere.
    handler.Reset();
}

// Null when no BitManager exists. UpdateSkin then leaves the skin as it is, while UpdateBatEffect
// gives the effects back.
BitInfo* CurrentBitInfo() {
    BitManager* bits = BitManager::InstanceIfExist();
    return bits ? bits->GetBitInfo(bits->CurrentBitType()) : nullptr;
}
}  // namespace

void BeatingCharacterAnimationCache::OnEnable() {
    CharacterAnimationCache::OnEnable();
    // The flag keeps a repeated enable from adding the handlers twice, which would raise each
    // report twice per skeleton event.
    if (!isSubscribed) {
        if (engine::AnimationState* state = State()) {
            state->Event += {this, &BeatingCharacterAnimationCache::CharacterAnimation_State_Event};
        }
        Level::OnLevelStateChanged() += {this, &BeatingCharacterAnimationCache::Level_OnLevelStateChanged};
        BitManager::OnBitChanged() += {this, &BeatingCharacterAnimationCache::BitManager_OnBitChanged};
        FlyingCharacterAnimationCache::OnSynchronizedAnimationStart() +=
            {this, &BeatingCharacterAnimationCache::FlyingCharacterAnimationCache_OnSynchronizedAnimationStart};
        isSubscribed = true;
    }
    // Effects given back while inactive are taken again.
    if (isStarted) UpdateBatEffect();
}

void BeatingCharacterAnimationCache::OnDisable() {
    if (isSubscribed) {
        // The skeleton or its state may already be gone here; then there is no event left to
        // unsubscribe from, but the static events below still need it.
        engine::SkeletonAnimation* skeleton = characterAnimation.get();
        if (skeleton && skeleton->state()) {
            skeleton->state()->Event -= {this, &BeatingCharacterAnimationCache::CharacterAnimation_State_Event};
        }
        Level::OnLevelStateChanged() -= {this, &BeatingCharacterAnimationCache::Level_OnLevelStateChanged};
        BitManager::OnBitChanged() -= {this, &BeatingCharacterAnimationCache::BitManager_OnBitChanged};
        FlyingCharacterAnimationCache::OnSynchronizedAnimationStart() -=
            {this, &BeatingCharacterAnimationCache::FlyingCharacterAnimationCache_OnSynchronizedAnimationStart};
        isSubscribed = false;
    }
    // Before the bear's objects go, so the pooled effects under it survive.
    ReleaseEffects();
    CharacterAnimationCache::OnDisable();
}

void BeatingCharacterAnimationCache::Start() {
    CharacterAnimationCache::Start();
    specialIdleAnimations = {B::IdleAss, B::IdleBat, B::IdleIronmane, B::IdleIcecream, B::IdleRobot};
    specialBeatingAnimations = {B::StrikeLower, B::StrikeMedium, B::StrikeUpper};
    // OnEnable skips the bat effects while this is false, so the first enable leaves taking them
    // to the call below.
    isStarted = true;
    UpdateSkin();
    UpdateBatEffect();
}

const engine::Animation* BeatingCharacterAnimationCache::AnimationByType(B type) {
    return AnimationOfType(type, animations, animationsSettings);
}

B BeatingCharacterAnimationCache::TypeByAnimation(const engine::Animation* animation) {
    return TypeOfAnimation<B>(animation, animations, animationsSettings);
}

// Replaces whatever plays on track 0. Nothing happens, and no sound is heard, when the main
// animation is unavailable or the type has no animation.
void BeatingCharacterAnimationCache::SetAnimation(B type, bool isLooped) {
    if (!isMainAnimationAvailable) return;
    const engine::Animation* animation = AnimationByType(type);
    engine::AnimationState* state = State();
    if (!animation || !state) return;
    state->SetAnimation(0, animation, isLooped);
    // Turned off at the first Flying state and not turned on again, so idle sounds belong to the
    // time before the first flight.
    if (!isIdleAnimationsSoundsAvailable) return;
    if (const char* key = IdleSoundKey(type)) {
        if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
    }
}

// Queues behind the current animation instead of replacing it. Unlike SetAnimation it plays no
// sound, even for a special idle.
void BeatingCharacterAnimationCache::AddAnimation(B type, bool isLooped, float delay) {
    if (!isMainAnimationAvailable) return;
    const engine::Animation* animation = AnimationByType(type);
    engine::AnimationState* state = State();
    if (animation && state) state->AddAnimation(0, animation, isLooped, delay);
}

// The counter restarts with the loop; left at its limit, the very next Idle completion would start
// another special idle.
void BeatingCharacterAnimationCache::StartIdleAnimations() {
    SetAnimation(B::Idle, true);
    currentIdleAnimationCounter = 0;
}

float BeatingCharacterAnimationCache::AimAnimationDuration() {
    const engine::Animation* aim = AnimationByType(B::BitAim);
    return aim ? aim->duration() : 0.0f;
}

const engine::Animation* BeatingCharacterAnimationCache::CachedUpgradeJoyAnimation() {
    return AnimationByType(B::UpgradeJoy);
}

std::string BeatingCharacterAnimationCache::CurrentAnimationName() const {
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    return skeleton ? skeleton->AnimationName(0) : std::string{};
}

// The base handler runs first, then the finished type picks the next step. The branches exclude
// each other, so a type belongs to at most one group.
void BeatingCharacterAnimationCache::CharacterAnimation_State_Complete(engine::TrackEntry* entry) {
    CharacterAnimationCache::CharacterAnimation_State_Complete(entry);
    const B type = TypeByAnimation(entry ? entry->animation() : nullptr);
    if (Contains(specialIdleAnimations, type) || ReturnsToIdle(type)) {
        StartIdleAnimations();
    } else if (Contains(specialBeatingAnimations, type)) {
        // Looped, yet it plays once: StrikeEnd is among the types that return to Idle, so its
        // first completion ends it.
        SetAnimation(B::StrikeEnd, true);
    } else if (type == B::Idle) {
        // Idle loops and completes once per pass. With the default limit of 3, passes one and two
        // return here and the third picks a special idle, whose own completion resets the count to
        // 0.
        ++currentIdleAnimationCounter;
        if (currentIdleAnimationCounter < idleAnimationsCounter || specialIdleAnimations.empty()) return;
        B next = lastSpecialIdleAnimationType;
        if (specialIdleAnimations.size() > 1) {
            const int count = static_cast<int>(specialIdleAnimations.size());
            // Draws again until the type differs from the last one, so no special idle comes twice
            // in a row. The list needs two different entries for this to end. Before the first
            // pick the last type is None, so all five can come up.
            do {
                next = specialIdleAnimations[static_cast<std::size_t>(engine::Random::Range(0, count))];
            } while (next == lastSpecialIdleAnimationType);
        }
        SetAnimation(next, false);
        lastSpecialIdleAnimationType = next;
    } else if (type == B::StrikeStart) {
        SetAnimation(B::StrikeIdle, true);
    } else if (type == B::BitShot || type == B::BitFirstShot) {
        // No follow-up animation is set for the shots or for BitBackIdle; what plays next is up to
        // the listeners.
        OnShot.Invoke();
    } else if (type == B::BitBackIdle) {
        OnWhackIdle.Invoke();
    }
}

// Resolves the configured name to the skeleton's event data on first use and keeps the pointer, so
// later calls are one pointer comparison. An empty name never matches, and a name not found is
// looked up again on the next event.
bool BeatingCharacterAnimationCache::IsEvent(const engine::SkeletonEvent* event, NamedEvent& named) {
    if (!named.data) {
        engine::SkeletonAnimation* skeleton = characterAnimation.get();
        if (!skeleton || !skeleton->skeleton() || named.name->empty()) return false;
        named.data = skeleton->skeleton()->data().FindEvent(*named.name);
        if (!named.data) return false;
    }
    return event->data() == named.data;
}

// The first matching name wins, so two settings with the same event name would leave the later
// branch unreached.
void BeatingCharacterAnimationCache::CharacterAnimation_State_Event(engine::TrackEntry*,
                                                                    const engine::SkeletonEvent* event) {
    if (!event) return;
    ParticleSystemHandler* bat = epicBatEffectHandler.get();
    ParticleSystemHandler* snow = epicBatSnowEffectHandler.get();
    ParticleSystemHandler* front = epicBatFrontEffectHandler.get();
    if (IsEvent(event, beatEvent)) {
        OnBeat.Invoke();
    } else if (IsEvent(event, whackEvent)) {
        OnWhack.Invoke();
    } else if (IsEvent(event, joyEvent)) {
        OnJoy.Invoke();
    } else if (IsEvent(event, strikeEvent)) {
        OnStrike.Invoke();
    } else if (IsEvent(event, batAppearEvent)) {
        // Appear and snow appear each leave one effect playing and stop the other two.
        Play(bat);
        Stop(snow);
        Stop(front);
    } else if (IsEvent(event, batHideEvent)) {
        Stop(bat);
        Stop(snow);
        Stop(front);
    } else if (IsEvent(event, batSnowAppearEvent)) {
        Stop(bat);
        Play(snow);
        Stop(front);
    } else if (IsEvent(event, batSnowHideEvent)) {
        Stop(bat);
        Stop(snow);
        Stop(front);
    } else if (IsEvent(event, batStrikeAppearEvent)) {
        // The strike pair leaves the main bat effect alone, so whatever it was doing goes on
        // through the strike.
        Stop(snow);
        Play(front);
    } else if (IsEvent(event, batStrikeHideEvent)) {
        Stop(snow);
        Stop(front);
    } else if (IsEvent(event, poopSitEvent)) {
        // Created on the first such event and replayed afterwards. OnDisable gives it back, so the
        // next event after that creates it again.
        if (!poopSitEffectHandler) {
            if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
                poopSitEffectHandler =
                    effects->CreateSystem("FxPoop", false, {0.0f, 0.0f, 0.0f}, engine::Quaternion{0, 0, 0, 0},
                                          poopEffectParentTransform.get(), TransformMode::Local);
            }
        }
        Play(poopSitEffectHandler.get());
    }
}

void BeatingCharacterAnimationCache::Level_OnLevelStateChanged(LevelState state, engine::Vector3) {
    if (state == LevelState::Flying) {
        isIdleAnimationsSoundsAvailable = false;
    } else if (state == LevelState::Finish) {
        // A bear still waiting in StrikeIdle when the level finishes did not strike; StrikeFailed
        // plays once and then leads back to Idle.
        const engine::Animation* strikeIdle = AnimationByType(B::StrikeIdle);
        if (strikeIdle && CurrentAnimationName() == strikeIdle->name()) SetAnimation(B::StrikeFailed, false);
    }
}

void BeatingCharacterAnimationCache::BitManager_OnBitChanged() {
    UpdateSkin();
    UpdateBatEffect();
}

// Mirrors the penguin's dances and its poop idle, one pass each, so both characters start
// together. Other types leave the bear as it is.
void BeatingCharacterAnimationCache::FlyingCharacterAnimationCache_OnSynchronizedAnimationStart(
    FlyingCharacterAnimationType type) {
    using F = FlyingCharacterAnimationType;
    switch (type) {
        case F::DanceHype:
            return SetAnimation(B::DanceHype, false);
        case F::DanceBestMates:
            return SetAnimation(B::DanceBestMates, false);
        case F::DanceMoxtrel:
            return SetAnimation(B::DanceMoxtrel, false);
        case F::DanceOrangeJuice:
            return SetAnimation(B::DanceOrangeJuice, false);
        case F::DanceFresh:
            return SetAnimation(B::DanceFresh, false);
        case F::DanceVelvorn:
            return SetAnimation(B::DanceVelvorn, false);
        case F::IdlePoop:
            return SetAnimation(B::IdlePoop, false);
        default:
            return;
    }
}

void BeatingCharacterAnimationCache::UpdateSkin() {
    BitInfo* bit = CurrentBitInfo();
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    // The skeleton is read below, so it has to be initialized first; if that fails the skin stays
    // unchanged.
    if (!bit || !skeleton || !skeleton->Initialize()) return;
    skeleton->skeleton()->SetSkin(bit->beatingCharacterSkinName);
}

// Brings the held effects in line with the current bat. Calling it again is harmless to the pool,
// since each effect goes back before its replacement is taken.
void BeatingCharacterAnimationCache::UpdateBatEffect() {
    BitInfo* bit = CurrentBitInfo();
    if (!bit || bit->unlockType != BitUnlockType::Subscription) {
        Release(epicBatEffectHandler);
        Release(epicBatSnowEffectHandler);
        Release(epicBatFrontEffectHandler);
        return;
    }
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    // Effects already held go back before the new ones are taken.
    auto take = [effects](engine::Ref<ParticleSystemHandler>& held, const char* name, engine::Transform* parent) {
        Release(held);
        // Without a manager the old effect has still been given back and the handler stays empty.
        if (!effects) return;
        held = effects->CreateSystem(name, true, {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(), parent,
                                     TransformMode::Local);
    };
    take(epicBatEffectHandler, "FxHammerLightningIdle", epicBatEffectParentTransform.get());
    take(epicBatSnowEffectHandler, "FxHammerLightningIdleSmall", epicBatSnowEffectParentTransform.get());
    take(epicBatFrontEffectHandler, "FxHammerLightningIdleStrike", epicBatStrikeEffectParentTransform.get());
}

void BeatingCharacterAnimationCache::ReleaseEffects() {
    Release(epicBatEffectHandler);
    Release(epicBatSnowEffectHandler);
    Release(epicBatFrontEffectHandler);
    Release(poopSitEffectHandler);
}
