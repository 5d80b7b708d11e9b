/*
 * Runs the board shown with a run's distance: it drops in, pans over the league checkpoints, fills
 * the road between them and plants a finish flag with the distance. ShowBigboard picks the
 * checkpoints to fill from and to, then schedules the content and FirstTimeCheck, which leads to
 * ProgressFilling. From there the pan and the checkpoint-by-checkpoint fill run side by side, and
 * both report to ShowFinishFlag, which waits until isMoveEnd and isAllFilled are set. The last
 * league reached is kept in the stored settings, so the next fill can start from it.
 */
#include "screens/BigboardMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "flight/AudioManager.h"
#include "flight/CameraController.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "framework/Scheduler.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/format/Format.h"
#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/LeagueKeys.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "screens/bigboard/BigboardCheckpointInfo.h"
#include "screens/bigboard/BigboardMainViewRect.h"
#include "screens/bigboard/BigboardMaskController.h"
#include "screens/bigboard/BigboardSpritesPositionizer.h"

ENGINE_REGISTER_COMPONENT(BigboardMap);

namespace {

constexpr const char* FinishFlagSound = "finish_flag_appear";

// Schedules with the map as the target, which is what lets OnDestroy drop all pending calls of
// this map at once.
void After(BigboardMap* map, float delay, engine::Action<> action) {
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(map, std::move(action), delay, false);
}

}  // namespace

// The event is created on the first call, together with a reset whose callback clears its
// subscribers, since a static event outlives any single board.
engine::Event<>& BigboardMap::OnBigboardAppear() {
    static engine::Event<> e;
    static engine::StaticReset reset{"BigboardMap", [] { e.Clear(); }};
    return e;
}

// [SECTION] Stored settings

std::string BigboardMap::LastReachedLeagueKey() {
    // An empty stored text counts as no league reached yet.
    std::string key = CustomPrefs::GetString(LAST_REACHED_LEAGUE_KEY);
    return key.empty() ? std::string(LeagueKeys::DEFAULT_LEAGUE) : key;
}

void BigboardMap::SetLastReachedLeagueKey(std::string_view key) {
    CustomPrefs::SetString(LAST_REACHED_LEAGUE_KEY, key, true);
}

bool BigboardMap::IsFirstTimeBigboardShown() { return CustomPrefs::GetBool(IS_FIRST_TIME_BIGBOARD_SHOWN_KEY, true); }

void BigboardMap::SetIsFirstTimeBigboardShown(bool value) {
    CustomPrefs::SetBool(IS_FIRST_TIME_BIGBOARD_SHOWN_KEY, value);
}

// [SECTION] Lifecycle

void BigboardMap::OnEnable() {
    if (bigboardSpritePositionizer)
        bigboardSpritePositionizer->OnMoveEnd += {this, &BigboardMap::Positionizer_OnMoveEnd};
    SubscribeToBoardAnimation(true);
}

void BigboardMap::OnDisable() {
    if (bigboardSpritePositionizer)
        bigboardSpritePositionizer->OnMoveEnd -= {this, &BigboardMap::Positionizer_OnMoveEnd};
    SubscribeToBoardAnimation(false);
}

void BigboardMap::OnDestroy() {
    // Scheduled actions hold a pointer to this map, so they must be dropped before it goes.
    if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist()) scheduler->UnscheduleAllMethodForTarget(this);
    if (previousFillingCheckpoint)
        previousFillingCheckpoint->OnFillingEnd -= {this, &BigboardMap::Checkpoint_OnFillingEnd};
}

// The board's skeleton may get its state after this component is enabled.
void BigboardMap::SubscribeToBoardAnimation(bool subscribe) {
    engine::AnimationState* state = bigboardAnimation ? bigboardAnimation->state() : nullptr;
    if (!state) return;
    const engine::Action<engine::TrackEntry*, const engine::SkeletonEvent*> handler{
        this, &BigboardMap::BoardAnimation_OnEvent};
    // Removing first makes a repeated subscribe harmless: OnEnable and Initialize may both ask for
    // it, and the handler still runs once per event.
    state->Event -= handler;
    if (subscribe) state->Event += handler;
}

// Reacts to the one skeleton event that marks the end of the fall and tells the level which
// stretch of x the board covers. With the board at x = 10 and offsets of 3 and 4, that is 7 to 14.
// The manager's current level is preferred, then a level among the parents.
void BigboardMap::BoardAnimation_OnEvent(engine::TrackEntry*, const engine::SkeletonEvent* event) {
    if (!event || event->name() != endFallingEventName) return;
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level) level = GetComponentInParent<Level>(true);
    if (!level) return;
    const float x = transform()->position().x;
    level->BoardEndFalling(x - leftBorderOffset, x + rightBorderOffset);
}

