/*
 * Plays the penguin's animations by type on track 0 and turns what the skeleton reports into
 * static events for its listeners. Start builds the type lists and looks up the skeleton events,
 * and the state callbacks rely on both. When an animation completes, the handler chooses what
 * follows: often the idle loop, which after a set number of rounds draws a weighted special idle.
 * The penguin's state changes come in from the other side, setting that number and choosing a
 * result animation at the finish.
 */
#include "flight/FlyingCharacterAnimationCache.h"

#include <algorithm>

#include "flight/AudioManager.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FlyingCharacterAnimationCache);

namespace {
using F = FlyingCharacterAnimationType;
using E = FlyingCharacterAnimationEventType;

struct Statics {
    engine::Event<bool> onSexyAnimationStateChanged;
    engine::Event<bool> onFlyStarAnimationStateChanged;
    engine::Event<> onSkeletonAnimationEnd;
    engine::Event<> onWhackAnimationEnd;
    engine::Event<> onCrapStarted;
    engine::Event<> onFarted;
    engine::Event<> onFatalitySharkJump;
    engine::Event<> onEggReady;
    engine::Event<> onRainbowStarted;
    engine::Event<> onRainbowEnded;
    engine::Event<> onFlagCastellannEnterEnded;
    engine::Event<> onHeartsStart;
    engine::Event<> onTearsStart;
    engine::Event<> onDescentFromFlagEnded;
    engine::Event<FlyingCharacterAnimationType> onSynchronizedAnimationStart;
};
// The events sit in one struct so that the reset can empty them with a single assignment. The
// object itself stays, so references handed out earlier remain valid.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"FlyingCharacterAnimationCache", [] { s = Statics{}; }};
    return s;
}

// Null means that starting this type makes no sound, and SetAnimation tests for it. The flag
// sounds are missing here because they belong to the completion of an animation, not its start.
const char* SoundKey(F type) {
    switch (type) {
        case F::IdleJump:
            return "penguin_idle_jump";
        case F::IdleTwerk:
            return "penguin_idle_twerk";
        case F::IdleCrap:
            return "penguin_poop";
        case F::Turning:
            return "penguin_braking_belly";
        default:
            return nullptr;
    }
}

void PlaySound(const char* key) {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
}

bool Contains(const std::vector<F>& list, F type) { return std::find(list.begin(), list.end(), type) != list.end(); }

// Compares numeric values with both ends included, so it depends on the order of the enum: a type
// placed between DanceHype and IdlePoop becomes synchronized without a change here.
bool IsSynchronized(F type) {
    const int value = static_cast<int>(type);
    return value >= static_cast<int>(F::DanceHype) && value <= static_cast<int>(F::IdlePoop);
}
}  // namespace

engine::Event<bool>& FlyingCharacterAnimationCache::OnSexyAnimationStateChanged() {
    return statics().onSexyAnimationStateChanged;
}
engine::Event<bool>& FlyingCharacterAnimationCache::OnFlyStarAnimationStateChanged() {
    return statics().onFlyStarAnimationStateChanged;
}
engine::Event<>& FlyingCharacterAnimationCache::OnSkeletonAnimationEnd() { return statics().onSkeletonAnimationEnd; }
engine::Event<>& FlyingCharacterAnimationCache::OnWhackAnimationEnd() { return statics().onWhackAnimationEnd; }
engine::Event<>& FlyingCharacterAnimationCache::OnCrapStarted() { return statics().onCrapStarted; }
engine::Event<>& FlyingCharacterAnimationCache::OnFarted() { return statics().onFarted; }
engine::Event<>& FlyingCharacterAnimationCache::OnFatalitySharkJump() { return statics().onFatalitySharkJump; }
engine::Event<>& FlyingCharacterAnimationCache::OnEggReady() { return statics().onEggReady; }
engine::Event<>& FlyingCharacterAnimationCache::OnRainbowStarted() { return statics().onRainbowStarted; }
engine::Event<>& FlyingCharacterAnimationCache::OnRainbowEnded() { return statics().onRainbowEnded; }
engine::Event<>& FlyingCharacterAnimationCache::OnFlagCastellannEnterEnded() {
    return statics().onFlagCastellannEnterEnded;
}
engine::Event<>& FlyingCharacterAnimationCache::OnHeartsStart() { return statics().onHeartsStart; }
engine::Event<>& FlyingCharacterAnimationCache::OnTearsStart() { return statics().onTearsStart; }
engine::Event<>& FlyingCharacterAnimationCache::OnDescentFromFlagEnded() { return statics().onDescentFromFlagEnded; }
engine::Event<FlyingCharacterAnimationType>& FlyingCharacterAnimationCache::OnSynchronizedAnimationStart() {
    return statics().onSynchronizedAnimationStart;
}

