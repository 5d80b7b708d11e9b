#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// Whether an effect's position is taken in its parent's space or the world's.
enum class TransformMode : int { Local = 0, World = 1 };

inline std::span<const engine::EnumEntry<TransformMode>> EnumNames(TransformMode) {
    static constexpr engine::EnumEntry<TransformMode> names[] = {{TransformMode::Local, "Local"},
                                                                 {TransformMode::World, "World"}};
    return names;
}
