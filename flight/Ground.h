#pragma once
#include <span>
#include <string>
#include <vector>

#include "flight/CollidableObject.h"
#include "flight/FlyingCharacterState.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/resources/TemplateRef.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/UpgradeType.h"
#include "progression/VelocityInfo.h"

class FlyingCharacter;
class ParticleSystemHandler;
class UpgradeCollision;

// The snow under the whole flight, inside each background. It bounces the
// penguin by the ground-collision upgrade, clamped per axis by the level.
class Ground : public CollidableObject {
public:
    // Beyond the screen's right edge by this much, placed tiles go back to their pools.
    static constexpr float MIN_OUT_OF_CAMERA_BACKGROUND_WIDTH = 1000.0f;

    enum class GroundTileType : int { None = 0, Snow = 1, Blood = 2 };

    struct GroundTileTypeInfo {
        GroundTileType tileType = GroundTileType::None;
        std::string tileName;

        template <class V>
        void Fields(V& v) {
            v("tileType", tileType);
            v("tileName", tileName);
        }
    };

    // One candidate piece of a track: a pooled template and its sprite per tile type.
    struct GroundTileInfo {
        engine::TemplateRef tileTemplate;
        std::vector<GroundTileTypeInfo> tileTypesInfos;

        template <class V>
        void Fields(V& v) {
            v("template", tileTemplate);
            v("tileTypesInfos", tileTypesInfos);
        }
    };

    engine::Ref<engine::Transform> whackEffectParentTransform;
    std::vector<GroundTileInfo> initialTilesList;
    std::vector<GroundTileInfo> middleTilesList;
    std::vector<GroundTileInfo> finalTilesList;
    // Placed pieces, oldest first.
    std::vector<engine::Ref<engine::GameObject>> initialSpriteObjectsList;
    std::vector<engine::Ref<engine::GameObject>> middleSpriteObjectsList;
    std::vector<engine::Ref<engine::GameObject>> finalSpriteObjectsList;
    // The open track's middle piece, stretched while the penguin slides.
    engine::Ref<engine::BaseSprite> middleCollisionSprite;
    GroundTileType currentTilesType = GroundTileType::Snow;
    float neededWidth = 0.0f;

    template <class V>
    void Fields(V& v) {
        CollidableObject::Fields(v);
        v("whackEffectParentTransform", whackEffectParentTransform);
        v("initialTilesList", initialTilesList);
        v("middleTilesList", middleTilesList);
        v("finalTilesList", finalTilesList);
    }

    UpgradeCollision* currentCollisionUpgrade = nullptr;
    // The upgrade's bounce settings, read with the upgrade so a contact copies nothing.
    VelocityInfo currentVelocityInfo;
    engine::Vector2 relativeSpeed;
    bool isCollising = false;
    bool isForcedDrawing = false;

    // Called by its background every frame with the camera movement.
    virtual void UpdateGround(engine::Vector2 offset);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    void CollideExit(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;
    float RecalculateMagnitude(float currentMagnitude, float factor) override;

    // Opens a track at the point unless one is open.
    void StartDrawing(engine::Vector3 position);

private:
    void ReadUpgrade();
    void PlaceTile(const std::vector<GroundTileInfo>& candidates, std::vector<engine::Ref<engine::GameObject>>& placed,
                   engine::Vector3 position);
    void RecycleTiles(std::vector<engine::Ref<engine::GameObject>>& placed, float rightBorder, float width);
    void BeatingCharacter_OnWhack();
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType type);
    void FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* penguin, FlyingCharacterState state);
    void FlyingCharacter_OnRollingFallingFinished(FlyingCharacter* penguin);

    bool isSubscribed = false;
    ParticleSystemHandler* whackEffectHandler = nullptr;
};

inline std::span<const engine::EnumEntry<Ground::GroundTileType>> EnumNames(Ground::GroundTileType) {
    using T = Ground::GroundTileType;
    static constexpr engine::EnumEntry<T> names[] = {{T::None, "None"}, {T::Snow, "Snow"}, {T::Blood, "Blood"}};
    return names;
}
