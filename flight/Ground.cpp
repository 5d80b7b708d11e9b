/*
 * Bounces the flying character off the ground and draws the track it leaves there. On a contact
 * the velocity overrides scale by the cached upgrade and clamp each axis, while CollidePostBegin
 * opens a track and plays the effects. A track is an initial, a middle and a final pooled tile;
 * UpdateGround stretches the middle one while isCollising holds, moves the placed pieces and
 * returns those far past the right border to their pools. Character events can hold a track open
 * through isForcedDrawing, which outlasts the end of a contact.
 */
#include "flight/Ground.h"

#include <algorithm>
#include <cmath>

#include "flight/AudioManager.h"
#include "flight/BeatingCharacter.h"
#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "flight/LevelSettings.h"
#include "flight/LevelsManager.h"
#include "framework/CustomDebug.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/ObjectPoolHelper.h"
#include "framework/pool/PoolManager.h"
#include "platform/camera/Screen.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/BitManager.h"
#include "progression/UpgradeCollision.h"
#include "progression/UpgradeManager.h"
#include "world/Background.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(Ground);

namespace {
using Modules::General::Obsolete::ObjectPool;
using Modules::General::Obsolete::ObjectPoolHelper;
using Modules::General::Obsolete::PoolManager;

// Null without a levels manager, so callers need only test the one pointer.
Level* CurrentLevel() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    return levels ? levels->CurrentLevel() : nullptr;
}

// sign(0) is +1, so a zero component takes the minimum's size upward.
float ClampMagnitude(float value, float minimum, float maximum) {
    const float sign = value < 0.0f ? -1.0f : 1.0f;
    // The signs of the limits are ignored. With limits 5 and 20, -3 becomes -5, 12 stays and 30
    // becomes 20. The maximum is applied last, so it wins if the limits cross.
    float size = std::max(std::abs(minimum), std::abs(value));
    size = std::min(std::abs(maximum), size);
    return sign * size;
}
}  // namespace

void Ground::Start() {
    CollidableObject::Start();
    ReadUpgrade();
    if (Level* level = CurrentLevel()) {
        // Without a level or background the speed keeps its earlier value.
        if (Background* background = level->CurrentBackground()) relativeSpeed = background->DecalsSpeed();
    }
}

void Ground::OnEnable() {
    // The flag keeps a repeated enable from adding the handlers twice; OnDisable must remove the
    // same four.
    if (isSubscribed) return;
    isSubscribed = true;
    UpgradeManager::OnUpgradeLeveledUp() += {this, &Ground::UpgradeManager_OnUpgradeLeveledUp};
    FlyingCharacter::OnFlyingCharacterStateChanged() += {this, &Ground::FlyingCharacter_OnFlyingCharacterStateChanged};
    FlyingCharacter::OnRollingFallingFinished() += {this, &Ground::FlyingCharacter_OnRollingFallingFinished};
    BeatingCharacter::OnWhack() += {this, &Ground::BeatingCharacter_OnWhack};
}

void Ground::OnDisable() {
    if (!isSubscribed) return;
    isSubscribed = false;
    UpgradeManager::OnUpgradeLeveledUp() -= {this, &Ground::UpgradeManager_OnUpgradeLeveledUp};
    FlyingCharacter::OnFlyingCharacterStateChanged() -= {this, &Ground::FlyingCharacter_OnFlyingCharacterStateChanged};
    FlyingCharacter::OnRollingFallingFinished() -= {this, &Ground::FlyingCharacter_OnRollingFallingFinished};
    BeatingCharacter::OnWhack() -= {this, &Ground::BeatingCharacter_OnWhack};
}

void Ground::UpgradeManager_OnUpgradeLeveledUp(UpgradeType type) {
    if (type == UpgradeType::GroundCollision) ReadUpgrade();
}

