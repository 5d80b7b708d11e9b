/*
 * Runs a dive through an ice hole: placement sets two groups of piranhas patrolling, and a penguin
 * touching the entry collider is sent swimming with its exit velocity already worked out. Its
 * entry speed and a booster decide whether the dive is fatal. The eating group rushes first, and
 * the arrival and kill callbacks of the piranhas then advance shared counters that bring in the
 * swimming group, schedule the end of the meal and raise the static events. A listener on the
 * penguin's state plays the exit when the swim ends. Init has to come before a dive, and PreRemove
 * takes back what the dive lent out.
 */
#include "world/IceHoleObstacle.h"

#include <cmath>

#include "flight/AudioManager.h"
#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "framework/CustomDebug.h"
#include "framework/Scheduler.h"
#include "guikit/control/GUIControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/BitManager.h"
#include "progression/MissionsManager.h"
#include "world/CourseContext.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"
#include "world/Piranha.h"

ENGINE_REGISTER_COMPONENT(IceHoleObstacle);

namespace {
using S = FlyingCharacterState;
constexpr const char* kPiranhaSound = "piranha";
// Fixed time for the swimming group's rush; the eating group's time is instead a share of the
// swim's duration.
constexpr float kSwimmingGroupRushDuration = 1.0f;

// Puts the sign of one value on another's magnitude, so a limit can be applied to absolute speeds
// in either direction: like -300 with magnitude 1000 gives -1000.
float WithSign(float like, float magnitude) { return engine::Mathf::Sign(like) * magnitude; }

// Looks upwards from the collider's object, since the collider may sit on a child of the penguin.
// Null means the contact was with something else.
FlyingCharacter* PenguinOf(const engine::Collider2D* collider) {
    return collider ? collider->gameObject()->GetComponentInParent<FlyingCharacter>(true) : nullptr;
}

void Shake(float duration, float radius) {
    if (CameraController* camera = CameraController::InstanceIfExist())
        camera->ApplyShakeWithDuration(duration, radius, CameraShakeConstraints::None);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

// The state listener is joined once and kept while pooled (joining
// allocates); an inactive hole ignores the states.
void IceHoleObstacle::OnEnable() {
    ObstacleGeneral::OnEnable();
    if (isStateListenerAdded) return;
    isStateListenerAdded = true;
    FlyingCharacter::OnFlyingCharacterStateChanged() +=
        {this, &IceHoleObstacle::FlyingCharacter_OnFlyingCharacterStateChanged};
}

// The counters start afresh at each placement and dive, not when the hole is
// switched off: a hole switched off for a frame during a meal would lose its
// count and never end the run.
void IceHoleObstacle::OnDisable() { ObstacleGeneral::OnDisable(); }

// The state event is static and outlives the hole, so the listener must be taken off here or the
// event would keep calling a destroyed object. The pending meal end and the blood effect are
// dropped for the same reason: neither may outlast the hole.
void IceHoleObstacle::OnDestroy() {
    if (isStateListenerAdded) {
        isStateListenerAdded = false;
        FlyingCharacter::OnFlyingCharacterStateChanged() -=
            {this, &IceHoleObstacle::FlyingCharacter_OnFlyingCharacterStateChanged};
    }
    if (finishEatingTask) {
        if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist())
            scheduler->UnscheduleTask(finishEatingTask);
        finishEatingTask = nullptr;
    }
    ReleaseBlood();
    ObstacleGeneral::OnDestroy();
}

// Placement

void IceHoleObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    // Runs at each placement, so everything a former dive could have changed is set back:
    // counters, swim flag, remembered state, the exit's visibility and the hider.
    ObstacleGeneral::Init(position, maxRightBoundXPosition);
    previousFlyingCharacterState = S::None;
    isSwimStartedHere = false;
    currentReachedPiranhasCount = 0;
    currentKilledPiranhasCount = 0;
    SetShown(exitIceHole, false);
    SetShown(iceHoleHider, true);
    engine::Transform* waterParent =
        idleWaterEffectParentTransform ? idleWaterEffectParentTransform.get() : transform();
    PlayEffect(WaterEffectName, true, {}, engine::Quaternion::identity(), waterParent, TransformMode::Local);
    if (GUIControl* fade = fadeOutControl.get()) {
        fade->ShowImmediately();
        // The duration is written into the tweens only after the immediate show; it is meant for
        // the Hide at the dive and the Show at the exit.
        for (GUIControl::TweenData& data : fade->tweensData) {
            if (data.tween) data.tween->duration = fadeOutDuration;
        }
    }
    // The groups are empty until this call at the first placement, so it must come before the
    // loops below.
    EnsurePiranhas();
    // With either corner missing, height and width are both 0 and each patrol lane shrinks to a
    // single point.
    const float h = (topRightSwimmingTransform && bottomLeftSwimmingTransform)
                        ? topRightSwimmingTransform->position().y - bottomLeftSwimmingTransform->position().y
                        : 0.0f;
    const float w = WaterWidth();
    // One index runs on through both groups, swimmers first, which is the numbering the waypoint
    // pairs rely on. It also advances past an empty slot, so the piranhas after it keep their own
    // waypoints.
    std::size_t index = 0;
    for (const auto& piranha : swimmingPiranhas) CreatePiranha(index++, piranha.get(), h, w);
    for (const auto& piranha : eatingPiranhas) CreatePiranha(index++, piranha.get(), h, w);
}

