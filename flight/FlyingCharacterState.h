/*
 * Defines the numbered states, death types and skins of the flying character, and gives each enum
 * a table that pairs its values with text names. The EnumNames overloads are told apart by the
 * type of an argument whose value is never read, so generic code can ask for the names of an enum
 * by passing a value of it.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

/* The numbers are written out and skip 7, so a state must not be used as an index into its name
   table: DeathSliding is 8 but sits at index 7. A new state needs an entry in that table too. */
enum class FlyingCharacterState : int {
    None = 0,
    BeforeJumpDown = 1,
    JumpDown = 2,
    Flying = 3,
    AbilityFlying = 4,
    Swimming = 5,
    Rolling = 6,
    DeathSliding = 8,
    DeathSwimming = 9,
    DeathSwimmingSliding = 10,
    DeathFalling = 11,
    Finish = 12,
    DeathFlagFalling = 13,
    AbilityRumblehorn = 14,
    SpaceLaunch = 15,
};

/* These numbers run from 0 to 11 without a gap. They are separate from the death states above:
   Slide is 1 here, while DeathSliding is 8 there. */
enum class FlyingCharacterDeathType : int {
    None = 0,
    Slide = 1,
    Stick = 2,
    Eaten = 3,
    StoneStick = 4,
    IceHillStoneStick = 5,
    FirTree = 6,
    FlagCastellan = 7,
    AssStick = 8,
    MooseLegs = 9,
    KillerWhale = 10,
    IceArcherStick = 11,
};

enum class FlyingCharacterSkinType : int { None = 0, Default = 1, Naked = 2 };

inline std::span<const engine::EnumEntry<FlyingCharacterState>> EnumNames(FlyingCharacterState) {
    using S = FlyingCharacterState;
    /* Static storage keeps the array alive after the return; a span over an ordinary local array
       would dangle. */
    static constexpr engine::EnumEntry<S> names[] = {{S::None, "None"},
                                                     {S::BeforeJumpDown, "BeforeJumpDown"},
                                                     {S::JumpDown, "JumpDown"},
                                                     {S::Flying, "Flying"},
                                                     {S::AbilityFlying, "AbilityFlying"},
                                                     {S::Swimming, "Swimming"},
                                                     {S::Rolling, "Rolling"},
                                                     {S::DeathSliding, "DeathSliding"},
                                                     {S::DeathSwimming, "DeathSwimming"},
                                                     {S::DeathSwimmingSliding, "DeathSwimmingSliding"},
                                                     {S::DeathFalling, "DeathFalling"},
                                                     {S::Finish, "Finish"},
                                                     {S::DeathFlagFalling, "DeathFlagFalling"},
                                                     {S::AbilityRumblehorn, "AbilityRumblehorn"},
                                                     {S::SpaceLaunch, "SpaceLaunch"}};
    return names;
}

inline std::span<const engine::EnumEntry<FlyingCharacterDeathType>> EnumNames(FlyingCharacterDeathType) {
    using D = FlyingCharacterDeathType;
    /* The table does not follow the enum by itself: a death type added above has no name until it
       gets a row here. */
    static constexpr engine::EnumEntry<D> names[] = {{D::None, "None"},
                                                     {D::Slide, "Slide"},
                                                     {D::Stick, "Stick"},
                                                     {D::Eaten, "Eaten"},
                                                     {D::StoneStick, "StoneStick"},
                                                     {D::IceHillStoneStick, "IceHillStoneStick"},
                                                     {D::FirTree, "FirTree"},
                                                     {D::FlagCastellan, "FlagCastellan"},
                                                     {D::AssStick, "AssStick"},
                                                     {D::MooseLegs, "MooseLegs"},
                                                     {D::KillerWhale, "KillerWhale"},
                                                     {D::IceArcherStick, "IceArcherStick"}};
    return names;
}

inline std::span<const engine::EnumEntry<FlyingCharacterSkinType>> EnumNames(FlyingCharacterSkinType) {
    using K = FlyingCharacterSkinType;
    /* Being constexpr, the table is built at compile time, so a call only wraps existing data in a
       span. */
    static constexpr engine::EnumEntry<K> names[] = {{K::None, "None"}, {K::Default, "Default"}, {K::Naked, "Naked"}};
    return names;
}
