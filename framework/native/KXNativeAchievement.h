/*
 * Describes one achievement as plain data, together with its state and type enums. Each enum has
 * an EnumNames overload that supplies the texts for its values, and ToString prints both enums by
 * name.
 */
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/EnumNames.h"
#include "platform/time/DateTime.h"

enum class KXAchievementState : int { Unlocked = 0, Revealed = 1, Hidden = 2 };
// The argument's value is ignored; its type alone selects the overload. A new enumerator needs its
// own entry in the table.
inline std::span<const engine::EnumEntry<KXAchievementState>> EnumNames(KXAchievementState) {
    // Static storage matters here: the span only points at the table, which must outlive the call.
    static constexpr engine::EnumEntry<KXAchievementState> names[] = {{KXAchievementState::Unlocked, "Unlocked"},
                                                                      {KXAchievementState::Revealed, "Revealed"},
                                                                      {KXAchievementState::Hidden, "Hidden"}};
    return names;
}

// The spelling Standart is repeated in the name table, so it also appears in printed text.
enum class KXAchievementType : int { Standart = 0, Incremental = 1 };
inline std::span<const engine::EnumEntry<KXAchievementType>> EnumNames(KXAchievementType) {
    static constexpr engine::EnumEntry<KXAchievementType> names[] = {{KXAchievementType::Standart, "Standart"},
                                                                     {KXAchievementType::Incremental, "Incremental"}};
    return names;
}

// An achievement of the platform games service.
class KXNativeAchievement {
public:
    static constexpr engine::DateTime UnixEpoch = engine::DateTime::UnixEpoch;

    std::string id;
    std::string name;
    std::string description;
    std::int64_t xpValue = 0;
    KXAchievementState state = KXAchievementState::Unlocked;
    KXAchievementType type = KXAchievementType::Standart;
    std::int64_t lastUpdatedTimestamp = 0;  // milliseconds since 1970-01-01 00:00 UTC
    std::int32_t currentSteps = 0;
    std::int32_t totalSteps = 0;
    std::string revealedImageUri;
    std::string unlockedImageUri;

    engine::DateTime LastReportedDate() const;
    std::string ToString() const;
};