void FlyingCharacterAnimationCache::OnEnable() {
    CharacterAnimationCache::OnEnable();
    // Cleared even if the handlers are still subscribed, so a score line reached before this
    // enable does not count.
    canShowHappyAnimation = false;
    if (isSubscribed) return;
    FlyingCharacter::OnFlyingCharacterStateChanged() +=
        {this, &FlyingCharacterAnimationCache::FlyingCharacter_OnStateChanged};
    if (engine::AnimationState* state = State()) {
        state->Event += {this, &FlyingCharacterAnimationCache::CharacterAnimation_State_Event};
        state->Start += {this, &FlyingCharacterAnimationCache::CharacterAnimation_State_Start};
        state->End += {this, &FlyingCharacterAnimationCache::CharacterAnimation_State_End};
    }
    Level::OnBestScoreLineReached() += {this, &FlyingCharacterAnimationCache::Level_OnBestScoreLineReached};
    isSubscribed = true;
}

void FlyingCharacterAnimationCache::OnDisable() {
    if (isSubscribed) {
        FlyingCharacter::OnFlyingCharacterStateChanged() -=
            {this, &FlyingCharacterAnimationCache::FlyingCharacter_OnStateChanged};
        engine::SkeletonAnimation* skeleton = characterAnimation.get();
        if (engine::AnimationState* state = skeleton ? skeleton->state() : nullptr) {
            state->Event -= {this, &FlyingCharacterAnimationCache::CharacterAnimation_State_Event};
            state->Start -= {this, &FlyingCharacterAnimationCache::CharacterAnimation_State_Start};
            state->End -= {this, &FlyingCharacterAnimationCache::CharacterAnimation_State_End};
        }
        Level::OnBestScoreLineReached() -= {this, &FlyingCharacterAnimationCache::Level_OnBestScoreLineReached};
        isSubscribed = false;
    }
    CharacterAnimationCache::OnDisable();
}

void FlyingCharacterAnimationCache::Start() {
    CharacterAnimationCache::Start();
    allFlyAnimations = {F::Fly, F::FlyCentrifuge, F::FlyStar, F::FlyVoltcape, F::FlySexy};
    // Leaves out FlyStar, so a random flight reaches that type only when all animations are
    // allowed.
    specialFlyAnimations = {F::Fly, F::FlyCentrifuge, F::FlyVoltcape, F::FlySexy};
    assFlyAnimations = {F::FlyAss, F::FlyAssSway};
    specialDeadAnimations.clear();
    for (F type : {F::Dead, F::WipeIdle, F::DeadSit, F::StickAngleIdle}) {
        if (const engine::Animation* animation = AnimationByType(type))
            specialDeadAnimations.push_back(animation->name());
    }
    specialRisingAnimations = {F::ResultAss, F::ResultBelly, F::ResultIdle, F::ResultSit};
    specialIdleAnimations.clear();
    // Must be the sum over the same entries that CalculateNextAnimation is given, because its draw
    // runs from 0 to this value.
    weightsSum = 0.0f;
    for (const auto& info : idleAnimationsInfos) {
        specialIdleAnimations.push_back(info.animationType);
        weightsSum += info.weight;
    }
    workingInfos.reserve(idleAnimationsInfos.size());
    idleAnimationsCounter = startIdleAnimationsCounter;
    // The results are ignored on purpose: the calls fill animationEvents, which
    // TypeByAnimationEvent searches. Without them an incoming event would come out as None and
    // raise nothing.
    for (const auto& settings : animationsEventSettings) AnimationEventByType(settings.animationEventType);
}

