/*
 * Lists the keys that tell screens apart and pairs each with its spelled name. EnumNames takes a
 * key only to choose the overload by its type and hands back a view of one static table, so a call
 * copies nothing.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The keys of the screen templates.
enum class GUIScreenType : int {
    // The numbers are written out, so a key inserted between two others leaves the rest unchanged.
    None = 0,
    Loading = 1,
    Game = 2,
    Menu = 3,
    ChestMenu = 4,
    DailyGift = 5,
    Roulette = 6,
    Universal = 7,
    Upgrade = 8,
    LeaderBoard = 9,
    ChestResult = 10,
    Loader = 11,
    WhackAMole = 12,
};

inline std::span<const engine::EnumEntry<GUIScreenType>> EnumNames(GUIScreenType) {
    using S = GUIScreenType;
    // The array is static because the returned span only points at it; a local array would be gone
    // after the return. A new key needs its own row here to have a name.
    static constexpr engine::EnumEntry<S> names[] = {{S::None, "None"},
                                                     {S::Loading, "Loading"},
                                                     {S::Game, "Game"},
                                                     {S::Menu, "Menu"},
                                                     {S::ChestMenu, "ChestMenu"},
                                                     {S::DailyGift, "DailyGift"},
                                                     {S::Roulette, "Roulette"},
                                                     {S::Universal, "Universal"},
                                                     {S::Upgrade, "Upgrade"},
                                                     {S::LeaderBoard, "LeaderBoard"},
                                                     {S::ChestResult, "ChestResult"},
                                                     {S::Loader, "Loader"},
                                                     {S::WhackAMole, "WhackAMole"}};
    return names;
}