float IceHoleObstacle::WaterWidth() const {
    return (topRightSwimmingTransform && bottomLeftSwimmingTransform)
               ? topRightSwimmingTransform->position().x - bottomLeftSwimmingTransform->position().x
               : 0.0f;
}

engine::Transform* IceHoleObstacle::MakeWaypoint() {
    engine::GameObject* point = engine::GameObject::Create("PiranhaWaypoint");
    point->transform()->SetParent(transform(), false);
    return point->transform();
}

// Both callbacks are joined here, once for each piranha made; reused piranhas keep them, so an
// arrival is not counted twice. When the template yields no piranha the slot stays null, the loops
// skip it, and the next placement tries again.
Piranha* IceHoleObstacle::MakePiranha() {
    engine::GameObject* made = piranhaTemplate.Instantiate(transform());
    Piranha* piranha = made ? made->GetComponent<Piranha>() : nullptr;
    if (!piranha) {
        CustomDebug::LogError("Ice hole " + gameObject()->name() + " has no piranha template");
        return nullptr;
    }
    piranha->OnPiranhaReached += {this, &IceHoleObstacle::Piranha_OnPiranhaReached};
    piranha->OnPiranhaKilled += {this, &IceHoleObstacle::Piranha_OnPiranhaKilled};
    return piranha;
}

void IceHoleObstacle::EnsurePiranhas() {
    // Fills only the null slots, so a piranha that survives is reused. A negative count is clamped
    // to 0 first, because converted to an unsigned size it would become enormous.
    auto fill = [this](std::vector<engine::Ref<Piranha>>& group, int count) {
        group.resize(static_cast<std::size_t>(std::max(count, 0)));
        for (auto& piranha : group) {
            if (!piranha) piranha = MakePiranha();
        }
    };
    fill(swimmingPiranhas, swimmingPiranhasCount);
    fill(eatingPiranhas, eatingPiranhasCount);
    // Waypoints lent to the penguin die with it when it goes first.
    piranhaMovementsTransforms.resize(2 * (swimmingPiranhas.size() + eatingPiranhas.size()));
    for (auto& point : piranhaMovementsTransforms) {
        if (!point) point = MakeWaypoint();
    }
}

// The index counts through both groups and is not range checked. With three swimmers the first
// eater has index 3 and owns waypoints 6 and 7.
engine::Transform* IceHoleObstacle::StartPoint(std::size_t index) const {
    return piranhaMovementsTransforms[2 * index].get();
}

engine::Transform* IceHoleObstacle::EndPoint(std::size_t index) const {
    return piranhaMovementsTransforms[2 * index + 1].get();
}

// The parent is put right before the position: a waypoint still under the penguin would go on
// moving with it instead of staying at this world point.
void IceHoleObstacle::PlaceWaypoint(engine::Transform* point, engine::Vector3 world) {
    if (!point) return;
    if (point->parent() != transform()) point->SetParent(transform(), false);
    point->SetPosition(world);
}

