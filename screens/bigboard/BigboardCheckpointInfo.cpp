/*
 * Lays out one checkpoint of the board with the road to the next one, and animates that road as
 * progress grows. Progress is read from preferences once and then kept in memory, and a value
 * above zero means the checkpoint has been reached. Initialize has to run before filling, because
 * the layout computes the full road length that FillLoop and PositionWithProgress use.
 * FillProgress then starts a coroutine that plays the reaching sequence on the first fill only,
 * grows the fill sprite, and finally raises OnFillingEnd.
 */
#include "screens/bigboard/BigboardCheckpointInfo.h"

#include <cmath>
#include <cstdint>

#include "flight/AudioManager.h"
#include "flight/TransformMode.h"
#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/format/Format.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/LeagueKeys.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "screens/BigboardMap.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(BigboardCheckpointInfo);

namespace {

constexpr const char* LeagueRewardSound = "league_reward";
constexpr const char* RoadFillingSound = "progress_road_filling";

void PlaySound(const char* key) {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
}

void SetSpriteHeight(engine::SlicedSprite* sprite, float height) {
    if (sprite) sprite->SetDimensions({sprite->dimensions().x, height});
}

}  // namespace

engine::Event<bool>& BigboardCheckpointInfo::OnLeagueReachingProceed() {
    // The event lives as long as the program, so the reset object beside it is given a way to drop
    // its listeners.
    static engine::Event<bool> e;
    static engine::StaticReset reset{"BigboardCheckpointInfo", [] { e.Clear(); }};
    return e;
}

// [SECTION] Properties

const League& BigboardCheckpointInfo::AttachedLeague() {
    if (league) return *league;
    if (LeagueManager* leagues = LeagueManager::InstanceIfExist()) {
        if (const League* found = leagues->GetLeague(leagueKey)) league = *found;
    }
    // An unknown key or an absent manager yields a default league with index -1 and no reward. It
    // is cached like a found one, so later calls do not search again.
    if (!league) {
        League start;
        start.leagueKey = LeagueKeys::DEFAULT_LEAGUE;
        start.distanceForReach = 0.0f;
        start.leagueIndex = -1;
        start.leagueGemsReward = 0.0f;
        league = start;
    }
    return *league;
}

float BigboardCheckpointInfo::CurrentCheckpointProgress() {
    // Preferences are consulted only on the first call; after that the memory copy counts, even
    // while FillProgress has not yet stored it.
    if (!currentCheckpointProgress) currentCheckpointProgress = CustomPrefs::GetFloat(ProgressKey(), 0.0f);
    return *currentCheckpointProgress;
}

void BigboardCheckpointInfo::SetCurrentCheckpointProgress(float value) {
    // Progress can only grow, and it must have been loaded or set before. The negated comparison
    // also turns away NaN, which a plain "value <= current" test would let through.
    if (!currentCheckpointProgress || !(value > *currentCheckpointProgress)) {
        CustomDebug::Log("Can't set progress!");
        return;
    }
    currentCheckpointProgress = value;
    StoreProgress(value);
}

void BigboardCheckpointInfo::StoreProgress(float value) { CustomPrefs::SetFloat(ProgressKey(), value, true); }

engine::Vector3 BigboardCheckpointInfo::CheckpointSpritePosition() const {
    return checkpointSprite ? checkpointSprite->transform()->position() : transform()->position();
}

float BigboardCheckpointInfo::FillProgressSlicedSpriteAngleDegrees() {
    if (!fillProgressSlicedSpriteAngleDegrees) {
        float angle = 0.0f;
        if (nextCheckpoint) {
            const engine::Vector3 own = CheckpointSpritePosition();
            const engine::Vector3 next = nextCheckpoint->CheckpointSpritePosition();
            // Atan of a slope stays between -90 and 90 degrees and loses which side the next
            // checkpoint is on. From (100,100) to (0,0) it gives 45 degrees, which points away
            // from the next checkpoint. Code using the angle therefore subtracts the direction,
            // which expects the next checkpoint at a smaller x.
            angle = engine::Mathf::Atan((next.y - own.y) / (next.x - own.x)) * engine::Mathf::Rad2Deg;
        }
        fillProgressSlicedSpriteAngleDegrees = angle;
    }
    return *fillProgressSlicedSpriteAngleDegrees;
}

