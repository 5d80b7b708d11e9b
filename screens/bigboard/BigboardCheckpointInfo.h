#pragma once
#include <optional>
#include <string>

#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TransformTweens.h"
#include "guikit/tweens/TweenColor.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/BaseSprite.h"
#include "platform/sprites/SlicedSprite.h"
#include "progression/League.h"
#include "progression/LeagueKeys.h"

// One league's stop on the league map: its circle with the cup, the price
// label of the league's gems, and the road to the next league's stop with a
// fill that shows how far the player has come on it (0 to 1, stored).
// A fill that starts from zero reaches the league: the reward sequence plays
// and the gems are paid before the road fills.
class BigboardCheckpointInfo : public engine::Component {
public:
    using TweenScale = Modules::Legacy::Tweens::TweenScale;
    using TweenColor = Modules::Legacy::Tweens::TweenColor;
    using Tweener = Modules::Legacy::Tweens::Tweener;

    static constexpr float FILLING_DURATION = 0.4f;
    static constexpr float SCALING_DURATION = 0.3f;
    static constexpr float FADING_OUT_DURATION = 0.4f;
    static constexpr float TIME_BEFORE_CUP_SHOW = 0.2f;
    static constexpr float CHECKPOINT_FILLING_DELAY = 0.3f;
    static constexpr float CHECKPOINT_CIRCLE_SPRITE_RENDER_RADIUS = 44.0f;
    static constexpr float TWEEN_BOUNCE_DURATION = 0.1f;
    static constexpr float REWARD_GETTING_DELAY = 0.1f;
    static constexpr float PRICE_LABEL_Y_OFFSET = 125.0f;
    static constexpr float NEXT_CHECKPOINT_ROAD_SPRITE_WIDTH = 125.0f;
    static constexpr float NEXT_CHECKPOINT_FILL_SPRITE_WIDTH = 50.0f;
    static constexpr float COMMON_GRAPHICS_UPSCALE_VALUE = 1.25f;
    static constexpr const char* PROGRESS_KEY_PREFIX = "checkpoint_current_progress_";

    std::string leagueKey;
    engine::Ref<BigboardCheckpointInfo> nextCheckpoint;
    engine::Ref<engine::BaseSprite> checkpointSprite;
    engine::Ref<engine::BaseSprite> checkpointFillSprite;
    engine::Ref<engine::BaseSprite> leagueIconSprite;
    engine::Ref<TweenScale> checkpointFillSpriteTweenScale;
    engine::Ref<TweenScale> checkpointRootTweenScale;
    engine::Ref<TweenColor> leagueCupSpriteTweenColor;
    engine::Ref<TweenScale> priceLabelTweenScale;
    engine::Ref<TweenScale> leagueSpriteTweenScale;
    engine::Ref<TweenScale> leagueSpriteBounceTweenScale;
    engine::Ref<engine::SlicedSprite> nextCheckpointRoadSprite;
    engine::Ref<engine::SlicedSprite> nextCheckpointFillSprite;
    engine::Ref<engine::Transform> priceLabelParentTransform;
    engine::Ref<SpriteTextMesh> priceLabelTextMesh;

    template <class V>
    void Fields(V& v) {
        v("leagueKey", leagueKey);
        v("nextCheckpoint", nextCheckpoint);
        v("checkpointSprite", checkpointSprite);
        v("checkpointFillSprite", checkpointFillSprite);
        v("leagueIconSprite", leagueIconSprite);
        v("checkpointFillSpriteTweenScale", checkpointFillSpriteTweenScale);
        v("checkpointRootTweenScale", checkpointRootTweenScale);
        v("leagueCupSpriteTweenColor", leagueCupSpriteTweenColor);
        v("priceLabelTweenScale", priceLabelTweenScale);
        v("leagueSpriteTweenScale", leagueSpriteTweenScale);
        v("leagueSpriteBounceTweenScale", leagueSpriteBounceTweenScale);
        v("nextCheckpointRoadSprite", nextCheckpointRoadSprite);
        v("nextCheckpointFillSprite", nextCheckpointFillSprite);
        v("priceLabelParentTransform", priceLabelParentTransform);
        v("priceLabelTextMesh", priceLabelTextMesh);
    }

    // Raised with this checkpoint when its fill animation has ended.
    engine::Event<BigboardCheckpointInfo*> OnFillingEnd;
    // True when a league-reached sequence starts, false when the fill starts.
    static engine::Event<bool>& OnLeagueReachingProceed();

    // The league of LeagueManager with this key; without one, a start
    // league (threshold 0, index -1, no reward).
    const League& AttachedLeague();
    float CurrentCheckpointProgress();
    // Only a loaded value that grows is kept, and stored at once.
    void SetCurrentCheckpointProgress(float value);
    float ProgressToFill() const { return progressToFill.value_or(0.0f); }
    void SetProgressToFill(float value) { progressToFill = value; }
    engine::Vector3 CheckpointSpritePosition() const;
    float FillProgressSlicedSpriteAngleDegrees();
    engine::Vector3 SlicedSpriteOffset();
    // The world point at that fraction of the road; zero before the road is laid out.
    engine::Vector3 PositionWithProgress(float progress);
    engine::Vector3 LastProgressPosition() { return PositionWithProgress(CurrentCheckpointProgress()); }
    float LastXDimension() const { return lastXDimension; }

    static void StartTween(Tweener* tween, bool isEndState, bool isImmediately);
    void SetLeagueRewardVisible(bool isVisible, bool isImmediately);

    void Initialize();
    // Starts the fill toward toProgress when it grows the stored progress
    // and the checkpoint is active; true when a fill started (its end is
    // then raised later through OnFillingEnd).
    bool FillProgress(float toProgress);

private:
    void SetSpritesSizes();
    void RepositionRoadBetweenCkecpoint(engine::SlicedSprite* roadSprite, BigboardCheckpointInfo* previousCheckpoint,
                                        BigboardCheckpointInfo* next, float progress);
    engine::Routine FillLeagueProgress(float fromFillProgress, float toFillProgress);
    engine::Routine FillLoop(float fromFillProgress, float toFillProgress);
    void PlayEffect(const char* name, engine::Transform* parent, bool logWhenMissing);
    void StoreProgress(float value);
    // The start, or a key no league has: reached without a reward.
    bool IsStart() { return AttachedLeague().leagueKey == LeagueKeys::DEFAULT_LEAGUE; }
    std::string ProgressKey() const { return PROGRESS_KEY_PREFIX + leagueKey; }

    std::optional<float> fillSpriteFullLength;
    std::optional<float> currentCheckpointProgress;
    std::optional<float> fillProgressSlicedSpriteAngleDegrees;
    float lastXDimension = 0.0f;
    std::optional<float> progressToFill;
    engine::Vector3 slicedSpriteOffset{0, 0, 0};
    std::optional<League> league;
};
