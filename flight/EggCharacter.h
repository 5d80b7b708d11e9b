/*
 * Holds the tunable data and run-time state of the egg. The object that owns the egg drives it:
 * FlyingCharacter::UpdateFlyingCharacter calls UpdateEggCharacter with its own deltaTime, after
 * its state, shadow and ability have been updated. The animation name lists come in through
 * Fields, and PlayRandom picks from them with the matching cache.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"

namespace engine {
class Animation;
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

// The egg the penguin lays after a run: it pops out, falls to height 0 and idles.
class EggCharacter : public engine::Component {
public:
    static constexpr float TIME_BEFORE_LANDING = 0.35f;

    engine::Ref<engine::SkeletonAnimation> eggAnimation;
    std::vector<std::string> initAnimationsNames;
    std::vector<std::string> idleAnimationsNames;
    float gravityAcceleration = 0.0f;
    float defaultXSpeed = 0.0f;

    // The strings are the keys under which a visitor sees the fields, so renaming one breaks the
    // match with data stored under the old key.
    template <class V>
    void Fields(V& v) {
        v("eggAnimation", eggAnimation);
        v("initAnimationsNames", initAnimationsNames);
        v("idleAnimationsNames", idleAnimationsNames);
        v("gravityAcceleration", gravityAcceleration);
        v("defaultXSpeed", defaultXSpeed);
    }

    engine::Vector2 FlyingVelocity() const { return flyingVelocity; }
    bool IsNeedMoving() const { return isNeedMoving; }
    // Returns a reference into the egg, so it must not be kept longer than the egg and it shows
    // later changes of the name.
    const std::string& CurrentInitAnimationName() const { return currentInitAnimationName; }

    void Init(bool isFlipped);
    void UpdateEggCharacter(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    using AnimationMap = std::map<std::string, const engine::Animation*, std::less<>>;
    // A random name of the list, played; none for an empty list.
    void PlayRandom(const std::vector<std::string>& names, AnimationMap& cache, bool loop);
    void EggAnimation_State_Complete(engine::TrackEntry* entry);

    // The animation pointers are not owned here, and std::less<> allows a lookup by string view
    // without building a std::string.
    AnimationMap cachedInitAnimations;
    AnimationMap cachedIdleAnimations;
    std::string currentInitAnimationName;
    engine::Vector2 flyingVelocity;
    bool isNeedMoving = false;
    bool isCompleteAttached = false;
};
