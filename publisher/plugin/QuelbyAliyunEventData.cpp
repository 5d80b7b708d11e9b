/*
 * Turns the cloud-log record into JSON text; the order of the assignments fixes the order of the
 * members.
 */
#include "publisher/plugin/QuelbyAliyunEventData.h"

#include <nlohmann/json.hpp>

namespace {
// An unset text becomes null, while an empty one stays an empty string.
nlohmann::ordered_json Text(const std::optional<std::string>& t) { return t ? nlohmann::ordered_json(*t) : nullptr; }
}  // namespace

std::string QuelbyAliyunEventData::ToJson() const {
    nlohmann::ordered_json j;
    j["app_id"] = app_id;
    j["distributor_id"] = distributor_id;
    j["platform_id"] = platform_id;
    j["channel_id"] = channel_id;
    j["event_id"] = event_id;
    j["event_date"] = Text(event_date);
    j["event_time"] = Text(event_time);
    j["open_id"] = Text(open_id);
    j["server_id"] = Text(server_id);
    j["role_id"] = Text(role_id);
    j["role_name"] = Text(role_name);
    j["role_level"] = role_level;
    j["log_data"] = Text(log_data);
    j["is_test"] = is_test;
    // Invalid UTF-8 is replaced by U+FFFD; the default strict handler would throw instead.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