// [SECTION] Show

void BigboardMap::ShowBigboard(engine::Vector3 appearPosition, float distance) {
    Initialize(appearPosition);
    InitializeNextCheckpointReward();
    currentDistance = distance;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const float best = statistics ? statistics->MaxDistance() : 0.0f;
    // The leagues are checked against the larger of run and record, so a short run does not lower
    // the distance they see.
    if (LeagueManager* leagues = LeagueManager::InstanceIfExist()) leagues->CheckDistance(std::max(distance, best));
    After(this, BIGBOARD_APPEAR_DELAY, {this, &BigboardMap::ShowContent});
    const std::string lastKey = LastReachedLeagueKey();
    checkpointInfoFromFill = CheckpointWithKey(lastKey);
    // A stored key the map does not know starts the fill at the map's start.
    if (!checkpointInfoFromFill) checkpointInfoFromFill = DefaultCheckpoint();
    checkpointInfoToFill = CheckpointWithDistance(distance);
    // True just when there is something to fill and both ends are known; ProgressFilling relies on
    // this when it uses the two checkpoints without testing them.
    isProgressIncreased =
        distance > best && lastKey != MAX_DISTANCE_LEAGUE_KEY && checkpointInfoFromFill && checkpointInfoToFill;
    currentLeagueProgress = LeagueProgress(checkpointInfoToFill.get(), distance);
    After(this, BIGBOARD_APPEAR_DURATION, {this, &BigboardMap::FirstTimeCheck});
}

// Puts the board back to its starting look before anything is scheduled: label, flag and content
// hidden, the fall animation at its start, the checkpoints and map laid out.
void BigboardMap::Initialize(engine::Vector3 appearPosition) {
    if (distanceLabelParentTransform) distanceLabelParentTransform->gameObject()->SetActive(false);
    previousFillingCheckpoint = nullptr;
    transform()->SetPosition(appearPosition);
    if (redFlagAnimation) redFlagAnimation->gameObject()->SetActive(false);
    if (bigboardAnimation && bigboardAnimation->Initialize()) {
        // The skeleton has its state now, so the handler can be attached, and before the animation
        // starts, so that its events are heard. On a disabled map this just detaches; OnEnable
        // attaches later.
        SubscribeToBoardAnimation(isActiveAndEnabled());
        bigboardAnimation->state()->SetAnimation(0, appearAnimationName, false);
        // Zero time passes, but the new animation's first pose is applied now instead of on a
        // later frame.
        bigboardAnimation->Update(0.0f);
    }
    for (auto& checkpoint : checkPointInfo) {
        if (checkpoint) checkpoint->Initialize();
    }
    if (bigboardSpritePositionizer) {
        // The sprites are laid out before the map's width is read for the mask below.
        bigboardSpritePositionizer->RecalculateSpritesPositions();
        // Reads the first-time setting while it is still set; FirstTimeCheck clears it later.
        bigboardSpritePositionizer->ClampMapPosition(IsFirstTimeBigboardShown());
        if (bigboardMaskController) {
            bigboardMaskController->gameObject()->SetActive(true);
            bigboardMaskController->SetMaskWidthWithContentLength(bigboardSpritePositionizer->MapRect().width);
        }
    }
    // The content stays hidden until the scheduled ShowContent turns it on.
    if (contentRootBone) contentRootBone->SetActive(false);
}

// Looks up the stored league through the attached league's key, while ShowBigboard compares the
// checkpoint's own leagueKey. With no match there is no fallback here: the reward is left alone
// and a line is logged.
void BigboardMap::InitializeNextCheckpointReward() {
    BigboardCheckpointInfo* from = CheckpointWithLeagueKey(LastReachedLeagueKey());
    if (!from) {
        CustomDebug::Log("Last reached cup is null");
        return;
    }
    if (BigboardCheckpointInfo* next = NextChekpointInfo(from)) next->SetLeagueRewardVisible(true, true);
}

void BigboardMap::ShowContent() {
    if (contentRootBone) contentRootBone->SetActive(true);
}

// [SECTION] Look-ups

BigboardCheckpointInfo* BigboardMap::DefaultCheckpoint() {
    // A found checkpoint is kept for later calls; a failed look-up is tried again on the next one.
    if (!defaultCheckpoint) defaultCheckpoint = CheckpointWithKey(LeagueKeys::DEFAULT_LEAGUE);
    return defaultCheckpoint.get();
}

