#pragma once
#include <string>

// A score as the leaderboard server stores it.
struct ScoreRequestInfo {
    float Score = 0.0f;
    std::string CountryCode;

    template <class V>
    void Fields(V& v) {
        v("Score", Score);
        v("CountryCode", CountryCode);
    }
};

// One player of a leaderboard: a server record, or a fake player of the
// league ladder.
struct LeaderboardInfo {
    std::string userId;
    std::string nickname;
    ScoreRequestInfo value;
    std::string countryCode;
    int playerPlace = 0;

    template <class V>
    void Fields(V& v) {
        v("userId", userId);
        v("nickname", nickname);
        v("value", value);
        v("countryCode", countryCode);
        v("playerPlace", playerPlace);
    }
};