void IceHoleObstacle::CreatePiranha(std::size_t index, Piranha* piranha, float swimmingHeight, float swimmingWidth) {
    if (!piranha) return;
    piranha->Prepare();
    const engine::Vector3 topRight =
        topRightSwimmingTransform ? topRightSwimmingTransform->localPosition() : engine::Vector3{};
    const engine::Vector3 bottomLeft =
        bottomLeftSwimmingTransform ? bottomLeftSwimmingTransform->localPosition() : engine::Vector3{};
    float x = 0.0f;
    float v = 0.0f;
    float direction = 0.0f;
    // An even chance picks the side. From the right edge the lane runs left and starts at 0 to 1
    // of the usable height; from the left edge it runs right and starts in the upper half, 0.5 to
    // 1.
    if (engine::Random::value() <= 0.5f) {
        x = topRight.x;
        v = engine::Random::Range(0.0f, 1.0f);
        direction = -1.0f;
    } else {
        x = bottomLeft.x;
        v = engine::Random::Range(0.5f, 1.0f);
        direction = 1.0f;
    }
    // Example: draw 0.8, height share 0.5, water height 400 and bottom at -300 give 0.8 * 0.5 *
    // 400 - 300 = -140. With width 1000 and a draw of 0.7 the end lies 700 to the side at the same
    // height.
    const engine::Vector3 start{x, v * swimmingMovementHeight * swimmingHeight + bottomLeft.y, 0.0f};
    const engine::Vector3 end =
        start + engine::Vector3{direction * swimmingWidth * engine::Random::Range(0.5f, 1.0f), 0, 0};
    engine::Transform* from = StartPoint(index);
    engine::Transform* to = EndPoint(index);
    // The positions set below are local to the hole, so a waypoint left under the penguin must
    // come back first.
    for (engine::Transform* point : {from, to}) {
        if (point && point->parent() != transform()) point->SetParent(transform(), false);
    }
    if (from) from->SetLocalPosition(start);
    if (to) to->SetLocalPosition(end);
    piranha->transform()->SetLocalPosition(start);
    piranha->Move(from, to, true, false, 0.0f);
}

// A random point in a disc around the centre, z unchanged. The square root spreads the points
// evenly over the area; without it they would crowd at the middle. A draw of 0.25 with radius 150
// gives a distance of 75.
engine::Vector3 IceHoleObstacle::RandomAround(engine::Vector3 centre) const {
    const float angle = engine::Random::Range(0.0f, 2.0f * engine::Mathf::PI);
    const float radius = eatingPiranhasRadius * std::sqrt(engine::Random::value());
    return {centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius, centre.z};
}

// The dive

engine::Vector2 IceHoleObstacle::RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                           float& outYVelocityChangeDuration, engine::Vector2) {
    // The contact leaves the velocity as it is; the swim and exit speeds are handed to the penguin
    // by StartSwimming in CollidePostBegin.
    outYVelocityChangeDuration = -1.0f;
    return currentVelocity;
}

float IceHoleObstacle::SwimmingDuration(float distance, float s, float decalsSpeed) {
    if (s == 0.0f) return 0.0f;
    float speed = s;
    if (decalsSpeed == 1.0f) {
        CustomDebug::LogError("Decals speed of 1 has no meeting offset");
    } else {
        // Only the part of the speed not shared with the ground closes the distance: 3000 at speed
        // 1000 with decals at 0.5 takes 3000 / 500 = 6, against 3 with decals at 0. The absolute
        // value below keeps the time positive for either direction.
        speed *= 1.0f - decalsSpeed;
    }
    return std::fabs(distance / speed);
}

// Sends a piranha from where it is now to a new end point. With a target, targetLocal is an offset
// in the target's space and the end waypoint becomes its child, so the piranha chases a moving
// penguin. Without one, targetLocal is a world position and the end stays put.
void IceHoleObstacle::Rush(Piranha* piranha, engine::Transform* target, engine::Vector3 targetLocal, float duration,
                           bool isRotating) {
    if (!piranha) return;
    // Recovers the piranha's running index, swimmers first, to find its waypoints. A piranha in
    // neither group would get an index past the last pair, so callers must pass members only.
    const std::size_t index = [&] {
        std::size_t k = 0;
        for (const auto& p : swimmingPiranhas) {
            if (p.get() == piranha) return k;
            ++k;
        }
        for (const auto& p : eatingPiranhas) {
            if (p.get() == piranha) return k;
            ++k;
        }
        return k;
    }();
    engine::Transform* from = StartPoint(index);
    engine::Transform* to = EndPoint(index);
    PlaceWaypoint(from, piranha->transform()->position());
    if (to) {
        if (target) {
            to->SetParent(target, false);
            to->SetLocalPosition(targetLocal);
        } else {
            PlaceWaypoint(to, targetLocal);
        }
    }
    piranha->Move(from, to, false, isRotating, duration);
}

