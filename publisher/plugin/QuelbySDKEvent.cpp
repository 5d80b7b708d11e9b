/*
 * Turns named game events into cloud-log records. InitData fills the fixed part of the record from
 * the configuration and the login, and settles the first-run time in the preferences. QYSendEvent
 * then reuses that one record, changing only its date, time and log data before QuelbySDKUtil
 * sends it.
 */
#include "publisher/plugin/QuelbySDKEvent.h"

#include <nlohmann/json.hpp>

#include "platform/device/DeviceDateFormats.h"
#include "platform/format/Format.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/DateTime.h"
#include "publisher/plugin/QuelbyBigQueryTracker.h"
#include "publisher/plugin/QuelbySDKInit.h"
#include "publisher/plugin/QuelbySDKUtil.h"

namespace {

// An absent text gives no number, which lets InitData test all four ids in one way.
std::optional<int> Int(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return engine::Parse::Int32(*text);
}

// Makes the date separators uniform: "5/3/2024" becomes "5-3-2024".
std::string Dashed(std::string text) {
    for (char& c : text) {
        if (c == '/') c = '-';
    }
    return text;
}

}  // namespace

QuelbySDKEvent::QuelbySDKEvent() = default;
// Defined here, where the tracker type is complete, because the unique_ptr member must be able to
// delete it.
QuelbySDKEvent::~QuelbySDKEvent() = default;

void QuelbySDKEvent::Init() { QuelbyBigQuery = std::make_unique<QuelbyBigQueryTracker>(); }

void QuelbySDKEvent::InitData() {
    // InitOnces is cleared only on the last line, so a call that returns early leaves the set-up
    // open.
    if (!InitOnces) return;
    const QuelbyConfigData& config = QuelbyMoveBehaviourSingleton<QuelbySDKUtil>::Instance()->QuelbyConfigData;
    const auto appId = Int(config.app_id);
    const auto distributorId = Int(config.distributor_id);
    const auto platformId = Int(config.platform_id);
    const auto channelId = Int(config.channel_id);
    // Not readable yet: the next login tries again.
    if (!appId || !distributorId || !platformId || !channelId) return;
    QuelbyEventData = {};
    QuelbyEventData.app_id = *appId;
    QuelbyEventData.distributor_id = *distributorId;
    QuelbyEventData.platform_id = *platformId;
    QuelbyEventData.channel_id = *channelId;
    // Set to empty texts so that they are written as "" and not as null.
    QuelbyEventData.event_date = QuelbyEventData.event_time = QuelbyEventData.server_id = "";
    QuelbyEventData.role_id = QuelbyEventData.role_name = QuelbyEventData.log_data = "";
    QuelbyEventData.open_id = QuelbyMoveBehaviourSingleton<QuelbySDKInit>::Instance()->Open_id;

    FirstRun = engine::PlayerPrefs::GetInt(kFirstRunKey, 0);
    // The stored flag is 0 only before the first completed set-up on this device. The time is
    // saved with it, and later runs leave both alone.
    if (FirstRun == 0) {
        FirstRun = 1;
        engine::PlayerPrefs::SetInt(kFirstRunKey, 1);
        engine::PlayerPrefs::SetString(kFirstRunTimeKey, std::to_string(TimeStamp()));
        engine::PlayerPrefs::Save();
    }
    // Read back from the preferences, so first and later runs take the value from the same place.
    QYFirstRun = engine::PlayerPrefs::GetString(kFirstRunTimeKey);
    ReadyToSend = true;
    InitOnces = false;
}

void QuelbySDKEvent::QYSendEvent(const std::string& eventName, const Parameters& parameters) {
    if (!ReadyToSend) return;
    // The date follows the local clock, while the time below is taken in UTC.
    QuelbyEventData.event_date =
        Dashed(engine::DateTime::Now().ToString(engine::DeviceDateFormats::shortDatePattern()));
    QuelbyEventData.event_time =
        Dashed(engine::DateTime::UtcNow().ToString(engine::DeviceDateFormats::generalDateTimePattern()));
    nlohmann::ordered_json log;
    log["evnet_id"] = eventName;
    log["regtime"] = QYFirstRun ? nlohmann::ordered_json(*QYFirstRun) : nullptr;
    log["app_version"] = AppVersion ? nlohmann::ordered_json(*AppVersion) : nullptr;
    // Parameters come after the fixed keys, and when a key is repeated the last value wins.
    for (const auto& [key, value] : parameters) log[key] = value;
    // The log is stored as a text, so ToJson escapes it and the record carries JSON inside a JSON
    // string.
    QuelbyEventData.log_data = log.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    QuelbyMoveBehaviourSingleton<QuelbySDKUtil>::Instance()->QYSendAliyun(eventName, QuelbyEventData.ToJson());
}

std::uint32_t QuelbySDKEvent::TimeStamp() {
    // Whole seconds since 1970; the unsigned 32-bit range lasts until 2106.
    return static_cast<std::uint32_t>(engine::DateTime::UtcNow().ToUnixTimeSeconds());
}
