#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "platform/sprites/BaseSprite.h"
#include "screens/bigboard/BigboardMainViewRect.h"

class BigboardCheckpointInfo;

// Lays the map's background sprites into one strip running leftwards from
// its right end (the strip root's x), keeps the strip from leaving gaps at
// the window's edges, and pans it so a point of a league road comes to the
// window's centre. A league-reached sequence pauses the pan.
class BigboardSpritesPositionizer : public engine::Component {
public:
    static constexpr float OVERLAPPING_SIZE = 3.0f;

    engine::Ref<BigboardMainViewRect> mainViewRect;
    std::vector<engine::Ref<engine::BaseSprite>> sprites;  // the first is the right end

    template <class V>
    void Fields(V& v) {
        v("mainViewRect", mainViewRect);
        v("sprites", sprites);
    }

    // Raised when a pan ends, before its callback.
    engine::Event<> OnMoveEnd;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void RecalculateSpritesPositions();
    // The strip's extent; the last one computed while a sprite is missing.
    engine::Rect MapRect();
    void ClampMapPosition(bool isFirstTimeBoardShown);
    // Starts, on the next frame, a pan from the road point of `from` at
    // fromProgress to that of `to` at toProgress. A velocity that is not
    // positive ends the pan on the next frame.
    void MoveToLeagueCup(BigboardCheckpointInfo* from, BigboardCheckpointInfo* to, float fromProgress, float toProgress,
                         engine::Action<> finishCallback, float velocity);

    bool IsMoving() const { return isMoving; }
    bool IsPausing() const { return isPausing; }

private:
    void BigboardCheckpointInfo_OnLeagueReachingProceed(bool isProceed) { isPausing = isProceed; }
    float ClampedStripX(float x);
    void SetStripX(float x);

    engine::Rect mapRect;
    bool isMoving = false;
    bool isPausing = false;
    float xPositionToMove = 0.0f;
    float previousXPosition = 0.0f;
    float moveDuration = 10.0f;
    float currentMoveDuration = 0.0f;
    engine::Action<> finishCallback;
};