engine::Vector3 BigboardCheckpointInfo::SlicedSpriteOffset() {
    // Zero serves as the "not computed yet" mark, since cosine and sine are never both zero. Once
    // computed, the offset is kept even if the angle is set again.
    if (slicedSpriteOffset == engine::Vector3::zero()) {
        const float a = FillProgressSlicedSpriteAngleDegrees() * engine::Mathf::Deg2Rad;
        slicedSpriteOffset = engine::Vector3{std::cos(a), std::sin(a), 0.0f} * CHECKPOINT_CIRCLE_SPRITE_RENDER_RADIUS;
    }
    return slicedSpriteOffset;
}

// Gives the point where the fill ends at a given progress. With the checkpoint at (300,0), the
// next at (0,0) and a circle radius of, say, 20, the length is 260, and progress 0.5 gives x = 300
// - 130 - 20 = 150. Before the layout has set the length the result is the zero vector.
engine::Vector3 BigboardCheckpointInfo::PositionWithProgress(float progress) {
    if (!fillSpriteFullLength) return engine::Vector3::zero();
    const float a = FillProgressSlicedSpriteAngleDegrees() * engine::Mathf::Deg2Rad;
    const engine::Vector3 direction{std::cos(a), std::sin(a), 0.0f};
    return transform()->position() - direction * (*fillSpriteFullLength * progress) - SlicedSpriteOffset();
}

// [SECTION] Tweens

void BigboardCheckpointInfo::StartTween(Tweener* tween, bool isEndState, bool isImmediately) {
    // A tween already resting in the wanted state is only set there again, so repeated calls do
    // not replay it. Otherwise it is first put in the opposite state, so the animation runs its
    // whole way even if the last one was cut short.
    if (!tween) return;
    if (isEndState) {
        if (isImmediately || tween->IsEndStateSet()) {
            tween->SetEndStateImmediately();
        } else {
            tween->SetBeginStateImmediately();
            tween->SetEndState(0.0f, nullptr);
        }
    } else if (isImmediately || tween->IsBeginStateSet()) {
        tween->SetBeginStateImmediately();
    } else {
        tween->SetEndStateImmediately();
        tween->SetBeginState(0.0f, nullptr);
    }
}

void BigboardCheckpointInfo::SetLeagueRewardVisible(bool isVisible, bool isImmediately) {
    StartTween(priceLabelTweenScale.get(), isVisible, isImmediately);
    StartTween(leagueSpriteTweenScale.get(), isVisible, isImmediately);
}

// [SECTION] Layout

void BigboardCheckpointInfo::Initialize() {
    SetSpritesSizes();
    if (nextCheckpoint) {
        RepositionRoadBetweenCkecpoint(nextCheckpointRoadSprite.get(), this, nextCheckpoint.get(), 1.0f);
        // The fill sprite shares the road's geometry and differs only in length, so stored
        // progress appears at once without animation.
        RepositionRoadBetweenCkecpoint(nextCheckpointFillSprite.get(), this, nextCheckpoint.get(),
                                       CurrentCheckpointProgress());
    } else {
        if (nextCheckpointRoadSprite) nextCheckpointRoadSprite->gameObject()->SetActive(false);
        if (nextCheckpointFillSprite) nextCheckpointFillSprite->gameObject()->SetActive(false);
    }
    // This is the same zero threshold that FillLeagueProgress uses, so a checkpoint reached
    // earlier starts in its final look and its reward is not played again.
    const bool reached = CurrentCheckpointProgress() > 0.0f;
    if (checkpointFillSpriteTweenScale) {
        reached ? checkpointFillSpriteTweenScale->SetEndStateImmediately()
                : checkpointFillSpriteTweenScale->SetBeginStateImmediately();
    }
    if (leagueCupSpriteTweenColor) {
        reached ? leagueCupSpriteTweenColor->SetEndStateImmediately()
                : leagueCupSpriteTweenColor->SetBeginStateImmediately();
    }
    if (checkpointRootTweenScale) {
        checkpointRootTweenScale->SetBeginStateImmediately();
        checkpointRootTweenScale->duration = TWEEN_BOUNCE_DURATION;
    }
    if (priceLabelParentTransform)
        priceLabelParentTransform->SetPosition(transform()->position() +
                                               engine::Vector3{0.0f, -PRICE_LABEL_Y_OFFSET, 0.0f});
    SetLeagueRewardVisible(false, true);
    if (priceLabelTextMesh) {
        // The fraction is cut off, not rounded: a reward of 12.9 is shown as 12.
        priceLabelTextMesh->SetText(
            engine::ToString(static_cast<std::int64_t>(std::trunc(AttachedLeague().leagueGemsReward))));
    }
    if (leagueSpriteBounceTweenScale) leagueSpriteBounceTweenScale->SetBeginStateImmediately();
}

