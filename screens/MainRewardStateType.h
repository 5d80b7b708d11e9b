#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// Where the missions' bonus stands: missions left, ready to take, or taken.
enum class MainRewardStateType : int { None = 0, InProgress = 1, ReadyToClaim = 2, Claimed = 3 };

inline std::span<const engine::EnumEntry<MainRewardStateType>> EnumNames(MainRewardStateType) {
    using E = MainRewardStateType;
    static constexpr engine::EnumEntry<E> names[] = {
        {E::None, "None"}, {E::InProgress, "InProgress"}, {E::ReadyToClaim, "ReadyToClaim"}, {E::Claimed, "Claimed"}};
    return names;
}
