#pragma once
#include <cstdint>
#include <string>

#include "platform/time/DateTime.h"

// A leaderboard score of the platform games service.
struct KXNativeScore {
    static constexpr engine::DateTime UnixEpoch = engine::DateTime::UnixEpoch;

    std::int64_t score = 0;
    std::int64_t timestampMillis = 0;  // milliseconds since 1970-01-01 00:00 UTC
    std::string displayScore;
    std::string playerId;
    std::int64_t rank = 0;

    engine::DateTime Date() const;
    std::string ToString() const;
};