void BigboardCheckpointInfo::SetSpritesSizes() {
    // The road runs along the sprite's x axis, so its visible width is the sprite's height. The x
    // dimension is left alone because it carries the progress.
    SetSpriteHeight(nextCheckpointFillSprite.get(), NEXT_CHECKPOINT_FILL_SPRITE_WIDTH);
    SetSpriteHeight(nextCheckpointRoadSprite.get(), NEXT_CHECKPOINT_ROAD_SPRITE_WIDTH);
    const engine::Vector3 upscale{COMMON_GRAPHICS_UPSCALE_VALUE, COMMON_GRAPHICS_UPSCALE_VALUE, 1.0f};
    if (checkpointFillSprite) checkpointFillSprite->SetScale(upscale);
    if (checkpointSprite) checkpointSprite->SetScale(upscale);
    if (leagueIconSprite) leagueIconSprite->SetScale(upscale);
    if (priceLabelParentTransform) priceLabelParentTransform->SetLocalScale(upscale);
    if (priceLabelTweenScale) priceLabelTweenScale->duration = SCALING_DURATION;
    if (leagueSpriteTweenScale) leagueSpriteTweenScale->duration = SCALING_DURATION;
}

// The angle, length and offset are stored in this object and the sprite is placed from its own
// position, so previousCheckpoint has to be this checkpoint, as Initialize passes it.
void BigboardCheckpointInfo::RepositionRoadBetweenCkecpoint(engine::SlicedSprite* roadSprite,
                                                            BigboardCheckpointInfo* previousCheckpoint,
                                                            BigboardCheckpointInfo* next, float progress) {
    if (!roadSprite || !previousCheckpoint || !next) return;
    engine::Transform* road = roadSprite->transform();
    roadSprite->gameObject()->SetActive(true);
    // Clearing the rotation first keeps a repeated layout from adding the angle again.
    // RotateAround also moves the sprite, which is why the position is set last.
    road->SetRotation(engine::Quaternion::identity());
    const engine::Vector3 from = previousCheckpoint->CheckpointSpritePosition();
    const engine::Vector3 to = next->CheckpointSpritePosition();
    const float a = engine::Mathf::Atan((from.y - to.y) / (from.x - to.x)) * engine::Mathf::Rad2Deg;
    fillProgressSlicedSpriteAngleDegrees = a;
    road->RotateAround(transform()->position(), {0.0f, 0.0f, 1.0f}, a);
    // One radius is taken off at each end so that the road runs between the circles' edges, not
    // their centres.
    fillSpriteFullLength = engine::Vector3::Distance(from, to) - 2.0f * CHECKPOINT_CIRCLE_SPRITE_RENDER_RADIUS;
    roadSprite->SetDimensions({*fillSpriteFullLength * progress, roadSprite->dimensions().y});
    road->SetPosition(CheckpointSpritePosition() - SlicedSpriteOffset());
}

// [SECTION] Filling

bool BigboardCheckpointInfo::FillProgress(float toProgress) {
    // A target that is not above the current progress, or an inactive object, returns false before
    // anything changes, so the same fill can be asked for again later.
    const float from = CurrentCheckpointProgress();
    if (!(toProgress > from) || !gameObject()->activeInHierarchy()) return false;
    const bool paysLeague = toProgress > 0.0f && engine::Mathf::Approximately(from, 0.0f) && !IsStart();
    // Memory is updated before the animation starts, so a second call with the same target is
    // refused while the first still runs. Going from 0.2 to 0.5 also stores 0.5 right away,
    // whereas a first reach from 0 leaves storing to FillLeagueProgress unless this is the start
    // checkpoint.
    currentCheckpointProgress = toProgress;
    // A league's reach is stored with its gems, so a quit before they are
    // paid leaves the league to reach again.
    if (!paysLeague) StoreProgress(toProgress);
    StartCoroutine(FillLeagueProgress(from, toProgress));
    return true;
}

// A missing manager and a missing effect are treated alike: nothing plays, and an error is logged
// only if the caller asks for it.
void BigboardCheckpointInfo::PlayEffect(const char* name, engine::Transform* parent, bool logWhenMissing) {
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    ParticleSystemHandler* handler =
        effects ? effects->CreateSystem(name, false, engine::Vector3::zero(), engine::Quaternion::identity(), parent,
                                        TransformMode::Local)
                : nullptr;
    if (handler) {
        handler->Play(true);
    } else if (logWhenMissing) {
        CustomDebug::LogError("Null effect handler!");
    }
}

