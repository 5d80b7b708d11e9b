/*
 * Builds tracker events and passes them on as custom events. CreateBuilder checks the ids and
 * fills them in, the caller adds fields, and Add has the tracker stamp the builder and send its
 * JSON through QuelbySDKUtil. Disabling the tracker stops the sending, not the building.
 */
#include "publisher/plugin/QuelbyBigQueryTracker.h"

#include <stdexcept>

#include "platform/time/DateTime.h"
#include "publisher/plugin/QuelbySDKUtil.h"

namespace {

// Throws unless some character is not whitespace, so both an empty text and "  " are refused.
void Require(const std::string& text, const char* message) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return;
    }
    throw std::invalid_argument(message);
}

}  // namespace

bool QuelbyBigQueryEventBuilder::Add(int eventID) {
    // Stamping comes last, so it replaces any time, offset or session id the caller set.
    Tracker->ConfigureBuilder(*this);
    Tracker->AddEvent(eventID, Data.ToString());
    return true;
}

void QuelbyBigQueryTracker::SetActiveGroups(const std::vector<std::string>& groups) {
    ActiveGroupIds.clear();
    for (const auto& g : groups) ActiveGroupIds.insert(g);
}

std::unique_ptr<IQuelbyBigQueryEventBuilder> QuelbyBigQueryTracker::CreateBuilder(const std::string& groupId,
                                                                                  const std::string& eventId,
                                                                                  bool /*forceActive*/) {
    Require(groupId, "Event group ID can't be null or empty!");
    Require(eventId, "Event ID can't be null or empty!");
    EventID = groupId + "-" + eventId;
    auto builder = std::make_unique<QuelbyBigQueryEventBuilder>(this);
    builder->SetGroupId(groupId).SetEventId(eventId);
    return builder;
}

void QuelbyBigQueryTracker::ConfigureBuilder(IQuelbyBigQueryEventBuilder& builder) {
    const engine::DateTime now = engine::DateTime::UtcNow();
    // Both values use the same instant, so the offset is the one in force at that time. At UTC+2
    // it is 7200000.
    builder.SetTime(now.ToUnixTimeMilliseconds())
        .SetTimeZoneOffset(static_cast<int>(engine::TimeZoneInfo::GetLocalUtcOffset(now).TotalMilliseconds()))
        .SetSessionId(SessionId());
}

void QuelbyBigQueryTracker::AddEvent(int eventID, const std::string& data) {
    // Checked before the data, so a disabled tracker does not throw on empty data.
    if (IsDisabled()) return;
    Require(data, "Event data can't be null or empty!");
    QuelbyMoveBehaviourSingleton<QuelbySDKUtil>::Instance()->AdCustomizeEvent(eventID, data);
}

bool QuelbyBigQueryTracker::IsGroupActive(const std::string& groupId) const {
    // Disabled wins over EnableAllGroups.
    if (IsDisabled()) return false;
    if (EnableAllGroups()) return true;
    return ActiveGroupIds.contains(groupId);
}
