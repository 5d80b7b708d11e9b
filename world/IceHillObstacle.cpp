/*
 * Runs a hill with a snowman at its entrance and a stone at its exit, between which the penguin
 * rolls. Init shows one snowman; CollidePreBegin chooses the reaction to a touch, and
 * CollidePostBegin breaks the snowman, starts the roll and turns on endRollingCollider. Touching
 * the stone or that collider then ends in a death or a release. activeIceHillEnter ties these
 * steps together: it becomes null once the snowman is broken, whether by the penguin or by the
 * board's appearance.
 */
#include "world/IceHillObstacle.h"

#include <algorithm>
#include <cmath>

#include "flight/AudioManager.h"
#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "framework/CustomDebug.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/Board.h"
#include "world/CourseContext.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(IceHillObstacle);

namespace {
using S = FlyingCharacterState;

// Lets speeds be compared by size and given their direction back afterwards: like -3 and magnitude
// 5 give -5.
float WithSign(float like, float magnitude) { return engine::Mathf::Sign(like) * magnitude; }

FlyingCharacter* PenguinOf(const engine::Collider2D* collider) {
    return collider ? collider->gameObject()->GetComponentInParent<FlyingCharacter>(true) : nullptr;
}

void Shake(float duration, float radius) {
    if (CameraController* camera = CameraController::InstanceIfExist())
        camera->ApplyShakeWithDuration(duration, radius, CameraShakeConstraints::None);
}

void PlaySound(std::string_view key) {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the collider's whole object, so whatever else sits on it goes too.
void SetColliderShown(engine::Collider2D* collider, bool shown) {
    if (collider) collider->gameObject()->SetActive(shown);
}
}  // namespace

// Finds the point of the stone's face at the height of the contact. With min (0, 0), max (4, 2)
// and a contact at y 1, the share is 0.5 and the point (2, 1); a contact at y 5 is held to the
// upper end, (4, 2). The z is the contact's own.
engine::Vector3 IceHillObstacle::SlopePoint(engine::Vector3 min, engine::Vector3 max, engine::Vector3 contact,
                                            const engine::Object* owner) {
    const float dx = max.x - min.x;
    const float dy = max.y - min.y;
    // Only warns. An upright face still works in the general formula, while a flat one needs the
    // branch below, as it would divide by zero.
    if (dx == 0.0f || dy == 0.0f) {
        CustomDebug::LogWarning("Stone points share an x or a y in " + (owner ? owner->name() : std::string("?")));
    }
    if (dy == 0.0f) {
        // A flat face: the contact's x on the segment.
        const float x = engine::Mathf::Clamp(contact.x, std::min(min.x, max.x), std::max(min.x, max.x));
        return {x, min.y, contact.z};
    }
    // The face's line at the contact's height, as a share of the segment.
    const float t = engine::Mathf::Clamp01((contact.y - min.y) / dy);
    return {min.x + dx * t, min.y + dy * t, contact.z};
}

// The board listener is joined once and kept while pooled (joining
// allocates); an inactive hill ignores the board.
void IceHillObstacle::OnEnable() {
    ObstacleGeneral::OnEnable();
    if (isBoardAppearListenerAdded) return;
    isBoardAppearListenerAdded = true;
    Board::OnBoardAppearAnimationEvent() += {this, &IceHillObstacle::Board_OnBoardAppearAnimationEvent};
}

void IceHillObstacle::OnDisable() { ObstacleGeneral::OnDisable(); }

void IceHillObstacle::OnDestroy() {
    // The event belongs to Board and outlives this hill, so it must not keep a handler to a
    // destroyed object.
    if (isBoardAppearListenerAdded) {
        isBoardAppearListenerAdded = false;
        Board::OnBoardAppearAnimationEvent() -= {this, &IceHillObstacle::Board_OnBoardAppearAnimationEvent};
    }
    ObstacleGeneral::OnDestroy();
}

void IceHillObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    ObstacleGeneral::Init(position, maxRightBoundXPosition);
    isExitCollision = false;
    // A mask with the single bit of the stone's layer: layer 9 gives 512. Without a stone it is 0,
    // which matches no layer.
    rollingRaycastMask = exitIceHillCollider ? 1 << exitIceHillCollider->gameObject()->layer() : 0;
    // Cleared first, so that an empty list does not leave the snowman of an earlier use.
    activeIceHillEnter = nullptr;
    const int count = static_cast<int>(iceHillEnters.size());
    if (count == 0) {
        CustomDebug::LogError("Ice hill " + gameObject()->name() + " has no snowman");
    } else {
        // The last of a longer list is never drawn.
        const int index = count == 1 ? 0 : engine::Random::Range(0, count - 1);
        activeIceHillEnter = iceHillEnters[static_cast<std::size_t>(index)];
    }
    // Goes through the whole list, since a reused hill may still show the snowman of its last
    // placement.
    for (const auto& enter : iceHillEnters) SetShown(enter.get(), enter == activeIceHillEnter && enter);
    SetShown(exitIceHill, true);
    SetColliderShown(exitIceHillCollider, true);
    // Stays off until a roll starts, so a penguin that is merely passing cannot trigger the end of
    // one.
    SetColliderShown(endRollingCollider, false);
    currentCollisionAction = CollisionReactionType::Nothing;
}