// Takes one of three ways: a later fill only grows the road, a first reach of a league plays the
// reward, and a first reach of the start only scales up its circle. The last two raise
// OnLeagueReachingProceed with true before their sequence and false after it, just before the road
// fills; a later fill does not raise it.
engine::Routine BigboardCheckpointInfo::FillLeagueProgress(float fromFillProgress, float toFillProgress) {
    if (!(toFillProgress > 0.0f && engine::Mathf::Approximately(fromFillProgress, 0.0f))) {
        PlaySound(RoadFillingSound);
        co_await FillLoop(fromFillProgress, toFillProgress);
        co_return;
    }
    OnLeagueReachingProceed().Invoke(true);
    if (!IsStart()) {
        PlaySound(LeagueRewardSound);
        if (checkpointRootTweenScale) {
            checkpointRootTweenScale->SetBeginStateImmediately();
            checkpointRootTweenScale->SetEndState(0.0f, nullptr);
        }
        PlayEffect("FxBoardUnlockPoint", transform(), false);
        co_await engine::EndOfFrame();
        SetLeagueRewardVisible(false, false);
        if (checkpointFillSpriteTweenScale) checkpointFillSpriteTweenScale->SetEndStateImmediately();
        // No co_await stands between paying the gems and recording the reach, so the coroutine
        // cannot be suspended with only one of them done.
        if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
            statistics->AddGems(AttachedLeague().leagueGemsReward);
        // The gems, the reach and the last reached league go to disk together.
        CustomPrefs::SetFloat(ProgressKey(), toFillProgress, false);
        BigboardMap::SetLastReachedLeagueKey(leagueKey);
        co_await engine::WaitForSecondsRealtime(TIME_BEFORE_CUP_SHOW);
        if (leagueCupSpriteTweenColor) {
            leagueCupSpriteTweenColor->duration = FADING_OUT_DURATION;
            leagueCupSpriteTweenColor->SetBeginStateImmediately();
            leagueCupSpriteTweenColor->SetEndState(0.0f, nullptr);
        }
        PlayEffect("FxCounterGemsAdd", transform(), false);
        if (leagueCupSpriteTweenColor) PlayEffect("FxBoardUnlockCup", leagueCupSpriteTweenColor->transform(), true);
        co_await engine::WaitForSecondsRealtime(REWARD_GETTING_DELAY);
        co_await engine::WaitForSecondsRealtime(CHECKPOINT_FILLING_DELAY);
    } else {
        if (checkpointFillSpriteTweenScale) {
            checkpointFillSpriteTweenScale->duration = SCALING_DURATION;
            checkpointFillSpriteTweenScale->SetBeginStateImmediately();
            checkpointFillSpriteTweenScale->SetEndState(0.0f, nullptr);
        }
        // The wait equals the duration given to the tween above, so the road starts to fill as the
        // circle's scaling ends.
        co_await engine::WaitForSecondsRealtime(SCALING_DURATION);
    }
    OnLeagueReachingProceed().Invoke(false);
    PlaySound(RoadFillingSound);
    co_await FillLoop(fromFillProgress, toFillProgress);
}

// Grows the fill from one share of the full length to another: with a length of 200, going from
// 0.25 to 0.75 widens it from 50 to 150 and passes 100 at half of FILLING_DURATION. Without a
// computed length the widths are zero, but the loop still takes its full time and the end is still
// reported.
engine::Routine BigboardCheckpointInfo::FillLoop(float fromFillProgress, float toFillProgress) {
    const float fullLength = fillSpriteFullLength.value_or(0.0f);
    float d = 0.0f;
    // Time is added before the width is computed, so the first pass already moves the fill, and
    // the last pass runs with the duration reached or exceeded.
    do {
        d += engine::Time::deltaTime();
        const float width =
            engine::Mathf::Lerp(fullLength * fromFillProgress, fullLength * toFillProgress, d / FILLING_DURATION);
        lastXDimension = width;
        if (nextCheckpointFillSprite)
            nextCheckpointFillSprite->SetDimensions({width, nextCheckpointFillSprite->dimensions().y});
        co_await engine::EndOfFrame();
    } while (d < FILLING_DURATION);
    // Ends the sound that FillLeagueProgress started before this loop, so listeners of
    // OnFillingEnd are called after the stop.
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->StopAudioWithKey(RoadFillingSound);
    OnFillingEnd.Invoke(this);
}
