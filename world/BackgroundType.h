/*
 * Defines the location flags and the name table that turns them into text and back. Each value is
 * its own bit, so a mask for SnowArcticLocation and IceArcticLocation is 2 | 4 = 6.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The course's locations as flags, so that obstacle tables can hold masks.
enum class BackgroundType : int {
    StartLocation = 1,
    SnowArcticLocation = 2,
    IceArcticLocation = 4,
    TundraLocation = 8,
    CastellanLocation = 16,
    ColonyLocation = 32,
    Cosmos = 64,
};

constexpr bool EnumIsFlags(BackgroundType) { return true; }

inline std::span<const engine::EnumEntry<BackgroundType>> EnumNames(BackgroundType) {
    using B = BackgroundType;
    // Template data is matched by these strings, so a renamed entry no longer finds its templates.
    // Static storage keeps the returned span valid.
    static constexpr engine::EnumEntry<B> names[] = {{B::StartLocation, "StartLocation"},
                                                     {B::SnowArcticLocation, "SnowArcticLocation"},
                                                     {B::IceArcticLocation, "IceArcticLocation"},
                                                     {B::TundraLocation, "TundraLocation"},
                                                     {B::CastellanLocation, "CastellanLocation"},
                                                     {B::ColonyLocation, "ColonyLocation"},
                                                     {B::Cosmos, "Cosmos"}};
    return names;
}
