/*
 * Numbers the bats and pairs each number with its name, so that generic enum code can turn a
 * BitType into text and text back into a BitType. The enum and the name table are two separate
 * lists, and nothing here makes the compiler compare them. A new bat therefore needs an enumerator
 * with a fresh number and a row in the table.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The bats.
enum class BitType : int {
    // Each number is written out, so reordering the lines changes no value, while renumbering one
    // would change the meaning of any number already saved. None is zero, which makes it the value
    // of a zero-initialised BitType.
    None = 0,
    Bit = 1,
    ThorHammer = 2,
    BatThorns = 3,
    Pan = 4,
    Flamingo = 5,
    MailBox = 6,
    Shovel = 7,
    Fish = 8,
    Leg = 9,
    WoodenHammer = 10,
    Meat = 11,
    Unicorn = 12,
    Candy = 13,
    ThorHammerEpic = 14,
    IceCream = 15,
    Guitar = 16,
    Cucumber = 17,
    Purrabelle = 18,
    Hook = 19,
    StonebrickSword = 20,
    Gildstatue = 21,
    PuppyButthole = 22,
    EiffelTower = 23,
    SuperArm = 24,
};

// The argument is never read; its type alone picks this overload among the EnumNames functions of
// the other enums.
inline std::span<const engine::EnumEntry<BitType>> EnumNames(BitType) {
    using B = BitType;
    // Static storage matters here: the returned span only points at the rows and would dangle if
    // the array were local to the call.
    static constexpr engine::EnumEntry<B> names[] = {{B::None, "None"},
                                                     {B::Bit, "Bit"},
                                                     {B::ThorHammer, "ThorHammer"},
                                                     {B::BatThorns, "BatThorns"},
                                                     {B::Pan, "Pan"},
                                                     {B::Flamingo, "Flamingo"},
                                                     {B::MailBox, "MailBox"},
                                                     {B::Shovel, "Shovel"},
                                                     {B::Fish, "Fish"},
                                                     {B::Leg, "Leg"},
                                                     {B::WoodenHammer, "WoodenHammer"},
                                                     {B::Meat, "Meat"},
                                                     {B::Unicorn, "Unicorn"},
                                                     {B::Candy, "Candy"},
                                                     {B::ThorHammerEpic, "ThorHammerEpic"},
                                                     {B::IceCream, "IceCream"},
                                                     {B::Guitar, "Guitar"},
                                                     {B::Cucumber, "Cucumber"},
                                                     {B::Purrabelle, "Purrabelle"},
                                                     {B::Hook, "Hook"},
                                                     {B::StonebrickSword, "StonebrickSword"},
                                                     {B::Gildstatue, "Gildstatue"},
                                                     {B::PuppyButthole, "PuppyButthole"},
                                                     {B::EiffelTower, "EiffelTower"},
                                                     {B::SuperArm, "SuperArm"}};
    return names;
}