BigboardCheckpointInfo* BigboardMap::CheckpointWithKey(std::string_view key) {
    for (auto& checkpoint : checkPointInfo) {
        if (checkpoint && checkpoint->leagueKey == key) return checkpoint.get();
    }
    return nullptr;
}

BigboardCheckpointInfo* BigboardMap::CheckpointWithLeagueKey(std::string_view key) {
    for (auto& checkpoint : checkPointInfo) {
        if (checkpoint && checkpoint->AttachedLeague().leagueKey == key) return checkpoint.get();
    }
    return nullptr;
}

// Finds the checkpoint with the highest threshold that the distance has reached, whatever the
// list's order. With thresholds 0, 100 and 250, a distance of 180 gives the one at 100. On equal
// thresholds the earlier entry stays; if every threshold lies above the distance, the result is
// null.
BigboardCheckpointInfo* BigboardMap::CheckpointWithDistance(float passedDistance) {
    BigboardCheckpointInfo* best = nullptr;
    float bestThreshold = 0.0f;
    for (auto& checkpoint : checkPointInfo) {
        if (!checkpoint) continue;
        const float threshold = checkpoint->AttachedLeague().distanceForReach;
        if (threshold > passedDistance) continue;
        if (!best || threshold > bestThreshold) {
            best = checkpoint.get();
            bestThreshold = threshold;
        }
    }
    return best;
}

// The share of the road from this checkpoint to its next one that the distance covers. Between
// thresholds 100 and 250, a distance of 180 gives 80 / 150, about 0.53. A checkpoint without a
// next one has no road to measure and gets the fixed minimum.
float BigboardMap::LeagueProgress(BigboardCheckpointInfo* checkpoint, float currentDistance) {
    if (!checkpoint || !checkpoint->nextCheckpoint) return MINIMUM_REACHED_PROGRESS;
    const float own = checkpoint->AttachedLeague().distanceForReach;
    const float next = checkpoint->nextCheckpoint->AttachedLeague().distanceForReach;
    // Two leagues on one threshold: the road between them spans no distance.
    if (!(next > own)) return 1.0f;
    return engine::Mathf::Clamp01((currentDistance - own) / (next - own));
}

// Goes by league index, not by the nextCheckpoint link that LeagueProgress uses, so the indices
// must run without gaps. After the last league it logs a warning and returns null.
BigboardCheckpointInfo* BigboardMap::NextChekpointInfo(BigboardCheckpointInfo* fromCheckpoint) {
    if (!fromCheckpoint) return nullptr;
    const int index = fromCheckpoint->AttachedLeague().leagueIndex + 1;
    for (auto& checkpoint : checkPointInfo) {
        if (checkpoint && checkpoint->AttachedLeague().leagueIndex == index) return checkpoint.get();
    }
    CustomDebug::LogWarning("Can't find league with index: " + engine::ToString(index) +
                            "\nPrevious league: " + fromCheckpoint->AttachedLeague().leagueKey);
    return nullptr;
}

// [SECTION] Pans and filling

void BigboardMap::FirstTimeCheck() {
    if (!IsFirstTimeBigboardShown()) {
        ProgressFilling();
        return;
    }
    // Cleared before the pan starts, so a pan cut short is not repeated on the next show.
    SetIsFirstTimeBigboardShown(false);
    // Travels from the far end of the map back to the first league; the filling starts when this
    // pan reports its end.
    MoveToLeagueCup(CheckpointWithKey(MAX_DISTANCE_LEAGUE_KEY), DefaultCheckpoint(), 1.0f, 0.0f,
                    {this, &BigboardMap::ProgressFilling}, firstTimeMovingVelocity);
}

void BigboardMap::MoveToLeagueCup(BigboardCheckpointInfo* from, BigboardCheckpointInfo* to, float fromProgress,
                                  float toProgress, engine::Action<> finishCallback, float velocity) {
    if (bigboardSpritePositionizer) {
        bigboardSpritePositionizer->MoveToLeagueCup(from, to, fromProgress, toProgress, std::move(finishCallback),
                                                    velocity);
        return;
    }
    // With nothing to pan, the move counts as ended and the callback runs before this call
    // returns, so the sequence still reaches the flag.
    isMoveEnd = true;
    if (finishCallback) finishCallback();
}