const engine::Animation* FlyingCharacterAnimationCache::AnimationByType(F type) {
    return AnimationOfType(type, animations, animationsSettings);
}

F FlyingCharacterAnimationCache::TypeByAnimation(const engine::Animation* animation) {
    return TypeOfAnimation<F>(animation, animations, animationsSettings);
}

// Searches once per type and stores the answer, even a miss as null, so later calls end at the
// map. If a type has several settings, the first one decides.
const engine::EventData* FlyingCharacterAnimationCache::AnimationEventByType(E type) {
    if (type == E::None) return nullptr;
    if (auto it = animationEvents.find(type); it != animationEvents.end()) return it->second;
    const engine::EventData* found = nullptr;
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    if (skeleton && skeleton->Initialize()) {
        for (const auto& settings : animationsEventSettings) {
            if (settings.animationEventType != type) continue;
            found = skeleton->skeleton()->data().FindEvent(settings.animationEventName);
            break;
        }
    }
    animationEvents.emplace(type, found);
    return found;
}

E FlyingCharacterAnimationCache::TypeByAnimationEvent(const engine::EventData* eventData) const {
    // Without this check a null event would match a type that was stored as a miss.
    if (!eventData) return E::None;
    for (const auto& [type, stored] : animationEvents) {
        if (stored == eventData) return type;
    }
    return E::None;
}

// Replaces what plays on track 0 and starts the sound that belongs to the type, whereas
// AddAnimation queues behind it and plays no sound. Both do nothing while isMainAnimationAvailable
// is false.
void FlyingCharacterAnimationCache::SetAnimation(F type, bool isLooped) {
    if (!isMainAnimationAvailable) return;
    const engine::Animation* animation = AnimationByType(type);
    if (engine::AnimationState* state = animation ? State() : nullptr) state->SetAnimation(0, animation, isLooped);
    if (const char* key = SoundKey(type)) PlaySound(key);
}

void FlyingCharacterAnimationCache::AddAnimation(F type, bool isLooped, float delay) {
    if (!isMainAnimationAvailable) return;
    const engine::Animation* animation = AnimationByType(type);
    if (engine::AnimationState* state = animation ? State() : nullptr)
        state->AddAnimation(0, animation, isLooped, delay);
}

void FlyingCharacterAnimationCache::UpdateCharacterAnimation() {
    // A step of zero lets a change just made reach the skeleton without moving time on.
    if (engine::SkeletonAnimation* skeleton = characterAnimation.get()) skeleton->Update(0.0f);
}

std::string FlyingCharacterAnimationCache::CurrentAnimationName() const {
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    return skeleton ? skeleton->AnimationName(0) : std::string{};
}

F FlyingCharacterAnimationCache::CurrentType() {
    engine::AnimationState* state = State();
    std::shared_ptr<engine::TrackEntry> current = state ? state->GetCurrent(0) : nullptr;
    return TypeByAnimation(current ? current->animation() : nullptr);
}

F FlyingCharacterAnimationCache::RandomAssFlyAnimation() const {
    return engine::Random::value() <= 0.5f ? F::FlyAss : F::FlyAssSway;
}

// Chooses the next looped flight, either queued or at once. From an ass pose it stays within that
// pair and may repeat the current one; from other poses it draws until the type differs from the
// current one.
void FlyingCharacterAnimationCache::PlayRandomFlyAnimation(bool isAnimationAdded, bool isAllAnimationsAvailable) {
    if (!isMainAnimationAvailable) return;
    const std::string current = CurrentAnimationName();
    auto isCurrent = [&current](const engine::Animation* animation) {
        return animation && !current.empty() && animation->name() == current;
    };
    F choice = F::None;
    if (isCurrent(CachedFlyAssAnimation()) || isCurrent(CachedFlyAssSwayAnimation())) {
        choice = RandomAssFlyAnimation();
    } else {
        const F c = CurrentType();
        const std::vector<F>* list = &specialFlyAnimations;
        // With flyAssAnimationsChance at 0.25, about a quarter of these draws go to the ass pair
        // and the rest to the full list.
        if (isAllAnimationsAvailable)
            list = engine::Random::value() <= flyAssAnimationsChance ? &assFlyAnimations : &allFlyAnimations;
        if (isCurrent(CachedAbilityAssAnimation())) {
            choice = RandomAssFlyAnimation();
        } else if (list->size() < 2) {
            // With a single entry the loop below could run forever, and with none, as before
            // Start, it would index an empty list. The current type is kept instead.
            choice = c;
        } else {
            const int count = static_cast<int>(list->size());
            do {
                choice = (*list)[static_cast<std::size_t>(engine::Random::Range(0, count))];
            } while (choice == c);
        }
    }
    if (isAnimationAdded) {
        AddAnimation(choice, true, 0.0f);
    } else {
        SetAnimation(choice, true);
    }
}