// Caches the upgrade's values so that a contact needs no manager lookup. Runs at Start and after
// each level-up of the ground collision upgrade.
void Ground::ReadUpgrade() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    currentCollisionUpgrade =
        upgrades ? dynamic_cast<UpgradeCollision*>(upgrades->GetUpgradeInfo(UpgradeType::GroundCollision)) : nullptr;
    // Without an upgrade of the expected type the old velocity settings stay, but
    // RecalculateMagnitude skips them because the pointer is null.
    if (!currentCollisionUpgrade) return;
    currentVelocityInfo = currentCollisionUpgrade->CurrentVelocityValue();
    float multiplier = 1.0f;
    BitManager* bits = BitManager::InstanceIfExist();
    if (bits && bits->IsBoosterAvailable(BitBoosterType::Rebound)) {
        multiplier = bits->GetBoosterMultiplier(BitBoosterType::Rebound);
    }
    // The booster is sampled at this moment: a maximum of 100 with a multiplier of 1.5 is stored
    // as 150.
    currentMaxVelocity = currentVelocityInfo.maxVelocity * multiplier;
    // Ground's own RecalculateMagnitude takes its factor from currentVelocityInfo, not through
    // this pointer.
    currentVelocityCurve = nullptr;
}

float Ground::RecalculateMagnitude(float currentMagnitude, float factor) {
    // The upgrade factor goes in first, so the base class works on the already scaled magnitude.
    if (currentCollisionUpgrade) currentMagnitude *= currentVelocityInfo.CalculateCurvedFactor(factor);
    return CollidableObject::RecalculateMagnitude(currentMagnitude, factor);
}

engine::Vector2 Ground::RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                                  engine::Vector2 additionalVelocity) {
    // The base result is clamped afterwards, so the limits hold whatever the base calculates. Each
    // axis is clamped alone, which can change the direction: with limits 5 and 20 on both axes,
    // (40, 2) becomes (20, 5).
    engine::Vector2 v =
        CollidableObject::RecalculateFlyingVelocity(currentVelocity, outYVelocityChangeDuration, additionalVelocity);
    const engine::Vector2 mn = LevelSettings::GroundMinResultVelocity();
    const engine::Vector2 mx = LevelSettings::GroundMaxResultVelocity();
    return {ClampMagnitude(v.x, mn.x, mx.x), ClampMagnitude(v.y, mn.y, mx.y)};
}

// Takes a random candidate's tile from its pool and appends it to the placed list. Each early
// return leaves that list untouched, which StartDrawing uses to tell whether a new piece arrived.
void Ground::PlaceTile(const std::vector<GroundTileInfo>& candidates,
                       std::vector<engine::Ref<engine::GameObject>>& placed, engine::Vector3 position) {
    if (candidates.empty()) {
        CustomDebug::LogWarning("Empty list of ground tiles");
        return;
    }
    // The index is used unchecked, so the upper bound has to be exclusive: three candidates give 0
    // to 2.
    const int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
    const GroundTileInfo& candidate = candidates[static_cast<std::size_t>(index)];
    ObjectPool* pool = PoolManager::Instance()->PoolForObject(candidate.tileTemplate.Get());
    if (!pool) {
        CustomDebug::LogWarning("Can't find pool");
        return;
    }
    engine::GameObject* tile = pool->Pop();
    if (!tile) {
        CustomDebug::LogWarning("Empty Pool of " + pool->gameObject()->name());
        return;
    }
    engine::Transform* t = tile->transform();
    t->SetParent(transform());
    t->SetPosition(position);
    if (auto* sprite = tile->GetComponent<engine::BaseSprite>()) {
        // A pooled tile can come back still stretched by UpdateGround, so its scale is reset
        // before reuse.
        t->SetLocalScale({1.0f, 1.0f, 1.0f});
        const auto found =
            std::find_if(candidate.tileTypesInfos.begin(), candidate.tileTypesInfos.end(),
                         [this](const GroundTileTypeInfo& info) { return info.tileType == currentTilesType; });
        // A missing skin only warns; the tile keeps its present sprite and is still placed.
        if (found == candidate.tileTypesInfos.end()) {
            CustomDebug::LogWarning("Cant find skin with type " + engine::EnumToString(currentTilesType));
        } else if (sprite->spriteName() != found->tileName) {
            sprite->SetSprite(found->tileName);
        }
    } else {
        CustomDebug::LogWarning("Cant find sprite");
    }
    // Appending keeps the newest piece at the back, where StartDrawing and UpdateGround look for
    // it.
    placed.emplace_back(tile);
}

