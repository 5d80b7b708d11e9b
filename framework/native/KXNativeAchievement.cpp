/*
 * Turns an achievement's stored timestamp into a date and its fields into one line of text.
 */
#include "framework/native/KXNativeAchievement.h"

#include "platform/format/Format.h"

engine::DateTime KXNativeAchievement::LastReportedDate() const {
    // 1500 gives 1.5 seconds past the epoch. A double holds whole milliseconds exactly up to 2^53,
    // far beyond present dates.
    return UnixEpoch.AddMilliseconds(static_cast<double>(lastUpdatedTimestamp));
}

std::string KXNativeAchievement::ToString() const {
    return engine::Format(
        "[KXNativeAchievement] id={0}, name={1}, desc={2}, xpValue={3}, state={4}, type={5}, "
        "lastUpdatedTimestamp={6}, steps={7}/{8}, revealedImageUri={9}, unlockedImageUri={10}",
        id, name, description, xpValue, engine::EnumToString(state), engine::EnumToString(type), lastUpdatedTimestamp,
        currentSteps, totalSteps, revealedImageUri, unlockedImageUri);
}