bool FlyingCharacterAnimationCache::IsFartAnimationAvailable() {
    const F type = CurrentType();
    // Fart counts too, so another can follow while the first is still playing; once Dead takes
    // over, the answer is no.
    return type == F::Slide || type == F::Fart;
}

std::string FlyingCharacterAnimationCache::SkinAnimationName() const {
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    return skeleton && skeleton->skeleton() ? skeleton->skeleton()->skinName() : std::string{};
}

F FlyingCharacterAnimationCache::CalculateNextAnimation(
    const std::vector<FlyingCharacterAnimationInfo>& animationsInfos, F excludedAnimationType) {
    const bool isFinish = currentFlyingCharacterState == FlyingCharacterState::Finish;
    // A best score earns one IdleHappy, given ahead of the draw and only after the finish;
    // clearing the flag uses it up.
    if (canShowHappyAnimation && isFinish) {
        canShowHappyAnimation = false;
        return F::IdleHappy;
    }
    workingInfos.assign(animationsInfos.begin(), animationsInfos.end());
    std::erase_if(workingInfos, [&](const FlyingCharacterAnimationInfo& info) {
        return (isFinish && Contains(excludedResultAnimationsTypes, info.animationType)) ||
               info.animationType == excludedAnimationType;
    });
    // Drawn over all weights: removed entries leave a gap that chooses none.
    float r = engine::Random::Range(0.0f, weightsSum);
    // Weights 3, 2 and 5 sum to 10. With the 2 excluded, r = 6 drops to 3 and takes the last
    // entry, while r = 9 drops to 6, then to 1, and ends in None.
    for (const auto& info : workingInfos) {
        if (r <= info.weight) return info.animationType;
        r -= info.weight;
    }
    return F::None;
}

void FlyingCharacterAnimationCache::StartIdle() {
    SetAnimation(F::Idle, true);
    currentIdleAnimationCounter = 0;
}

void FlyingCharacterAnimationCache::CharacterAnimation_State_Complete(engine::TrackEntry* entry) {
    CharacterAnimationCache::CharacterAnimation_State_Complete(entry);
    const F type = TypeByAnimation(entry ? entry->animation() : nullptr);
    // Special idles are started looped, so the end of their first round comes here and hands over
    // to Idle. The result animations set at the finish return the same way.
    if (Contains(specialIdleAnimations, type) || Contains(specialRisingAnimations, type)) {
        StartIdle();
        return;
    }
    switch (type) {
        case F::Idle: {
            // With idleAnimationsCounter at 3, rounds 1 and 2 return below and round 3 goes on to
            // choose a special.
            ++currentIdleAnimationCounter;
            if (currentIdleAnimationCounter < idleAnimationsCounter) return;
            F next = lastSpecialIdleAnimationType;
            // The last special is passed as the excluded type, which keeps the draw from repeating
            // it.
            if (idleAnimationsInfos.size() > 1) next = CalculateNextAnimation(idleAnimationsInfos, next);
            if (IsSynchronized(next)) {
                OnSynchronizedAnimationStart().Invoke(next);
            } else if (next == F::None) {
                // The counter is not reset, so Idle keeps looping and its next completed round
                // draws again.
                return;
            } else if (next == F::IdleCrap) {
                OnCrapStarted().Invoke();
            }
            SetAnimation(next, true);
            lastSpecialIdleAnimationType = next;
            return;
        }
        case F::BitKillImmediately:
        case F::BitThirdWhack:
            OnWhackAnimationEnd().Invoke();
            return;
        case F::Return:
        case F::UpgradeJoy:
        case F::IdleHappy:
            StartIdle();
            return;
        case F::CollisionFlagEnter:
            // FlyingCharacter answers this by setting canDescentsFromFlag, as it does for
            // OnDescentFromFlagEnded.
            OnFlagCastellannEnterEnded().Invoke();
            PlaySound("flag_castellan_descent");
            return;
        case F::CollisionFlagJump:
            PlaySound("flag_castellan_snow_collision");
            return;
        default:
            return;
    }
}