bool IceHillObstacle::IsEnterCollider(const engine::Collider2D* collider) const {
    // Null is refused first, as it would otherwise match an empty entry in the list.
    return collider && std::any_of(iceHillEntersColliders.begin(), iceHillEntersColliders.end(),
                                   [collider](const auto& c) { return c.get() == collider; });
}

void IceHillObstacle::PlayOneShot(const char* effectName, engine::Vector3 at) {
    PlayEffect(effectName, false, at, engine::Quaternion::identity(), transform(), TransformMode::World);
}

void IceHillObstacle::CollidePreBegin(const CustomCollision2D& currentCollision) {
    CollidableObject::CollidePreBegin(currentCollision);
    FlyingCharacter* penguin = PenguinOf(currentCollision.otherCollider);
    if (!penguin) return;
    const engine::Collider2D* touched = currentCollision.collider;
    const engine::Vector3 contact = currentCollision.point;
    // With both ends of the face set, the death and the smash are placed on the face itself;
    // otherwise the raw contact serves.
    const engine::Vector3 stonePoint = (minStoneCollisionTransform && maxStoneCollisionTransform)
                                           ? SlopePoint(minStoneCollisionTransform->position(),
                                                        maxStoneCollisionTransform->position(), contact, gameObject())
                                           : contact;
    const bool isStone = touched && touched == exitIceHillCollider.get();
    const bool isEnd = touched && touched == endRollingCollider.get();
    // Burning smashes the stone only outside a roll; a rolling penguin goes on to the common
    // ending further down.
    if (currentCollision.isFlyingCharacterFiery && isStone && penguin->CurrentFlyingCharacterState() != S::Rolling) {
        currentCollisionAction = CollisionReactionType::Reset;
        if (ParticleSystemHandler* smash = PlayEffect(StoneDestroyEffectName, false, stonePoint,
                                                      engine::Quaternion::identity(), nullptr, TransformMode::World)) {
            // The smash has no parent, so the level takes it over as a parallax object.
            if (Level* level = CourseContext::CurrentLevel()) level->AddParallaxObject(smash->CachedTransform());
        }
        SetShown(exitIceHill, false);
        // The smashed stone stops nothing: its collider stands beside its picture.
        SetColliderShown(exitIceHillCollider, false);
        return;
    }
    if (!isStone && !isEnd) {
        if (!IsEnterCollider(touched)) return;
        // Compared by size, so the direction does not matter: with a minimum of 5, a speed of -4
        // is too slow and leads to the kill, while -6 gets through.
        if (std::fabs(penguin->FlyingVelocity().x) < std::fabs(minXVelocityForStartRolling)) {
            currentCollisionAction = CollisionReactionType::Reset;
            penguin->TryKillCharacter(ObstacleType::IceHill, contact);
        } else {
            // Only the reaction is set here; the roll itself starts in CollidePostBegin.
            currentCollisionAction = CollisionReactionType::Add;
        }
        return;
    }
    // The stone and the end collider share this ending. The answer of TryKillCharacter decides it:
    // true means death at the stone, false means the penguin comes out of the snowball.
    if (penguin->TryKillCharacter(ObstacleType::IceHill, stonePoint)) {
        currentCollisionAction = CollisionReactionType::Reset;
        if (penguin->DeathType() == FlyingCharacterDeathType::IceHillStoneStick) {
            PlayOneShot(StoneCollisionEffectName, contact);
            // PreRemove puts the first picture back.
            if (stoneSprite) stoneSprite->SetSprite(collisionStoneSpriteName);
            PlaySound("stone_collision");
        }
    } else {
        currentCollisionAction = CollisionReactionType::Add;
        isExitCollision = true;
        PlaySound("snowball_rolling_finish");
        PlayOneShot(SnowballDestroyEffectName, contact);
    }
    Shake(snowballDestroyShakeDuration, snowballDestroyShakeRadius);
    // Both go off together, so touching the second after the first cannot bring a second ending.
    SetColliderShown(exitIceHillCollider, false);
    SetColliderShown(endRollingCollider, false);
}

