/*
 * Gives each kind of course object a fixed number and pairs it with its text name. Generic enum
 * code gets the names by calling EnumNames with a value of the type, which selects this overload.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The kinds of course objects (the keys of their templates) and the
// generator's placeholder kinds from 101 on.
enum class ObstacleType : int {
    // Zero, so a value-initialised kind means no obstacle.
    None = 0,
    Chest = 1,
    WalrusFrida = 2,
    WalrusCarl = 3,
    WalrusCrazy = 4,
    Seal = 5,
    SealMoron = 6,
    IceHill = 7,
    IceHole = 8,
    Coin = 9,
    FirTree = 10,
    Stone = 11,
    MooseLegs = 12,
    MooseAss = 13,
    MooseBack = 14,
    Gem = 15,
    Mushrooms = 16,
    FlagCastellan = 17,
    IceArcher = 18,
    JumpingKillerWhale = 19,
    EatingKillerWhale = 20,
    SwimmingKillerWhale = 21,
    // The gap from 22 to 100 leaves room for real kinds without renumbering the placeholders.
    FakeEmpty1 = 101,
    FakeEmpty2 = 102,
    FakeEmpty3 = 103,
    FakePositive = 104,
};

// The parameter is unnamed because only its type matters: any value of the enum returns the same
// full table.
inline std::span<const engine::EnumEntry<ObstacleType>> EnumNames(ObstacleType) {
    using O = ObstacleType;
    // Static storage is required, since the returned span only points at the array and would
    // dangle if it were an ordinary local. Rows are not indexed by value: FakeEmpty1 is 101 but
    // sits at index 22, so a lookup has to compare values. A new kind needs a row here as well.
    static constexpr engine::EnumEntry<O> names[] = {{O::None, "None"},
                                                     {O::Chest, "Chest"},
                                                     {O::WalrusFrida, "WalrusFrida"},
                                                     {O::WalrusCarl, "WalrusCarl"},
                                                     {O::WalrusCrazy, "WalrusCrazy"},
                                                     {O::Seal, "Seal"},
                                                     {O::SealMoron, "SealMoron"},
                                                     {O::IceHill, "IceHill"},
                                                     {O::IceHole, "IceHole"},
                                                     {O::Coin, "Coin"},
                                                     {O::FirTree, "FirTree"},
                                                     {O::Stone, "Stone"},
                                                     {O::MooseLegs, "MooseLegs"},
                                                     {O::MooseAss, "MooseAss"},
                                                     {O::MooseBack, "MooseBack"},
                                                     {O::Gem, "Gem"},
                                                     {O::Mushrooms, "Mushrooms"},
                                                     {O::FlagCastellan, "FlagCastellan"},
                                                     {O::IceArcher, "IceArcher"},
                                                     {O::JumpingKillerWhale, "JumpingKillerWhale"},
                                                     {O::EatingKillerWhale, "EatingKillerWhale"},
                                                     {O::SwimmingKillerWhale, "SwimmingKillerWhale"},
                                                     {O::FakeEmpty1, "FakeEmpty1"},
                                                     {O::FakeEmpty2, "FakeEmpty2"},
                                                     {O::FakeEmpty3, "FakeEmpty3"},
                                                     {O::FakePositive, "FakePositive"}};
    // The span takes its length, now 26, from the array type, so added rows need no separate
    // count.
    return names;
}
