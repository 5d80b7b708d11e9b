/*
 * Numbers the subscription lengths and pairs each with its text name; the table is static, so the
 * returned span stays valid.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class SubscriptionItemType : int { None = 0, Week = 1, Month = 2, Year = 3 };

inline std::span<const engine::EnumEntry<SubscriptionItemType>> EnumNames(SubscriptionItemType) {
    using S = SubscriptionItemType;
    static constexpr engine::EnumEntry<S> names[] = {
        {S::None, "None"}, {S::Week, "Week"}, {S::Month, "Month"}, {S::Year, "Year"}};
    return names;
}