// Without new progress, one pan goes from the first league to the reached spot and the flag
// follows. With new progress, a first pan goes to where the old fill ends; then a second pan and
// the fill start together.
void BigboardMap::ProgressFilling() {
    FillBackFade();
    if (!isProgressIncreased) {
        // Nothing will be filled, so the flag has just the pan to wait for.
        isAllFilled = true;
        engine::Ref<BigboardCheckpointInfo> to = checkpointInfoToFill;
        const float progress = currentLeagueProgress;
        MoveToLeagueCup(
            DefaultCheckpoint(), to.get(), 0.0f, progress,
            [this, to, progress] { ShowFinishFlag(FlagPosition(to.get(), progress)); }, reachedStateMovingVelocity);
        return;
    }
    // Stored before any pan starts, because both the second pan's end point and the last step of
    // the fill read it back.
    checkpointInfoToFill->SetProgressToFill(currentLeagueProgress);
    const float cachedProgress = checkpointInfoFromFill->CurrentCheckpointProgress();
    MoveToLeagueCup(
        DefaultCheckpoint(), checkpointInfoFromFill.get(), 0.0f, cachedProgress,
        [this, cachedProgress] {
            // The first pan is over but the second is about to start; without this, a fill that
            // ends early would show the flag while the map still moves.
            isMoveEnd = false;
            BigboardCheckpointInfo* to = checkpointInfoToFill.get();
            MoveToLeagueCup(
                checkpointInfoFromFill.get(), to, cachedProgress, to ? to->ProgressToFill() : 0.0f,
                [this] {
                    // If the pan ends before the fill, ShowFinishFlag returns without effect and
                    // the fill's end shows the flag later.
                    BigboardCheckpointInfo* target = checkpointInfoToFill.get();
                    ShowFinishFlag(FlagPosition(target, target ? target->CurrentCheckpointProgress() : 0.0f));
                },
                newProgressMovingVelocity);
            StartCheckpointFilling(checkpointInfoFromFill.get());
        },
        reachedStateMovingVelocity);
}

// Fits the fade sprite to the camera's current view by projecting the screen's corners and centre
// into the world, then restarts its colour tween from the beginning.
void BigboardMap::FillBackFade() {
    if (backFadeSprite) {
        const float width = static_cast<float>(engine::Screen::width());
        const float height = static_cast<float>(engine::Screen::height());
        const engine::Vector3 low = CameraController::ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
        const engine::Vector3 high = CameraController::ScreenToWorldPoint({width, height, 0.0f});
        backFadeSprite->SetDimensions({2.0f * (low.x - high.x), 2.0f * (low.y - high.y)});
        const engine::Vector3 centre = CameraController::ScreenToWorldPoint({width / 2.0f, height / 2.0f, 0.0f});
        // The sprite keeps its own z, so its depth relative to the rest of the scene does not
        // change.
        const float z = backFadeSprite->transform()->position().z;
        backFadeSprite->transform()->SetPosition({centre.x, centre.y, z});
    }
    if (backFadeSpriteTweenColor) {
        backFadeSpriteTweenColor->SetBeginStateImmediately();
        backFadeSpriteTweenColor->SetEndState(0.0f, nullptr);
    }
}

// Fills one checkpoint's road; Checkpoint_OnFillingEnd then calls it for the next. Leagues the run
// has passed fill to 1, the run's own league to its stored share. Going from league 2 to league 4
// at 0.4, the targets are 1, 1 and 0.4.
void BigboardMap::StartCheckpointFilling(BigboardCheckpointInfo* checkpoint) {
    if (previousFillingCheckpoint)
        previousFillingCheckpoint->OnFillingEnd -= {this, &BigboardMap::Checkpoint_OnFillingEnd};
    if (!checkpoint) return;
    const bool isRunLeague = checkpointInfoToFill && checkpoint->leagueKey == checkpointInfoToFill->leagueKey;
    const float target = isRunLeague ? checkpoint->ProgressToFill() : 1.0f;
    // Subscribed before the fill starts, so an end raised at once is not missed.
    checkpoint->OnFillingEnd += {this, &BigboardMap::Checkpoint_OnFillingEnd};
    // A fill that does not grow raises no end of its own; end it here so the
    // flag still shows.
    if (!checkpoint->FillProgress(target)) Checkpoint_OnFillingEnd(checkpoint);
}

