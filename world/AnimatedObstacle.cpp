/*
 * Plays an obstacle's idle animations in a loop on track 0 and breaks into them with a collision
 * animation. Placement looks the idle animations up and queues them; a collision replaces whatever
 * the track holds. The completion handler closes the loop: it queues the idles again when the last
 * of them, or the collision animation, has finished. The listener therefore has to be joined for
 * the obstacle to keep moving after one run.
 */
#include "world/AnimatedObstacle.h"

#include "framework/CustomDebug.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AnimatedObstacle);

// The completion step is joined once and kept while the obstacle is pooled:
// an inactive skeleton completes nothing, and reuse adds no listener.
void AnimatedObstacle::OnEnable() {
    ObstacleGeneral::OnEnable();
    if (!isCompleteListenerAdded) SubscribeComplete(true);
}

void AnimatedObstacle::OnDisable() { ObstacleGeneral::OnDisable(); }

void AnimatedObstacle::OnDestroy() {
    if (isCompleteListenerAdded) SubscribeComplete(false);
    ObstacleGeneral::OnDestroy();
}

void AnimatedObstacle::SubscribeComplete(bool subscribe) {
    isCompleteListenerAdded = subscribe;
    if (!obstacleAnimation) return;
    if (!obstacleAnimation->valid()) obstacleAnimation->Initialize();
    engine::AnimationState* state = obstacleAnimation->state();
    if (!state) return;
    // Removal has to name the same object and method as the joining did. The method is virtual, so
    // a subclass's override is what gets called.
    const engine::AnimationState::EntryHandler::Handler handler{this,
                                                                &AnimatedObstacle::ObstacleAnimation_State_Complete};
    if (subscribe) {
        state->Complete += handler;
    } else {
        state->Complete -= handler;
    }
}

void AnimatedObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    ObstacleGeneral::Init(position, maxRightBoundXPosition);
    // The cached names are views into the strings of idleAnimationSequence, so a change to that
    // list needs a new Init before the cache is read again.
    cachedIdleAnimations.clear();
    const auto data = obstacleAnimation ? obstacleAnimation->skeletonData() : nullptr;
    for (const std::string& name : idleAnimationSequence) {
        bool known = false;
        for (const auto& entry : cachedIdleAnimations) known = known || entry.first == name;
        // A name used twice is cached once, though it still plays twice. A name the skeleton lacks
        // is cached as null, so IdleAnimation returns null for it without a warning.
        if (!known) cachedIdleAnimations.emplace_back(name, data ? data->FindAnimation(name) : nullptr);
    }
    if (!idleAnimationSequence.empty()) StartIdleSequence();
}

const engine::Animation* AnimatedObstacle::IdleAnimation(std::string_view name) const {
    for (const auto& entry : cachedIdleAnimations) {
        if (entry.first == name) return entry.second;
    }
#if GAME_DEVELOPMENT_BUILD
    CustomDebug::LogWarning("Can't find animation by name " + std::string(name));
#endif
    return nullptr;
}

const engine::Animation* AnimatedObstacle::CollisionAnimation() {
    if (!isCollisionAnimationLooked && obstacleAnimation) {
        // Set before the search, so a name that isn't found is not searched for at every
        // collision.
        isCollisionAnimationLooked = true;
        if (const auto data = obstacleAnimation->skeletonData()) {
            cachedCollisionAnimation = data->FindAnimation(collisionAnimationName);
        }
    }
    return cachedCollisionAnimation;
}

void AnimatedObstacle::SetCollisionAnimation(const engine::Animation* animation) {
    cachedCollisionAnimation = animation;
    // Marks the lookup as done; otherwise CollisionAnimation would overwrite the given animation
    // with the one found by name.
    isCollisionAnimationLooked = true;
}

const engine::Animation* AnimatedObstacle::FindAnimation(std::string_view name) const {
    const auto data = obstacleAnimation ? obstacleAnimation->skeletonData() : nullptr;
    return data && !name.empty() ? data->FindAnimation(name) : nullptr;
}

void AnimatedObstacle::StartIdleSequence() {
    engine::AnimationState* state = obstacleAnimation ? obstacleAnimation->state() : nullptr;
    if (!state) return;
    bool first = true;
    for (const std::string& name : idleAnimationSequence) {
        const engine::Animation* animation = IdleAnimation(name);
        if (!animation) continue;
        // The first animation found, not the first listed, replaces the track; the rest queue
        // behind it. With "a" missing from {"a", "b", "c"}, b is set and c is added. None of them
        // loops by itself.
        if (first) {
            state->SetAnimation(0, animation, false);
            first = false;
        } else {
            state->AddAnimation(0, animation, false, 0.0f);
        }
    }
}

void AnimatedObstacle::CollidePostBegin(const CustomCollision2D& currentCollision) {
    ObstacleGeneral::CollidePostBegin(currentCollision);
    engine::AnimationState* state = obstacleAnimation ? obstacleAnimation->state() : nullptr;
    if (const engine::Animation* collision = CollisionAnimation(); state && collision) {
        state->SetAnimation(0, collision, false);
    }
}

void AnimatedObstacle::ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) {
    if (!trackEntry || !trackEntry->animation() || idleAnimationSequence.empty()) return;
    const engine::Animation* done = trackEntry->animation();
    const bool lastIdle = done->name() == idleAnimationSequence.back();
    // For {"a", "b"} the end of a does nothing, as b is already queued, and the end of b starts
    // again from a. The collision animation is matched by pointer, the same one that was put on
    // the track.
    if (lastIdle || (done == cachedCollisionAnimation && done)) StartIdleSequence();
}
