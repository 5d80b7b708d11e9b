/*
 * Lists the bear's animations as fixed numbers and pairs each with its text name. The cache uses
 * these values as map keys and chooses the follow-up animation from them, while EnumNames exposes
 * the name table as a span. A new animation needs an entry in both the enum and the table, and a
 * place in the cache's completion rules if something should follow it.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The bear's animations; each names one skeleton animation through the
// cache's table.
enum class BeatingCharacterAnimationType : int {
    // Also stands for "no special idle played yet" in the cache.
    None = 0,
    Idle = 1,
    // The five special idles, up to IdleRobot, have sounds and take turns after a run of plain
    // Idle passes.
    IdleAss = 2,
    IdleBat = 3,
    IdleIronmane = 4,
    IdleIcecream = 5,
    IdleRobot = 6,
    // StrikeStart leads to a looped StrikeIdle, which holds until something else is set.
    // StrikeLower, StrikeMedium and StrikeUpper all continue to StrikeEnd and from there to Idle.
    StrikeStart = 11,
    StrikeLower = 12,
    StrikeMedium = 13,
    StrikeUpper = 14,
    StrikeMiss = 15,
    StrikeIdle = 16,
    // Set when the level finishes while the bear is still in StrikeIdle.
    StrikeFailed = 17,
    StrikeEnd = 18,
    // Completing BitShot or BitFirstShot is reported as a shot, and completing BitBackIdle as the
    // whack idle.
    BitShot = 31,
    BitBackIdle = 32,
    BitAim = 33,
    BitFirstShot = 34,
    CrapReaction = 41,
    Joy = 51,
    UpgradeJoy = 61,
    // The dances through DanceVelvorn start with the penguin's dance of the same name and end in
    // Idle.
    DanceHype = 62,
    DanceBestMates = 63,
    DanceMoxtrel = 64,
    DanceOrangeJuice = 65,
    DanceFresh = 66,
    DanceVelvorn = 67,
    // Not one of the special idles despite its name: it is started by the penguin's IdlePoop and
    // has no automatic return to Idle.
    IdlePoop = 68,
};

// The argument's value is ignored; its type selects this overload.
inline std::span<const engine::EnumEntry<BeatingCharacterAnimationType>> EnumNames(BeatingCharacterAnimationType) {
    using T = BeatingCharacterAnimationType;
    // Static storage keeps the returned span valid after the call.
    static constexpr engine::EnumEntry<T> names[] = {{T::None, "None"},
                                                     {T::Idle, "Idle"},
                                                     {T::IdleAss, "IdleAss"},
                                                     {T::IdleBat, "IdleBat"},
                                                     {T::IdleIronmane, "IdleIronmane"},
                                                     {T::IdleIcecream, "IdleIcecream"},
                                                     {T::IdleRobot, "IdleRobot"},
                                                     {T::StrikeStart, "StrikeStart"},
                                                     {T::StrikeLower, "StrikeLower"},
                                                     {T::StrikeMedium, "StrikeMedium"},
                                                     {T::StrikeUpper, "StrikeUpper"},
                                                     {T::StrikeMiss, "StrikeMiss"},
                                                     {T::StrikeIdle, "StrikeIdle"},
                                                     {T::StrikeFailed, "StrikeFailed"},
                                                     {T::StrikeEnd, "StrikeEnd"},
                                                     {T::BitShot, "BitShot"},
                                                     {T::BitBackIdle, "BitBackIdle"},
                                                     {T::BitAim, "BitAim"},
                                                     {T::BitFirstShot, "BitFirstShot"},
                                                     {T::CrapReaction, "CrapReaction"},
                                                     {T::Joy, "Joy"},
                                                     {T::UpgradeJoy, "UpgradeJoy"},
                                                     {T::DanceHype, "DanceHype"},
                                                     {T::DanceBestMates, "DanceBestMates"},
                                                     {T::DanceMoxtrel, "DanceMoxtrel"},
                                                     {T::DanceOrangeJuice, "DanceOrangeJuice"},
                                                     {T::DanceFresh, "DanceFresh"},
                                                     {T::DanceVelvorn, "DanceVelvorn"},
                                                     {T::IdlePoop, "IdlePoop"}};
    return names;
}
