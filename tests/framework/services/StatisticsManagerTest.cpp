/*
 * Checks that player statistics are read from and written through to PlayerPrefs under fixed keys.
 * The table-driven tests pair a key with a getter and a setter held as member pointers, so one
 * loop body covers several properties of the same stats object. Getter results are compared with
 * the raw stored value, which pins down defaults, storage format and the moments when a write or
 * an event happens.
 */
#include "framework/services/StatisticsManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineTest.h"

using engine::PlayerPrefs;
using Modules::General::StatisticsManager;

namespace {

class StatisticsManagerTest : public testsupport::EngineTest {
protected:
    StatisticsManager stats;
};

TEST_F(StatisticsManagerTest, SwitchesAreOnByDefaultAndStoredAsOneOrZero) {
    struct Case {
        const char* key;
        bool (StatisticsManager::*get)() const;
        void (StatisticsManager::*set)(bool);
    };
    for (const Case c :
         {Case{"settings_vibration_state", &StatisticsManager::IsVibrationEnabled,
               &StatisticsManager::SetIsVibrationEnabled},
          Case{"settings_music_state", &StatisticsManager::IsMusicEnabled, &StatisticsManager::SetIsMusicEnabled},
          Case{"settings_sound_state", &StatisticsManager::IsSoundEnabled, &StatisticsManager::SetIsSoundEnabled}}) {
        // Runs before the setter, so it sees the default for a key this test has not written.
        EXPECT_TRUE((stats.*c.get)()) << c.key;
        (stats.*c.set)(false);
        // The -1 fallback tells a stored 0 from a missing key.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0) << c.key;
        EXPECT_FALSE((stats.*c.get)()) << c.key;
        PlayerPrefs::SetInt(c.key, 2);  // only exactly 1 reads as on
        EXPECT_FALSE((stats.*c.get)()) << c.key;
    }
}

TEST_F(StatisticsManagerTest, CountersAreWrittenOnlyWhenTheyChange) {
    struct Case {
        const char* key;
        int fresh;
        int (StatisticsManager::*get)() const;
        void (StatisticsManager::*set)(int);
    };
    for (const Case c :
         {Case{"current_level_number", 1, &StatisticsManager::CurrentLevelNumber,
               &StatisticsManager::SetCurrentLevelNumber},
          Case{"current_keys_count", 0, &StatisticsManager::CurrentKeysCount, &StatisticsManager::SetCurrentKeysCount},
          Case{"current_stars_count", 0, &StatisticsManager::CurrentStarsCount,
               &StatisticsManager::SetCurrentStarsCount},
          Case{"soft_currency", 0, &StatisticsManager::SoftCurrency, &StatisticsManager::SetSoftCurrency}}) {
        EXPECT_EQ((stats.*c.get)(), c.fresh) << c.key;
        (stats.*c.set)(c.fresh);
        // Setting the value already in force must not create the key, so level 1 stays unwritten
        // until the level really changes.
        EXPECT_FALSE(PlayerPrefs::HasKey(c.key)) << c.key;
        (stats.*c.set)(7);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 7) << c.key;
        EXPECT_EQ((stats.*c.get)(), 7) << c.key;
    }
}

TEST_F(StatisticsManagerTest, LevelChangeRaisesTheEventOncePerChange) {
    std::vector<int> seen;
    stats.OnCurrentLevelChanged().Add([&](int level) { seen.push_back(level); });
    stats.SetCurrentLevelNumber(1);
    stats.SetCurrentLevelNumber(4);
    stats.SetCurrentLevelNumber(4);
    // Of the three calls, 1 equals the default level and the second 4 repeats the first, so a
    // single 4 is reported.
    EXPECT_EQ(seen, std::vector<int>{4});
}

TEST_F(StatisticsManagerTest, CountryCodeAndChina) {
    EXPECT_EQ(stats.CountryCode(), "");
    EXPECT_FALSE(stats.IsLocatedInChina());
    // The match is exact and case-sensitive: "cn" counts, while "CN" and "ch" do not.
    for (auto [code, china] : {std::pair{"cn", true}, {"CN", false}, {"ch", false}, {"CH", false}, {"by", false}}) {
        stats.SetCountryCode(code);
        EXPECT_EQ(PlayerPrefs::GetString("country_code"), code);
        EXPECT_EQ(stats.IsLocatedInChina(), china) << code;
    }
}

}  // namespace
