/*
 * Describes a slot of the prize wheel before it is created: the bone it rides on and the kind of
 * reward it is dealt. The type steers RouletteScreen's choice of reward, and the name table lets
 * generic code translate between its values and text.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

enum class RouletteSlotType : int { Common = 0, Nearby = 1, Winner = 2, FakeItem = 3 };

// The argument only selects the overload for this enum; its value is not used.
inline std::span<const engine::EnumEntry<RouletteSlotType>> EnumNames(RouletteSlotType) {
    // Static, because the returned span does not own the entries and would otherwise point to a
    // dead array.
    static constexpr engine::EnumEntry<RouletteSlotType> names[] = {{RouletteSlotType::Common, "Common"},
                                                                    {RouletteSlotType::Nearby, "Nearby"},
                                                                    {RouletteSlotType::Winner, "Winner"},
                                                                    {RouletteSlotType::FakeItem, "FakeItem"}};
    return names;
}

// Where one slot of the wheel rides, and what kind of slot it is.
struct RouletteSlotInfo {
    // May be null; the slot then appears at the screen's position without a parent.
    engine::Ref<engine::Transform> parentBoneTransform;
    RouletteSlotType type = RouletteSlotType::Common;

    template <class V>
    void Fields(V& v) {
        v("parentBoneTransform", parentBoneTransform);
        v("type", type);
    }

    void ChangeType(RouletteSlotType newType) { type = newType; }
};
