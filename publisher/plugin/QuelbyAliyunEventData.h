#pragma once
#include <optional>
#include <string>

// The publisher's cloud-log record, written with its members in this order.
struct QuelbyAliyunEventData {
    int app_id = 0;
    int distributor_id = 0;
    int platform_id = 0;
    int channel_id = 0;
    int event_id = 0;
    std::optional<std::string> event_date;
    std::optional<std::string> event_time;
    std::optional<std::string> open_id;
    std::optional<std::string> server_id;
    std::optional<std::string> role_id;
    std::optional<std::string> role_name;
    int role_level = 0;
    std::optional<std::string> log_data;
    int is_test = 0;

    // Two-space indented JSON, nulls written.
    std::string ToJson() const;
};