void IceHoleObstacle::CollidePostBegin(const CustomCollision2D& currentCollision) {
    ObstacleGeneral::CollidePostBegin(currentCollision);
    // Contacts with the hole's other colliders get only the base handling. The null test matters
    // when no entry collider is set, since two nulls would otherwise match.
    if (!currentCollision.collider || currentCollision.collider != enterIceHoleCollider.get()) return;
    // Only a penguin starts a swim; the splash, the sound and the entered event after this block
    // follow any contact with the entry collider.
    if (FlyingCharacter* penguin = PenguinOf(currentCollision.otherCollider)) {
        currentReachedPiranhasCount = 0;
        currentKilledPiranhasCount = 0;
        const engine::Vector2 v = penguin->FlyingVelocity();
        const engine::Vector2 push = CurrentSpeedIncreasingVector();
        // Example with v = (800, -500), push (300, 200) and a swim minimum of 1000: the swim speed
        // is 1000, and the exit is 1100 along x and 700 along y before the result minimums apply.
        // The exit keeps the x direction, but its y is built from magnitudes, so a falling penguin
        // leaves upwards.
        const float s = WithSign(v.x, std::max(std::fabs(minSwimmingXVelocity), std::fabs(v.x)));
        const float a = WithSign(v.x, std::fabs(v.x) + std::fabs(push.x));
        const engine::Vector2 exit{WithSign(a, std::max(std::fabs(minResultVelocity.x), std::fabs(a))),
                                   std::max(std::fabs(minResultVelocity.y), std::fabs(v.y) + std::fabs(push.y))};
        engine::Transform* penguinTransform = penguin->transform();
        const float exitX = exitIceHole ? exitIceHole->transform()->position().x : transform()->position().x;
        const float duration =
            SwimmingDuration(exitX - penguinTransform->position().x, s, CourseContext::CurrentDecalsSpeed().x);
        // Static, so that the reference passed on has a lasting object behind it when no curves
        // are configured.
        static const engine::AnimationCurve kNoCurve;
        const engine::AnimationCurve& curve = swimmingCurves.empty()
                                                  ? kNoCurve
                                                  : swimmingCurves[static_cast<std::size_t>(engine::Random::Range(
                                                        0, static_cast<int>(swimmingCurves.size())))];
        penguin->StartSwimming(s, exit, duration, curve, swimmingDepth, CanFlyingCharacterScaleAfterCollision(),
                               CharacterScalingType());
        // A swim the flight core refused is an escape: nobody dives.
        const bool swimming = penguin->CurrentFlyingCharacterState() == S::Swimming;
        isSwimStartedHere = swimming;
        if (swimming) {
            if (GUIControl* fade = fadeOutControl.get()) fade->Hide();
            killingSwimmingTransform = penguinTransform;
        }
        BitManager* bits = BitManager::InstanceIfExist();
        const bool protectedBat = bits && bits->IsBoosterAvailable(BitBoosterType::UnEaten);
        // Judged by the speed on contact, not by the raised swim speed: at 800 with both limits at
        // 1000 the penguin swims at 1000 and is still eaten. A refused swim or the booster rules
        // the kill out.
        isPiranhasKill = swimming && std::fabs(v.x) <= borderKillingXVelocity && !protectedBat;
        SetShown(iceHoleHider, !isPiranhasKill);
        const float share = isPiranhasKill ? killingDurationRange : 1.0f;
        // The eaters arrive ahead of the chosen share of the swim. For a duration of 4, a killing
        // share of 0.6 and a range of 0.1, a fatal rush takes 4 * 0.5 = 2, while in an escape it
        // takes 4 * 0.9 = 3.6.
        const float rushTime = duration * (share - eatingPiranhasRange);
        for (const auto& piranha : eatingPiranhas) {
            if (isPiranhasKill) {
                // A zero centre here is the penguin itself, as the point is local to it; the
                // escape branch passes a world point instead.
                Rush(piranha.get(), penguinTransform, RandomAround({}), rushTime, true);
            } else {
                const engine::Vector3 fake =
                    fakeKillingTransform ? fakeKillingTransform->position() : transform()->position();
                Rush(piranha.get(), nullptr, RandomAround(fake), rushTime, true);
            }
        }
        Shake(enterShakeDuration, enterShakeRadius);
    }
    engine::Transform* splashParent = iceHoleInTransform ? iceHoleInTransform.get() : transform();
    PlayEffect(DiveEffectName, false, {}, engine::Quaternion::identity(), splashParent, TransformMode::Local);
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(kPiranhaSound);
    OnIceHoleEntered()(RightObstaclePosition(), LeftObstaclePosition());
}