// One link of the fill chain: it stops at the run's league, or passes the fill to the next league,
// or ends the chain when no next league is found.
void BigboardMap::Checkpoint_OnFillingEnd(BigboardCheckpointInfo* checkpoint) {
    if (!checkpoint) return;
    previousFillingCheckpoint = checkpoint;
    // Detached at once, so a later fill of the same checkpoint does not call this twice.
    checkpoint->OnFillingEnd -= {this, &BigboardMap::Checkpoint_OnFillingEnd};
    BigboardCheckpointInfo* next = NextChekpointInfo(checkpoint);
    if (checkpointInfoToFill && checkpoint->leagueKey == checkpointInfoToFill->leagueKey) {
        isAllFilled = true;
        // The key is stored when the fill arrives at the run's league, not at each league passed,
        // so a board destroyed midway leaves the old key in place.
        SetLastReachedLeagueKey(checkpoint->leagueKey);
        ShowFinishFlag(FlagPosition(checkpoint, checkpoint->CurrentCheckpointProgress()));
        if (next) next->SetLeagueRewardVisible(true, false);
        return;
    }
    if (next) {
        StartCheckpointFilling(next);
        engine::Ref<BigboardCheckpointInfo> afterNext = NextChekpointInfo(next);
        if (afterNext) {
            // The checkpoint is held by reference object and tested again when the delay ends, as
            // it may be gone by then.
            After(this, NEXT_LEAGUE_REWARD_APPEAR_DELAY, [afterNext] {
                if (afterNext) afterNext->SetLeagueRewardVisible(true, false);
            });
        }
        return;
    }
    // The chain ran out before the run's league was met. The flag goes to this checkpoint's sprite
    // so that the show still comes to its end, and no key is stored.
    isAllFilled = true;
    ShowFinishFlag(checkpoint->CheckpointSpritePosition());
    CustomDebug::LogError("Cannot find checkpoint with league index " +
                          engine::ToString(checkpoint->AttachedLeague().leagueIndex + 1));
}

// [SECTION] Finish flag

engine::Vector3 BigboardMap::FlagPosition(BigboardCheckpointInfo* checkpoint, float progress) {
    if (!checkpoint) return transform()->position();
    if (checkpoint->leagueKey == MAX_DISTANCE_LEAGUE_KEY) return checkpoint->CheckpointSpritePosition();
    return checkpoint->PositionWithProgress(progress);
}

// Called from both the pan's end and the fill's end; the call that finds both done gets through,
// and its position is the one used.
void BigboardMap::ShowFinishFlag(engine::Vector3 position) {
    if (!isMoveEnd || !isAllFilled || isFlagShown) return;
    // Set before the delay, not after it, so a second call during the wait schedules no second
    // flag.
    isFlagShown = true;
    After(this, FINISH_FLAG_APPEAR_DELAY, [this, position] { PlaceFinishFlag(position); });
}

void BigboardMap::PlaceFinishFlag(engine::Vector3 position) {
    if (redFlagAnimation) {
        redFlagAnimation->gameObject()->SetActive(true);
        redFlagAnimation->transform()->SetPosition(position);
        if (redFlagAnimation->Initialize()) {
            redFlagAnimation->state()->SetAnimation(0, appearFlagAnimationName, false);
            // Queued behind the appear animation, so the idle one follows when that has played.
            redFlagAnimation->state()->AddAnimation(0, idleFlagAnimation, false, 0.0f);
            redFlagAnimation->Update(0.0f);
        }
    }
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(FinishFlagSound);
    if (distanceTextMesh) {
        // Rounded down, so the label does not claim a unit that was not flown: 123.9 shows 123.
        const auto whole = static_cast<std::int64_t>(std::floor(currentDistance));
        distanceTextMesh->SetText(engine::Format(DISTANCE_FORMAT, whole));
    }
    if (distanceLabelParentTransform) {
        distanceLabelParentTransform->gameObject()->SetActive(true);
        engine::Vector3 at = position + engine::Vector3{0.0f, -DISTANCE_LABEL_Y_OFFSET, 0.0f};
        at.x = LabelXInView(at.x);
        distanceLabelParentTransform->SetPosition(at);
    }
    // Raised last, when flag and label are already in place for the subscribers.
    OnBigboardAppear().Invoke();
}

// Under the flag, but whole inside the map's window: a flag at the window's
// edge would leave half its distance under the mask there.
float BigboardMap::LabelXInView(float x) {
    const BigboardMainViewRect* view = bigboardMaskController ? bigboardMaskController->mainViewRect.get() : nullptr;
    if (!view || !distanceTextMesh) return x;
    const engine::Bounds text = distanceTextMesh->CurrentMeshBounds();
    // The absolute value keeps the half width positive under a mirrored parent, whose scale is
    // negative.
    const float scale = std::abs(distanceTextMesh->transform()->lossyScale().x);
    // The label's centre relative to its origin, and its half width, in world units.
    const float centre = text.center.x * scale;
    const float half = std::abs(text.extents.x) * scale;
    const float middle = view->transform()->position().x;
    const float room = view->size.x / 2.0f - half;
    // A text as wide as the window or wider is centred on it; std::clamp also needs its lower
    // bound not to exceed the upper one, which a negative room would break.
    if (room <= 0.0f) return middle - centre;
    return std::clamp(x + centre, middle - room, middle + room) - centre;
}