void Ground::StartDrawing(engine::Vector3 position) {
    // One track at a time: further calls do nothing until CollideExit or a state change clears the
    // flag.
    if (isCollising) return;
    isCollising = true;
    // The height is dropped, so pieces are placed at world y 0 wherever the contact was.
    const engine::Vector3 at{position.x, 0.0f, position.z};
    PlaceTile(initialTilesList, initialSpriteObjectsList, at);
    engine::GameObject* lastMiddle = middleSpriteObjectsList.empty() ? nullptr : middleSpriteObjectsList.back().get();
    PlaceTile(middleTilesList, middleSpriteObjectsList, at);
    engine::GameObject* newMiddle = middleSpriteObjectsList.empty() ? nullptr : middleSpriteObjectsList.back().get();
    // If placing failed, the back of the list is still the previous track's piece, which must not
    // be reset or taken as the new one.
    if (newMiddle && newMiddle != lastMiddle) {
        middleCollisionSprite = engine::Ref<engine::BaseSprite>(newMiddle->GetComponent<engine::BaseSprite>());
        newMiddle->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        // The new middle piece starts with no width and grows from there in UpdateGround.
        neededWidth = 0.0f;
        if (!middleCollisionSprite) CustomDebug::LogWarning("No sprite on ground tile " + newMiddle->name());
    }
    PlaceTile(finalTilesList, finalSpriteObjectsList, at);
}

void Ground::CollidePostBegin(const CustomCollision2D& currentCollision) {
    CollidableObject::CollidePostBegin(currentCollision);
    Level* level = CurrentLevel();
    // The track is opened before the effects because the hit branch below depends on isCollising
    // and on the new middle tile. At distance 0 no track is opened from here.
    if (level && level->distance > 0.0f) StartDrawing(currentCollision.point);
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    AudioManager* audio = AudioManager::InstanceIfExist();
    if (level && level->CurrentLevelState() == LevelState::Finish) {
        if (effects) {
            effects->PlaySystemOnce("FxPenguinStick", currentCollision.point, engine::Quaternion::identity(),
                                    transform(), TransformMode::World);
        }
        if (audio) audio->PlayAudioWithKey("snow_collision_stick");
    } else if (isCollising) {
        engine::GameObject* lastMiddle =
            middleSpriteObjectsList.empty() ? nullptr : middleSpriteObjectsList.back().get();
        // Parented to the newest middle tile, the effect moves along with the track; without a
        // tile it hangs on the ground itself.
        if (effects) {
            effects->PlaySystemOnce("FxPenguinCollision", currentCollision.point, engine::Quaternion::identity(),
                                    lastMiddle ? lastMiddle->transform() : transform(), TransformMode::World);
        }
        if (audio) audio->PlayAudioWithKey("snow_collision_hit");
    }
}

void Ground::CollideExit(const CustomCollision2D& currentCollision) {
    // A forced track outlives the contact and ends with the next state change other than to
    // DeathSliding.
    if (!isForcedDrawing) isCollising = false;
    CollidableObject::CollideExit(currentCollision);
}

void Ground::FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* penguin, FlyingCharacterState state) {
    // The slide draws without waiting for a contact. If a track is already open, StartDrawing
    // returns at once and that track simply becomes forced.
    if (state == FlyingCharacterState::DeathSliding) {
        isForcedDrawing = true;
        StartDrawing(penguin->CachedTransform()->position());
        return;
    }
    // Any other state closes the track; the placed pieces stay until they are recycled.
    isCollising = false;
    isForcedDrawing = false;
}

