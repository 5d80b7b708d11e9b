/*
 * Declares the trail types, the data of one trail and the helper that picks which trail plays.
 * Settings come in through Fields; the effect handle, the active flag and the lookup are runtime
 * state built by CreateTrails and the play calls. A caller sets up the list, calls CreateTrails,
 * plays and stops by type, and ends with ReleaseTrails.
 */
#pragma once
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class ParticleSystemHandler;

enum class FlyingCharacterTrailType : int {
    None = 0,
    Fire = 1,
    AirDefault = 2,
    AirSpeed = 3,
    Water = 4,
    Ability = 5,
    SnowBall = 6,
    FireStar = 7,
    Hearts = 8
};

inline std::span<const engine::EnumEntry<FlyingCharacterTrailType>> EnumNames(FlyingCharacterTrailType) {
    using T = FlyingCharacterTrailType;
    static constexpr engine::EnumEntry<T> names[] = {
        {T::None, "None"},         {T::Fire, "Fire"},         {T::AirDefault, "AirDefault"},
        {T::AirSpeed, "AirSpeed"}, {T::Water, "Water"},       {T::Ability, "Ability"},
        {T::SnowBall, "SnowBall"}, {T::FireStar, "FireStar"}, {T::Hearts, "Hearts"}};
    return names;
}

// One trail of the penguin; its effect is made on the first play and kept.
struct FlyingCharacterTrailInfo {
    FlyingCharacterTrailType trailType = FlyingCharacterTrailType::None;
    // A higher number wins, and an equal one may replace the trail that is playing.
    int priority = 0;
    std::string trailName;
    bool isNeedLoop = true;
    // When false, stopping ends the effect but leaves its object enabled, whatever the caller
    // asks.
    bool canDisableTrail = true;
    engine::Ref<engine::Transform> parentTransform;
    engine::Ref<ParticleSystemHandler> particleSystemHandler;
    bool isActive = false;

    template <class V>
    void Fields(V& v) {
        v("trailType", trailType);
        v("priority", priority);
        v("trailName", trailName);
        v("isNeedLoop", isNeedLoop);
        v("canDisableTrail", canDisableTrail);
        v("parentTransform", parentTransform);
    }

    FlyingCharacterTrailType TrailType() const { return trailType; }
    int Priority() const { return priority; }
    bool IsActive() const { return isActive; }
    void PlayTrail();
    void StopPlayTrail(bool isNeedDisableTrailObject);
    // Stops the effect and gives it back to its pool.
    void ReleaseTrail();
};

// The penguin's trails: at most one plays, chosen by priority.
struct FlyingCharacterTrailsHelper {
    // Do not add, remove or reorder entries after CreateTrails without calling it again: the
    // lookup and the current trail hold pointers into this vector.
    std::vector<FlyingCharacterTrailInfo> trails;

    template <class V>
    void Fields(V& v) {
        v("trails", trails);
    }

    void CreateTrails();
    bool IsTrailActive(FlyingCharacterTrailType trailType) const;
    void PlayTrail(FlyingCharacterTrailType trailType, bool isNeedDisableCurrentTrailObject);
    void StopPlayTrail(FlyingCharacterTrailType trailType, bool isNeedDisableTrailObject);
    void StopPlayCurrentActiveTrail(bool isNeedDisableTrailObject);
    FlyingCharacterTrailType CurrentTrailType() const;
    // Every effect back to its pool (before the penguin goes).
    void ReleaseTrails();

private:
    // Gives null for a type that is not in the list, which callers treat as nothing to do.
    FlyingCharacterTrailInfo* Find(FlyingCharacterTrailType trailType) const;

    // Non-owning pointers into trails. A copy of the helper would still point into the list it was
    // copied from.
    std::unordered_map<FlyingCharacterTrailType, FlyingCharacterTrailInfo*> trailsDictionary;
    // Null when no trail holds the slot, in which case a request of whatever priority is accepted.
    FlyingCharacterTrailInfo* currentActiveTrailInfo = nullptr;
};
