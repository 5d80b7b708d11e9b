/*
 * Numbers the upgrades and pairs each number with a text name. Levels and free level counts are
 * stored under that name, so changing the text of an entry cuts it off from its saved values.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The member name is also the storage key of the upgrade's level.
enum class UpgradeType : int {
    // Default of an upgrade given no type, and the answer of searches that find nothing.
    None = 0,
    BeatForce = 1,
    GroundCollision = 2,
    MaxVelocity = 8,
    Ability = 14,
    Generation = 101,
    VelocityIncreasing = 102,
    MaxVelocityDecreaseTime = 103,
    DraggingHeight = 104,
    DraggingVelocityFactor = 105,
};

// The argument is not read; its type alone selects this overload.
inline std::span<const engine::EnumEntry<UpgradeType>> EnumNames(UpgradeType) {
    using U = UpgradeType;
    // Static, so the returned span still points at live data after the call. A new enumerator
    // needs its own row here to have a name.
    static constexpr engine::EnumEntry<U> names[] = {{U::None, "None"},
                                                     {U::BeatForce, "BeatForce"},
                                                     {U::GroundCollision, "GroundCollision"},
                                                     {U::MaxVelocity, "MaxVelocity"},
                                                     {U::Ability, "Ability"},
                                                     {U::Generation, "Generation"},
                                                     {U::VelocityIncreasing, "VelocityIncreasing"},
                                                     {U::MaxVelocityDecreaseTime, "MaxVelocityDecreaseTime"},
                                                     {U::DraggingHeight, "DraggingHeight"},
                                                     {U::DraggingVelocityFactor, "DraggingVelocityFactor"}};
    return names;
}
