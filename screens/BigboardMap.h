#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TweenColor.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/SlicedSprite.h"

class BigboardCheckpointInfo;
class BigboardMaskController;
class BigboardSpritesPositionizer;

// The league map shown at the end of a run: a board falls where the penguin
// stopped, the map pans from the last reached league to this run's, fills
// the roads the run newly covered (each newly reached league pays its gems
// on the way), plants the finish flag with the distance label and then
// raises OnBigboardAppear. One map object serves one run.
class BigboardMap : public engine::Component {
public:
    static constexpr const char* MAX_DISTANCE_LEAGUE_KEY = "rubin_key";
    static constexpr float DISTANCE_LABEL_Y_OFFSET = 110.0f;
    static constexpr float BIGBOARD_APPEAR_DELAY = 0.1f;
    static constexpr float BIGBOARD_APPEAR_DURATION = 1.0f;
    static constexpr float FINISH_FLAG_APPEAR_DELAY = 0.3f;
    static constexpr float MINIMUM_REACHED_PROGRESS = 0.000001f;
    static constexpr float NEXT_LEAGUE_REWARD_APPEAR_DELAY = 0.1f;
    static constexpr const char* LAST_REACHED_LEAGUE_KEY = "last_reached_league_key";
    static constexpr const char* IS_FIRST_TIME_BIGBOARD_SHOWN_KEY = "is_first_time_bigboard_shown";
    static constexpr const char* DISTANCE_FORMAT = "{0} 英尺";

    engine::Ref<engine::SkeletonAnimation> bigboardAnimation;
    std::string appearAnimationName;
    std::string endFallingEventName;
    engine::Ref<engine::SkeletonAnimation> redFlagAnimation;
    std::string appearFlagAnimationName;
    std::string idleFlagAnimation;
    engine::Ref<BigboardMaskController> bigboardMaskController;
    engine::Ref<BigboardSpritesPositionizer> bigboardSpritePositionizer;
    std::vector<engine::Ref<BigboardCheckpointInfo>> checkPointInfo;
    engine::Ref<engine::Transform> distanceLabelParentTransform;
    engine::Ref<SpriteTextMesh> distanceTextMesh;
    float reachedStateMovingVelocity = 0.0f;
    float newProgressMovingVelocity = 0.0f;
    float firstTimeMovingVelocity = 0.0f;
    float leftBorderOffset = 0.0f;
    float rightBorderOffset = 0.0f;
    engine::Ref<engine::GameObject> contentRootBone;
    engine::Ref<engine::SlicedSprite> backFadeSprite;
    engine::Ref<Modules::Legacy::Tweens::TweenColor> backFadeSpriteTweenColor;

    template <class V>
    void Fields(V& v) {
        v("bigboardAnimation", bigboardAnimation);
        v("appearAnimationName", appearAnimationName);
        v("endFallingEventName", endFallingEventName);
        v("redFlagAnimation", redFlagAnimation);
        v("appearFlagAnimationName", appearFlagAnimationName);
        v("idleFlagAnimation", idleFlagAnimation);
        v("bigboardMaskController", bigboardMaskController);
        v("bigboardSpritePositionizer", bigboardSpritePositionizer);
        v("checkPointInfo", checkPointInfo);
        v("distanceLabelParentTransform", distanceLabelParentTransform);
        v("distanceTextMesh", distanceTextMesh);
        v("reachedStateMovingVelocity", reachedStateMovingVelocity);
        v("newProgressMovingVelocity", newProgressMovingVelocity);
        v("firstTimeMovingVelocity", firstTimeMovingVelocity);
        v("leftBorderOffset", leftBorderOffset);
        v("rightBorderOffset", rightBorderOffset);
        v("contentRootBone", contentRootBone);
        v("backFadeSprite", backFadeSprite);
        v("backFadeSpriteTweenColor", backFadeSpriteTweenColor);
    }

    // The map's finish flag and distance have appeared.
    static engine::Event<>& OnBigboardAppear();

    // Empty storage reads as the start league's key. Setting flushes.
    static std::string LastReachedLeagueKey();
    static void SetLastReachedLeagueKey(std::string_view key);
    static bool IsFirstTimeBigboardShown();
    static void SetIsFirstTimeBigboardShown(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called once per run, before the level stores a new best distance.
    void ShowBigboard(engine::Vector3 appearPosition, float distance);

    BigboardCheckpointInfo* DefaultCheckpoint();
    // The checkpoint of the highest league threshold not above the distance
    // (the first in list order on a tie); null when none fits.
    BigboardCheckpointInfo* CheckpointWithDistance(float passedDistance);
    static float LeagueProgress(BigboardCheckpointInfo* checkpoint, float currentDistance);
    BigboardCheckpointInfo* NextChekpointInfo(BigboardCheckpointInfo* fromCheckpoint);

    BigboardCheckpointInfo* CheckpointInfoToFill() const { return checkpointInfoToFill.get(); }
    BigboardCheckpointInfo* CheckpointInfoFromFill() const { return checkpointInfoFromFill.get(); }
    bool IsMoveEnd() const { return isMoveEnd; }
    bool IsAllFilled() const { return isAllFilled; }

private:
    void Initialize(engine::Vector3 appearPosition);
    void InitializeNextCheckpointReward();
    void SubscribeToBoardAnimation(bool subscribe);
    void BoardAnimation_OnEvent(engine::TrackEntry* entry, const engine::SkeletonEvent* event);
    void Positionizer_OnMoveEnd() { isMoveEnd = true; }
    void ShowContent();
    void FirstTimeCheck();
    void ProgressFilling();
    void FillBackFade();
    // Pans the view; without a positionizer the pan ends at once.
    void MoveToLeagueCup(BigboardCheckpointInfo* from, BigboardCheckpointInfo* to, float fromProgress, float toProgress,
                         engine::Action<> finishCallback, float velocity);
    void StartCheckpointFilling(BigboardCheckpointInfo* checkpoint);
    void Checkpoint_OnFillingEnd(BigboardCheckpointInfo* checkpoint);
    engine::Vector3 FlagPosition(BigboardCheckpointInfo* checkpoint, float progress);
    void ShowFinishFlag(engine::Vector3 position);
    void PlaceFinishFlag(engine::Vector3 position);
    float LabelXInView(float x);
    BigboardCheckpointInfo* CheckpointWithKey(std::string_view key);
    BigboardCheckpointInfo* CheckpointWithLeagueKey(std::string_view key);

    engine::Ref<BigboardCheckpointInfo> previousFillingCheckpoint;
    engine::Ref<BigboardCheckpointInfo> checkpointInfoToFill;
    engine::Ref<BigboardCheckpointInfo> checkpointInfoFromFill;
    engine::Ref<BigboardCheckpointInfo> defaultCheckpoint;
    float currentDistance = 0.0f;
    float currentLeagueProgress = 0.0f;
    bool isProgressIncreased = false;
    bool isMoveEnd = false;
    bool isAllFilled = false;
    bool isFlagShown = false;
};