void IceHillObstacle::CollidePostBegin(const CustomCollision2D& currentCollision) {
    ObstacleGeneral::CollidePostBegin(currentCollision);
    if (!IsEnterCollider(currentCollision.collider)) return;
    FlyingCharacter* penguin = PenguinOf(currentCollision.otherCollider);
    if (!penguin) return;
    const S state = penguin->CurrentFlyingCharacterState();
    // Only a penguin in one of these flights starts a roll; one that is already rolling, for
    // example, passes without effect.
    if (state == S::Flying || state == S::AbilityFlying || state == S::AbilityRumblehorn) {
        const engine::Vector2 v = penguin->FlyingVelocity();
        const engine::Vector2 push = CurrentSpeedIncreasingVector();
        // The position is read while the snowman is still known; it is hidden and forgotten a few
        // lines below.
        if (engine::GameObject* snowman = activeIceHillEnter.get())
            PlayOneShot(SnowmanDestroyEffectName, snowman->transform()->position());
        // Keeps the direction and lifts the speed to the minimum: with a minimum of 5, -3 becomes
        // -5 and -8 stays.
        const float rolling = WithSign(v.x, std::max(std::fabs(minRollingXVelocity), std::fabs(v.x)));
        const float a = WithSign(v.x, std::fabs(v.x) + std::fabs(push.x));
        // The speed for leaving the hill. With v (6, -4), push (2, 3) and minimum (10, 5), x is
        // the larger of 10 and 8, so 10, and y the larger of 5 and 7, so 7. The x keeps the
        // direction of flight, while y is never negative, even after a descent.
        const engine::Vector2 finish{WithSign(a, std::max(std::fabs(minResultVelocity.x), std::fabs(a))),
                                     std::max(std::fabs(minResultVelocity.y), std::fabs(v.y) + std::fabs(push.y))};
        SetShown(activeIceHillEnter, false);
        SetColliderShown(endRollingCollider, true);
        // Forgotten here, so the board's appearance does not break the same snowman again.
        activeIceHillEnter = nullptr;
        // The last argument tests the speed at entry, not the raised rolling speed.
        penguin->StartRolling(rolling, finish, rollingRaycastMask, rollingFallingFinishHeight,
                              rollingFallingMaxVelocity, std::fabs(v.x) >= minXVelocityForImmediateFalling);
        Shake(snowmanDestroyShakeDuration, snowmanDestroyShakeRadius);
    } else if (state == S::DeathSliding) {
        // Replaces the Add that CollidePreBegin sets when the sliding penguin is still fast
        // enough.
        currentCollisionAction = CollisionReactionType::Reset;
        penguin->TryKillCharacter(ObstacleType::IceHill, currentCollision.point);
    }
}

engine::Vector2 IceHillObstacle::RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                           float& outYVelocityChangeDuration, engine::Vector2) {
    // The hill changes the speed through StartRolling, so the velocity passes through here even
    // when the reaction is Add.
    outYVelocityChangeDuration = -1.0f;
    return currentVelocity;
}

void IceHillObstacle::Board_OnBoardAppearAnimationEvent() {
    if (!isActiveAndEnabled()) return;
    engine::GameObject* snowman = activeIceHillEnter.get();
    // A snowman that is already broken or hidden has nothing left to show.
    if (!snowman || !snowman->activeSelf()) return;
    const float x = snowman->transform()->position().x;
    const float left = CameraController::ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).x;
    const float right =
        CameraController::ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0.0f, 0.0f}).x;
    // The smaller and larger of the two edges are taken, so their order does not matter. A snowman
    // off the screen is kept and can still start a roll.
    if (x < std::min(left, right) || x > std::max(left, right)) return;
    PlayOneShot(SnowmanDestroyEffectName, snowman->transform()->position());
    snowman->SetActive(false);
    activeIceHillEnter = nullptr;
}

void IceHillObstacle::Level_OnBoardEndFalling(float leftBorderPosition, float rightBorderPosition) {
    if (!isActiveAndEnabled() || !canPlayEffectOnResult) return;
    const float left = LeftColliderXPosition();
    const float right = RightColliderXPosition();
    // One edge within the borders is enough: edges at -2 and 3 count against a board from 0 to 10.
    const bool inside = (left >= leftBorderPosition && left <= rightBorderPosition) ||
                        (right >= leftBorderPosition && right <= rightBorderPosition);
    if (!inside) return;
    const engine::Vector3 at =
        resultDestructionTransform ? resultDestructionTransform->position() : transform()->position();
    // Played without a parent, so that switching the hill off on the next line does not take the
    // effect with it.
    PlayEffect(resultDestructionEffectName, false, at, engine::Quaternion::identity(), nullptr, TransformMode::World);
    if (canDisableObstacle) gameObject()->SetActive(false);
}

void IceHillObstacle::PreRemove() {
    // A sticking death may have changed the stone's picture, and the next use of a pooled hill
    // must not start with it.
    if (stoneSprite) stoneSprite->SetSprite(initialStoneSpriteName);
    ObstacleGeneral::PreRemove();
}
