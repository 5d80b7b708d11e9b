/*
 * Numbers the kinds of reminder and pairs each with its name as text, so a value can be shown or
 * looked up by name.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// How the game asks for a reminder to be rescheduled.
enum class LocalNotificationType : int {
    None = 0,
    Daily = 1,
    DailyGift = 2,
    FreeChest = 3,
    MaxOfflineEarned = 4,
    SubscriptionReward = 5,
    DailyMission = 6,
};

// The argument only selects the overload by its type; its value is ignored. The table is static,
// so the returned span stays valid after the call. A new enumerator needs its own entry here.
inline std::span<const engine::EnumEntry<LocalNotificationType>> EnumNames(LocalNotificationType) {
    using E = LocalNotificationType;
    static constexpr engine::EnumEntry<E> names[] = {{E::None, "None"},
                                                     {E::Daily, "Daily"},
                                                     {E::DailyGift, "DailyGift"},
                                                     {E::FreeChest, "FreeChest"},
                                                     {E::MaxOfflineEarned, "MaxOfflineEarned"},
                                                     {E::SubscriptionReward, "SubscriptionReward"},
                                                     {E::DailyMission, "DailyMission"}};
    return names;
}
