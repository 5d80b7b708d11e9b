/*
 * Defines the numbered kinds of contact, combo reaction and scaling, together with a table of
 * names for each. EnumNames is overloaded on the enum type: the value passed in only selects the
 * table and is otherwise ignored. Each table lives in static storage, so the returned span stays
 * valid after the call.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// What the penguin touched; reported with every contact. KillerWhale and
// Moose share a number, so a contact cannot tell the two apart.
enum class CollidableType : int {
    // The numbers are written out, so a new kind can be added anywhere in the list without
    // shifting the others.
    None = 0,
    Ground = 1,
    Coin = 2,
    IceHole = 3,
    IceHill = 4,
    Seal = 5,
    SealMoron = 6,
    WalrusFrida = 7,
    WalrusCarl = 8,
    WalrusCrazy = 9,
    Chest = 10,
    FirTree = 11,
    Stone = 12,
    DeathCharacter = 13,
    KillerWhale = 14,
    // Because this equals KillerWhale, a switch cannot have a case for both names; the compiler
    // rejects the duplicate value.
    Moose = 14,
    Gem = 15,
    Mushrooms = 16,
    FlagCastellan = 17,
    IceArcher = 18,
};

// How a contact counts for combos.
enum class CollisionReactionType : int { None = 0, Reset = 1, Add = 2, Nothing = 3 };

// The squash or stretch the penguin plays after a contact or a kick.
enum class ScalingType : int { None = 0, Stretch = 1, XSquash = 2, YSquash = 3 };

// The table has an entry for both names of 14, so the text Moose can still be turned into that
// number. A new kind needs an entry here as well as in the enum.
inline std::span<const engine::EnumEntry<CollidableType>> EnumNames(CollidableType) {
    using C = CollidableType;
    // The shared number reads back as KillerWhale, its first name.
    static constexpr engine::EnumEntry<C> names[] = {{C::None, "None"},
                                                     {C::Ground, "Ground"},
                                                     {C::Coin, "Coin"},
                                                     {C::IceHole, "IceHole"},
                                                     {C::IceHill, "IceHill"},
                                                     {C::Seal, "Seal"},
                                                     {C::SealMoron, "SealMoron"},
                                                     {C::WalrusFrida, "WalrusFrida"},
                                                     {C::WalrusCarl, "WalrusCarl"},
                                                     {C::WalrusCrazy, "WalrusCrazy"},
                                                     {C::Chest, "Chest"},
                                                     {C::FirTree, "FirTree"},
                                                     {C::Stone, "Stone"},
                                                     {C::DeathCharacter, "DeathCharacter"},
                                                     {C::KillerWhale, "KillerWhale"},
                                                     {C::Moose, "Moose"},
                                                     {C::Gem, "Gem"},
                                                     {C::Mushrooms, "Mushrooms"},
                                                     {C::FlagCastellan, "FlagCastellan"},
                                                     {C::IceArcher, "IceArcher"}};
    return names;
}

// None and Nothing are separate values with separate names. CollidableObject::CollisionAction
// treats None as not yet chosen, but keeps Nothing as a settled answer.
inline std::span<const engine::EnumEntry<CollisionReactionType>> EnumNames(CollisionReactionType) {
    using R = CollisionReactionType;
    static constexpr engine::EnumEntry<R> names[] = {
        {R::None, "None"}, {R::Reset, "Reset"}, {R::Add, "Add"}, {R::Nothing, "Nothing"}};
    return names;
}

// Text and enumerator are paired by hand, so a renamed enumerator keeps its old text until the
// entry is changed too.
inline std::span<const engine::EnumEntry<ScalingType>> EnumNames(ScalingType) {
    using S = ScalingType;
    static constexpr engine::EnumEntry<S> names[] = {
        {S::None, "None"}, {S::Stretch, "Stretch"}, {S::XSquash, "XSquash"}, {S::YSquash, "YSquash"}};
    return names;
}
