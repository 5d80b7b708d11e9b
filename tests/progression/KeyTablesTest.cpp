/*
 * Pins the literal text of keys for prefs, leagues, localization, analytics and ad zones, along
 * with two analytics thresholds. It needs no engine fixture, since it compares constants and
 * nothing else.
 */
#include <gtest/gtest.h>

#include <string>

#include "progression/AnalyticsKeys.h"
#include "progression/AppLovinZoneKeys.h"
#include "progression/GamePrefs.h"
#include "progression/LeagueKeys.h"
#include "progression/LocalizationKeys.h"
#include "progression/UserPropertyKeys.h"

namespace {

// Stored keys are existing players' data and analytics names are read by the
// back end: these are spelled as they have always been, slips included.
TEST(KeyTablesTest, KeysKeepTheirHistoricSpelling) {
    // A constant's name is no guide to its text: NormaKickCount holds "normal_kicks_count", while
    // DEFAULT_LEAGUE holds "default_legue". Renaming a constant is therefore harmless to stored
    // data, but changing its text is not.
    const struct {
        const char* constant;
        const char* text;
    } cases[] = {
        {GamePrefs::IS_SUBSCRIBE_ON_COOLDOWN, "is_iubscribe_on_cooldown"},
        {GamePrefs::COINS_COUNT, "coins_count"},
        {GamePrefs::GEMS_COUNT, "gems_count"},
        {GamePrefs::MATCHES_COUNT, "matches_count"},
        {GamePrefs::NormaKickCount, "normal_kicks_count"},
        {GamePrefs::LAST_COINS_RPICE_FOR_NOTIFICATION, "last_coins_price_for_notification"},
        {LeagueKeys::DEFAULT_LEAGUE, "default_legue"},
        {LeagueKeys::RUBIN_LEAGYE_KEYS, "rubin_key"},
        {LocalizationKeys::ROULETTE_LABEL_PREFIX, "ui.roullete.label.prefix"},
        {LocalizationKeys::MISSION_NAME_COMDO_GOD, "ui.missions.label.name.combo.god"},
        {LocalizationKeys::MISSION_NAME_SHOPING_TIME, "ui.missions.label.name.shoping.time"},
        {LocalizationKeys::MISSION_NAME_GOLD_STANDART, "ui.missions.label.name.gold.standart"},
        {AnalyticsKeys::INSTAGRAM_TRY, "intagram_try"},
        {AnalyticsKeys::INSTAGRAM_COMPLETED, "intagram_completed"},
        {AnalyticsKeys::Params::INTERNET_AVALIABLITY, "internet"},
        {AnalyticsKeys::Params::ECPM, "eCPM"},
        {AnalyticsKeys::UA::MOPUB_SHOW, "af_mopub_show"},
        {UserPropertyKeys::INTERSTITIAL_IMPRESSIONS_COUNT, "interstitial_watch_count"},
        {AppLovinZoneKeys::VIDEO_BOOSTER, ""},
    };
    // The string form of the check compares characters; a plain equality check on two char
    // pointers would compare addresses.
    for (const auto& c : cases) EXPECT_STREQ(c.constant, c.text);
    // One text, read and written by different subsystems.
    EXPECT_STREQ(AnalyticsKeys::MATCHES_COUNT, GamePrefs::MATCHES_COUNT);
    // Total spending is shared in the same way, so a change to either text has to be made in both
    // tables.
    EXPECT_STREQ(UserPropertyKeys::TOTAL_SPEND_COINS, GamePrefs::TOTAL_SPEND_COINS);
    EXPECT_EQ(AnalyticsKeys::TOTAL_UPGRADES_LEVEL_EVENT_FREQUENCY, 10);
    // Just the last number of the list is pinned; the earlier ones may change without failing
    // here.
    EXPECT_EQ(AnalyticsKeys::UA::MATCHES_COUNT_EVENT_NUMBERS.back(), 100);
}

}  // namespace