void Ground::FlyingCharacter_OnRollingFallingFinished(FlyingCharacter* penguin) {
    isForcedDrawing = true;
    StartDrawing(penguin->CachedTransform()->position());
}

void Ground::BeatingCharacter_OnWhack() {
    engine::Transform* parent = whackEffectParentTransform.get();
    if (!parent) return;
    // The effect is created on the first whack and replayed on later ones. If creation gives
    // nothing, the next whack tries again.
    if (!whackEffectHandler) {
        if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
            whackEffectHandler = effects->CreateSystem("FxPenguinHammer", false, {}, engine::Quaternion::identity(),
                                                       parent, TransformMode::Local);
        }
    }
    if (whackEffectHandler) whackEffectHandler->Play(true);
}

void Ground::RecycleTiles(std::vector<engine::Ref<engine::GameObject>>& placed, float rightBorder, float width) {
    // Walking from the back lets erase shift only entries already visited.
    for (std::size_t i = placed.size(); i-- > 0;) {
        engine::GameObject* tile = placed[i].get();
        // The object behind the reference is gone, so there is nothing to return to a pool.
        if (!tile) {
            placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // With a border of 1500 and a width of 400, a tile at 1800 stays and one at 1901 goes
        // back.
        if (tile->transform()->position().x - width > rightBorder) {
            ObjectPoolHelper::ReturnToPool(tile);
            placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void Ground::UpdateGround(engine::Vector2 offset) {
    // Only the size of the movement counts; the direction the tiles take comes from the sign of
    // relativeSpeed.
    const engine::Vector2 d{std::abs(offset.x), std::abs(offset.y)};
    engine::BaseSprite* middle = middleCollisionSprite.get();
    if (isCollising && middle) {
        // The middle piece grows to the left by half the camera movement; its right end stays.
        if (d.x > 0.0f) neededWidth += d.x / 2.0f;
        engine::Transform* t = middle->transform();
        const float width = middle->bounds().size().x;
        // Dividing the scale by the current width gives the scale per unit of width: width 50 at
        // scale 0.5 and a needed width of 60 give 0.6. A zero width would divide by zero, so it
        // falls back to scale 1.
        const float xScale = width > 0.0f ? neededWidth / width * t->localScale().x : 1.0f;
        t->SetLocalScale({xScale, 1.0f, 1.0f});
        // Half the growth, as scaling widens the piece around its centre. For a movement of 8 the
        // width grows by 4 and the centre shifts by 2, which holds the right end.
        t->Translate({-d.x / 4.0f, 0.0f, 0.0f});
        if (!finalSpriteObjectsList.empty()) {
            if (engine::GameObject* last = finalSpriteObjectsList.back().get()) {
                // Shifted by the full growth, 4 in the same example, the final piece keeps to the
                // middle's left end.
                last->transform()->Translate({-d.x / 2.0f, 0.0f, 0.0f});
            }
        }
    }
    // This shift comes on top of the stretching and also applies to the open track.
    const engine::Vector3 move{-d.x * relativeSpeed.x, -d.y * relativeSpeed.y, 0.0f};
    for (auto* list : {&middleSpriteObjectsList, &initialSpriteObjectsList, &finalSpriteObjectsList}) {
        for (const auto& tile : *list) {
            if (tile) tile->transform()->Translate(move);
        }
    }
    const float rightBorder =
        CameraController::ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0.0f, 0.0f}).x +
        MIN_OUT_OF_CAMERA_BACKGROUND_WIDTH;
    RecycleTiles(initialSpriteObjectsList, rightBorder, 0.0f);
    // The width is read after this frame's stretch and serves for every middle piece in the list,
    // not just the open one.
    if (middle) RecycleTiles(middleSpriteObjectsList, rightBorder, middle->bounds().size().x);
    RecycleTiles(finalSpriteObjectsList, rightBorder, 0.0f);
}
