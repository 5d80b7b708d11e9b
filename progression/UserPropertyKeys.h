/*
 * Gathers text constants in one struct without state or logic, so that code can use a symbol
 * instead of repeating the string.
 */
#pragma once

// Analytics user-property names (none is sent: the hook does nothing).
struct UserPropertyKeys {
    static constexpr const char* VIDEO_WATCH_COUNT = "video_watch_count";
    // The text says "watch" where the constant says impressions, so a search for one does not find
    // the other.
    static constexpr const char* INTERSTITIAL_IMPRESSIONS_COUNT = "interstitial_watch_count";
    static constexpr const char* TOTAL_SPEND_BUCKS = "total_spend_bucks";
    static constexpr const char* TOTAL_SPEND_GEMS = "total_spend_gems";
    static constexpr const char* TOTAL_SPEND_COINS = "total_spend_coins";
    static constexpr const char* TOTAL_MINUTES_IN_GAME = "total_minutes_in_game";
    static constexpr const char* SESSIONS_COUNT = "sessions_count";
    static constexpr const char* MATCHES_COUNT = "matches_count";
    static constexpr const char* CHEATERS = "cheaters";
    static constexpr const char* TOTAL_PURCHASES_COUNT = "total_purchases_count";
    static constexpr const char* DIAMOND_MEMBERSHIP_TYPE = "diamond_membership_type";
};
