/*
 * Lists the league keys: three steps each of bronze, silver and gold, then rubin and a default.
 * LeagueManager::GetLeague matches keys by exact text, and the first bronze key is its fallback
 * for the next league.
 */
#pragma once

// The leagues' keys, which are also their stored reach flags.
struct LeagueKeys {
    static constexpr const char* BRONZE_1_LEAGYE_KEYS = "bronze_1_key";
    static constexpr const char* BRONZE_2_LEAGYE_KEYS = "bronze_2_key";
    static constexpr const char* BRONZE_3_LEAGYE_KEYS = "bronze_3_key";
    static constexpr const char* SILVER_1_LEAGYE_KEYS = "silver_1_key";
    static constexpr const char* SILVER_2_LEAGYE_KEYS = "silver_2_key";
    static constexpr const char* SILVER_3_LEAGYE_KEYS = "silver_3_key";
    static constexpr const char* GOLD_1_LEAGYE_KEYS = "gold_1_key";
    static constexpr const char* GOLD_2_LEAGYE_KEYS = "gold_2_key";
    static constexpr const char* GOLD_3_LEAGYE_KEYS = "gold_3_key";
    static constexpr const char* RUBIN_LEAGYE_KEYS = "rubin_key";
    static constexpr const char* DEFAULT_LEAGUE = "default_legue";
};
