/*
 * Names the phases a level can be in and pairs each with its text. EnumNames ignores the value of
 * its argument, whose type alone selects the overload.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class LevelState : int {
    None = 0,
    MainMenu = 1,
    WaitingJump = 2,
    WaitingKick = 3,
    Flying = 4,
    Finish = 5,
    WhackAMole = 6
};

inline std::span<const engine::EnumEntry<LevelState>> EnumNames(LevelState) {
    /* Static storage is required because the returned span only refers to the array. A new state
       needs its own row here. */
    static constexpr engine::EnumEntry<LevelState> names[] = {{LevelState::None, "None"},
                                                              {LevelState::MainMenu, "MainMenu"},
                                                              {LevelState::WaitingJump, "WaitingJump"},
                                                              {LevelState::WaitingKick, "WaitingKick"},
                                                              {LevelState::Flying, "Flying"},
                                                              {LevelState::Finish, "Finish"},
                                                              {LevelState::WhackAMole, "WhackAMole"}};
    return names;
}
