#pragma once
#include <string>
#include <vector>

#include "platform/sprites/Sprite.h"
#include "world/ObstacleGeneral.h"

// A snow hill with a snowman at its entry and a stone at its end: a fast
// penguin rolls over it as a snowball and is thrown back into the air, a slow
// one dies at the snowman, and one reaching the stone unrolled sticks to it.
class IceHillObstacle : public ObstacleGeneral {
public:
    static constexpr const char* StoneDestroyEffectName = "FxStoneDestroy";
    static constexpr const char* StoneCollisionEffectName = "FxStoneCollision";
    static constexpr const char* SnowballDestroyEffectName = "FxSnowHillSnowballDestroy";
    static constexpr const char* SnowmanDestroyEffectName = "FxSnowHillSnowmanDestroy";

    std::vector<engine::Ref<engine::GameObject>> iceHillEnters;
    std::vector<engine::Ref<engine::Collider2D>> iceHillEntersColliders;
    engine::Ref<engine::GameObject> exitIceHill;
    engine::Ref<engine::Collider2D> exitIceHillCollider;
    engine::Ref<engine::Collider2D> endRollingCollider;
    engine::Ref<engine::Sprite> stoneSprite;
    std::string initialStoneSpriteName;
    std::string collisionStoneSpriteName;
    float minXVelocityForStartRolling = 1000.0f;
    float minRollingXVelocity = 1000.0f;
    float minXVelocityForImmediateFalling = 12000.0f;
    float rollingFallingMaxVelocity = 100.0f;
    float rollingFallingFinishHeight = 0.0f;
    float snowmanDestroyShakeDuration = 0.0f;
    float snowmanDestroyShakeRadius = 0.0f;
    float snowballDestroyShakeDuration = 0.0f;
    float snowballDestroyShakeRadius = 0.0f;
    engine::Ref<engine::Transform> minStoneCollisionTransform;
    engine::Ref<engine::Transform> maxStoneCollisionTransform;

    // Run state.
    int rollingRaycastMask = 0;
    engine::Ref<engine::GameObject> activeIceHillEnter;
    bool isExitCollision = false;

    template <class V>
    void Fields(V& v) {
        ObstacleGeneral::Fields(v);
        v("iceHillEnters", iceHillEnters);
        v("iceHillEntersColliders", iceHillEntersColliders);
        v("exitIceHill", exitIceHill);
        v("exitIceHillCollider", exitIceHillCollider);
        v("endRollingCollider", endRollingCollider);
        v("stoneSprite", stoneSprite);
        v("initialStoneSpriteName", initialStoneSpriteName);
        v("collisionStoneSpriteName", collisionStoneSpriteName);
        v("minXVelocityForStartRolling", minXVelocityForStartRolling);
        v("minRollingXVelocity", minRollingXVelocity);
        v("minXVelocityForImmediateFalling", minXVelocityForImmediateFalling);
        v("rollingFallingMaxVelocity", rollingFallingMaxVelocity);
        v("rollingFallingFinishHeight", rollingFallingFinishHeight);
        v("snowmanDestroyShakeDuration", snowmanDestroyShakeDuration);
        v("snowmanDestroyShakeRadius", snowmanDestroyShakeRadius);
        v("snowballDestroyShakeDuration", snowballDestroyShakeDuration);
        v("snowballDestroyShakeRadius", snowballDestroyShakeRadius);
        v("minStoneCollisionTransform", minStoneCollisionTransform);
        v("maxStoneCollisionTransform", maxStoneCollisionTransform);
    }

    // The point of a slanted face through `min` and `max` at the contact's
    // height, kept on the segment between them. A face whose points share an
    // x gives that x; one whose points share a y gives the contact's x; both
    // are logged with the obstacle's name.
    static engine::Vector3 SlopePoint(engine::Vector3 min, engine::Vector3 max, engine::Vector3 contact,
                                      const engine::Object* owner);

    bool CanFlyingCharacterScaleAfterCollision() const override {
        return canScaleCharacterAfterCollision && isExitCollision;
    }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void CollidePreBegin(const CustomCollision2D& currentCollision) override;
    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;
    void PreRemove() override;
    void Level_OnBoardEndFalling(float leftBorderPosition, float rightBorderPosition) override;

private:
    bool IsEnterCollider(const engine::Collider2D* collider) const;
    void Board_OnBoardAppearAnimationEvent();
    void PlayOneShot(const char* effectName, engine::Vector3 at);

    bool isBoardAppearListenerAdded = false;
};