// The school

void IceHoleObstacle::Piranha_OnPiranhaReached() {
    // The first arrival of a fatal dive creates the blood under the penguin and restarts the
    // sound; once the handler is set, later arrivals skip this.
    if (isPiranhasKill && !bloodEffectHandler) {
        if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
            bloodEffectHandler = effects->CreateSystem(BloodEffectName, true, {}, engine::Quaternion::identity(),
                                                       killingSwimmingTransform.get(), TransformMode::Local);
            if (ParticleSystemHandler* blood = bloodEffectHandler.get()) blood->Play(true);
        }
        if (AudioManager* audio = AudioManager::InstanceIfExist()) {
            audio->StopAudioWithKey(kPiranhaSound);
            audio->PlayAudioWithKey(kPiranhaSound);
        }
    }
    ++currentReachedPiranhasCount;
    // Arrivals of both groups share one counter. With three eaters and three swimmers, the third
    // arrival of a fatal dive reports the penguin reached and the sixth schedules the end of the
    // meal. In an escape the third sends both groups back to patrol.
    if (currentReachedPiranhasCount == eatingPiranhasCount) {
        if (!isPiranhasKill) {
            MovePiranhas(eatingPiranhas);
            MovePiranhas(swimmingPiranhas);
            return;
        }
        for (const auto& piranha : eatingPiranhas) {
            // Back at the penguin from where the bite left it.
            Piranha* p = piranha.get();
            if (!p) continue;
            engine::Transform* target = p->endTransform.get();
            // The offset of the element's address in the vector is its place in the group, so the
            // loop must go by reference; a copy would give a meaningless index.
            const std::size_t index =
                swimmingPiranhas.size() + static_cast<std::size_t>(&piranha - eatingPiranhas.data());
            PlaceWaypoint(StartPoint(index), p->transform()->position());
            p->Move(StartPoint(index), target, false, false, swimmingPiranhasReachDuration);
        }
        OnFlyingCharacterReached()();
    } else if (currentReachedPiranhasCount == eatingPiranhasCount + swimmingPiranhasCount && isPiranhasKill) {
        // The task holds a Ref and tests it when it runs, so it does nothing if the hole has gone
        // by then. The handle is kept so that removal can cancel it.
        engine::Ref<IceHoleObstacle> self(this);
        finishEatingTask = Modules::General::Scheduler::Instance()->CallMethodWithDelay(
            this,
            [self] {
                if (IceHoleObstacle* hole = self.get()) hole->FinishEating();
            },
            finishEatingDelay, false);
    }
}

void IceHoleObstacle::FinishEating() {
    // The handle goes first: the task has run, so removal must not cancel it, and listeners of the
    // killed event already see no meal end scheduled.
    finishEatingTask = nullptr;
    // Patrolling again also moves the end waypoints from the penguin back under the hole, before
    // the killed event lets others act on the penguin.
    MovePiranhas(eatingPiranhas);
    MovePiranhas(swimmingPiranhas);
    OnFlyingCharacterKilled()();
    ReleaseBlood();
    if (MissionsManager* missions = MissionsManager::InstanceIfExist())
        missions->AddMissionProgress(MissionType::ForFoodFishes, 1.0f);
}

// Can be called repeatedly: the handler is cleared after its return to the pool, so a second call
// does nothing, and the next fatal dive can create a new effect.
void IceHoleObstacle::ReleaseBlood() {
    if (ParticleSystemHandler* blood = bloodEffectHandler.get()) {
        blood->Stop();
        ParticleSystemPoolHelper::ReturnToPool(blood);
    }
    bloodEffectHandler = nullptr;
}

void IceHoleObstacle::Piranha_OnPiranhaKilled() {
    ++currentKilledPiranhasCount;
    // The exact match fires once, on the last eater's report, and brings in the swimming group.
    // They head for fixed world points around the penguin's position at that moment and do not
    // follow it; their arrivals then raise the reached count towards the total.
    if (currentKilledPiranhasCount != eatingPiranhasCount) return;
    const engine::Vector3 centre =
        killingSwimmingTransform ? killingSwimmingTransform->position() : transform()->position();
    for (const auto& piranha : swimmingPiranhas)
        Rush(piranha.get(), nullptr, RandomAround(centre), kSwimmingGroupRushDuration, true);
}

