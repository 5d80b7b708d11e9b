/*
 * Numbers the haptic patterns and pairs each with its name for text conversion. The values are
 * written out, so adding a pattern between two others leaves the existing numbers alone.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// Haptic patterns.
enum class VibrationType : int {
    None = 0,
    Standard = 1,
    Alert = 2,
    Peek = 10,
    Pop = 11,
    Cancel = 12,
    TryAgain = 13,
    Failed = 14,
    NotificationSuccess = 100,
    NotificationWarning = 101,
    NotificationError = 102,
    ImpactLight = 103,
    ImpactMedium = 104,
    ImpactHeavy = 105,
    Selection = 106,
};

// The parameter only selects this overload by type; its value is ignored. A new enumerator needs a
// row here as well.
inline std::span<const engine::EnumEntry<VibrationType>> EnumNames(VibrationType) {
    using V = VibrationType;
    // Static storage keeps the returned span valid after the function returns.
    static constexpr engine::EnumEntry<V> names[] = {
        {V::None, "None"},
        {V::Standard, "Standard"},
        {V::Alert, "Alert"},
        {V::Peek, "Peek"},
        {V::Pop, "Pop"},
        {V::Cancel, "Cancel"},
        {V::TryAgain, "TryAgain"},
        {V::Failed, "Failed"},
        {V::NotificationSuccess, "NotificationSuccess"},
        {V::NotificationWarning, "NotificationWarning"},
        {V::NotificationError, "NotificationError"},
        {V::ImpactLight, "ImpactLight"},
        {V::ImpactMedium, "ImpactMedium"},
        {V::ImpactHeavy, "ImpactHeavy"},
        {V::Selection, "Selection"},
    };
    return names;
}