void FlyingCharacterAnimationCache::CharacterAnimation_State_Event(engine::TrackEntry*,
                                                                   const engine::SkeletonEvent* event) {
    switch (TypeByAnimationEvent(event ? event->data() : nullptr)) {
        case E::SkeletonReached:
            return OnSkeletonAnimationEnd().Invoke();
        // Both raise the same event, so Crap gets the penguin's fart effect and sound too.
        case E::Fart:
        case E::Crap:
            return OnFarted().Invoke();
        case E::FatalitySharkJump:
            return OnFatalitySharkJump().Invoke();
        case E::EggReady:
            return OnEggReady().Invoke();
        case E::RainbowStart:
            return OnRainbowStarted().Invoke();
        case E::RainbowEnd:
            return OnRainbowEnded().Invoke();
        case E::DescentFromFlagEnd:
            return OnDescentFromFlagEnded().Invoke();
        case E::Hearts:
            return OnHeartsStart().Invoke();
        case E::Tears:
            return OnTearsStart().Invoke();
        default:
            return;
    }
}

void FlyingCharacterAnimationCache::CharacterAnimation_State_Start(engine::TrackEntry* entry) {
    const F type = TypeByAnimation(entry ? entry->animation() : nullptr);
    if (type == F::FlyStar) OnFlyStarAnimationStateChanged().Invoke(true);
    if (type == F::FlySexy) OnSexyAnimationStateChanged().Invoke(true);
}

// The trails are switched off at End rather than Complete, because a looped flight completes every
// round while it is still playing.
void FlyingCharacterAnimationCache::CharacterAnimation_State_End(engine::TrackEntry* entry) {
    const F type = TypeByAnimation(entry ? entry->animation() : nullptr);
    if (type == F::FlyStar) OnFlyStarAnimationStateChanged().Invoke(false);
    if (type == F::FlySexy) OnSexyAnimationStateChanged().Invoke(false);
}

void FlyingCharacterAnimationCache::FlyingCharacter_OnStateChanged(FlyingCharacter*, FlyingCharacterState state) {
    if (state == FlyingCharacterState::BeforeJumpDown) {
        idleAnimationsCounter = startIdleAnimationsCounter;
    } else if (state == FlyingCharacterState::Finish) {
        // The result continues the pose in which the penguin stopped: SlideAss leads to ResultAss,
        // Turning to ResultBelly, and Dead or DeadSit to ResultIdle when the draw allows it. Other
        // types play on. Results are not looped, and their completion starts Idle.
        const F c = CurrentType();
        if (c == F::SlideAss) {
            SetAnimation(F::ResultAss, false);
        } else if (c == F::Turning) {
            SetAnimation(F::ResultBelly, false);
        } else if (engine::Random::value() <= resultAnimationsChance && (c == F::Dead || c == F::DeadSit)) {
            SetAnimation(F::ResultIdle, false);
        }
        idleAnimationsCounter = endIdleAnimationsCounter;
    }
    // CalculateNextAnimation reads this to permit IdleHappy and to leave out
    // excludedResultAnimationsTypes after the finish.
    currentFlyingCharacterState = state;
}

// Nothing plays yet: the wish is kept until an idle draw takes place in the Finish state.
void FlyingCharacterAnimationCache::Level_OnBestScoreLineReached() { canShowHappyAnimation = true; }