// Starts a new patrol from where each piranha is now, to a random side and over half to the whole
// water width: width 1000, a draw of 0.6 and the left side give an end 600 to the left.
void IceHoleObstacle::MovePiranhas(const std::vector<engine::Ref<Piranha>>& list) {
    const float w = WaterWidth();
    for (const auto& piranha : list) {
        Piranha* p = piranha.get();
        if (!p) continue;
        const float side = engine::Random::value() <= 0.5f ? -1.0f : 1.0f;
        const engine::Vector3 start = p->transform()->position();
        const engine::Vector3 end = start + engine::Vector3{side * w * engine::Random::Range(0.5f, 1.0f), 0, 0};
        // The group is recognised by the address of the list, so callers must pass the member
        // vectors themselves; a copy of the eaters would be given the swimmers' waypoints.
        const std::size_t index = &list == &eatingPiranhas
                                      ? swimmingPiranhas.size() + static_cast<std::size_t>(&piranha - list.data())
                                      : static_cast<std::size_t>(&piranha - list.data());
        PlaceWaypoint(StartPoint(index), start);
        PlaceWaypoint(EndPoint(index), end);
        p->Move(StartPoint(index), EndPoint(index), true, true, 0.0f);
    }
}

// Leaving the water

void IceHoleObstacle::FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter*, FlyingCharacterState state) {
    // The event is static and reaches each listening hole, so the swim flag tested below picks out
    // the one the penguin dived into.
    if (!isActiveAndEnabled()) return;
    const bool out =
        state == S::Flying || state == S::AbilityFlying || state == S::DeathSliding || state == S::AbilityRumblehorn;
    if (out && previousFlyingCharacterState == S::Swimming && isSwimStartedHere) {
        // Cleared at once, so a later swim begun at another hole does not replay this exit.
        isSwimStartedHere = false;
        SetShown(exitIceHole, true);
        engine::Transform* splashParent = iceHoleOutTransform ? iceHoleOutTransform.get() : transform();
        PlayEffect(ExitEffectName, false, {}, engine::Quaternion::identity(), splashParent, TransformMode::Local);
        if (AudioManager* audio = AudioManager::InstanceIfExist()) {
            audio->PlayAudioWithKey("ice_hole_ice_break");
            audio->StopAudioWithKey(kPiranhaSound, 0.2f);
        }
        SetShown(iceHoleHider, false);
        if (GUIControl* fade = fadeOutControl.get()) fade->Show();
        Shake(exitShakeDuration, exitShakeRadius);
    }
    // Stored last, because the test above needs the state before this change.
    previousFlyingCharacterState = state;
}

// Per frame and removal

void IceHoleObstacle::UpdateObstacle(float deltaTime, float distance, engine::Vector2 currentFlyingCharacterPosition,
                                     float leftCameraXPosition, engine::Vector2 currentFlyingCharacterVelocity) {
    ObstacleGeneral::UpdateObstacle(deltaTime, distance, currentFlyingCharacterPosition, leftCameraXPosition,
                                    currentFlyingCharacterVelocity);
    // The piranhas are advanced from here with the obstacle's own time step, in a dive as well as
    // on patrol.
    for (const auto& piranha : swimmingPiranhas) {
        if (Piranha* p = piranha.get()) p->UpdatePiranha(deltaTime);
    }
    for (const auto& piranha : eatingPiranhas) {
        if (Piranha* p = piranha.get()) p->UpdatePiranha(deltaTime);
    }
}

// Ends a use that may be cut off in the middle of a meal. The scheduled end has to be cancelled,
// or a hole already removed would still raise the killed event and add mission progress.
void IceHoleObstacle::PreRemove() {
    if (finishEatingTask) {
        if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist())
            scheduler->UnscheduleTask(finishEatingTask);
        finishEatingTask = nullptr;
    }
    ReleaseBlood();
    for (const auto& piranha : eatingPiranhas) {
        if (Piranha* p = piranha.get()) p->Release();
    }
    for (const auto& piranha : swimmingPiranhas) {
        if (Piranha* p = piranha.get()) p->Release();
    }
    // Waypoints lent to the penguin come home.
    for (const auto& point : piranhaMovementsTransforms) {
        if (engine::Transform* t = point.get(); t && t->parent() != transform()) t->SetParent(transform(), false);
    }
    isSwimStartedHere = false;
    ObstacleGeneral::PreRemove();
}
