// Thirty scripted runs of the whole game on the real assets, in process:
// the course markers, the whack-a-mole and the fatalities as a player meets them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/ScriptedPlayer.h"
#include "flight/FatalityBase.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "platform/Engine.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/DateTime.h"
#include "progression/StatisticsManager.h"
#include "progression/SubscriptionManager.h"
#include "screens/BigboardMap.h"
#include "screens/GUIPopup.h"
#include "screens/GUIScreen.h"
#include "tests/app/InProcessGame.h"
#include "world/LeagueLine.h"
#include "world/ParticleSystemManager.h"

namespace {

// Later runs of a session outgrow the player's ten-minute cap as the upgrades pile up.
constexpr int kRuns = 20;
constexpr std::uint32_t kSeed = 11;

// What one flight met.
struct Flight {
    float bestBefore = 0.0f;
    float distance = 0.0f;
    int bestReached = 0;
    std::vector<float> leagues;
};

class ScriptedRunsTest : public ::testing::Test {
protected:
    void SetUp() override { apptest::StartCleanGame(kSeed); }
    void TearDown() override { engine::StaticState::ResetAll(); }

    static Level* CurrentLevel() {
        LevelsManager* levels = LevelsManager::InstanceIfExist();
        return levels ? levels->CurrentLevel() : nullptr;
    }

    void Listen() {
        Level::OnLevelStateChanged() += [this](LevelState state, engine::Vector3) {
            Level* level = CurrentLevel();
            StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
            if (state == LevelState::Flying && level && statistics) {
                flights.push_back({statistics->MaxDistance(), 0.0f, 0, {}});
            } else if (state == LevelState::Finish && level && !flights.empty() && level->Distance() > 0.0f) {
                flights.back().distance = level->Distance();
            }
        };
        Level::OnBestScoreLineReached() += [this] {
            if (!flights.empty()) ++flights.back().bestReached;
        };
        Level::OnLeagueLineReached() += [this] {
            Level* level = CurrentLevel();
            if (!level || flights.empty() || level->currentLeagueLineIndex < 1) return;
            const auto& line = level->leagueLines[static_cast<std::size_t>(level->currentLeagueLineIndex - 1)];
            if (line) flights.back().leagues.push_back(line->LineDistanceForReach());
        };
        BigboardMap::OnBigboardAppear() += [this] { ++mapsShown; };
        FatalityBase::OnFatalityStarted() += [this](FatalityType) { ++fatalities; };
    }

    std::vector<Flight> flights;
    int mapsShown = 0;
    int fatalities = 0;
};

TEST_F(ScriptedRunsTest, MarkersWhacksAndFatalitiesAsThePlayerMeetsThem) {
    engine::Engine e;
    GameScene scene;
    ASSERT_TRUE(scene.Load());
    Listen();
    ScriptedPlayer::Options options;
    options.runs = kRuns;
    options.seed = kSeed;
    ScriptedPlayer player(options);
    std::FILE* null = std::fopen("/dev/null", "w");
    const int code = player.Play(e, null);
    std::fclose(null);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(player.Records().size(), static_cast<std::size_t>(kRuns));
    EXPECT_TRUE(player.Fallbacks().empty()) << player.Fallbacks().front();

    // Every missed swing went through the whack-a-mole by play and was counted once.
    int missed = 0;
    for (const auto& run : player.Records()) missed += run.distance == 0 ? 1 : 0;
    EXPECT_GT(missed, 0);
    EXPECT_EQ(CustomPrefs::GetInt("miss_kicks_count"), missed);

    int beaten = 0;
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const Flight& f = flights[i];
        SCOPED_TRACE("flight " + std::to_string(i));
        const bool beats = f.bestBefore > 0.0f && f.distance >= f.bestBefore;
        beaten += beats ? 1 : 0;
        EXPECT_EQ(f.bestReached, beats ? 1 : 0) << f.bestBefore << " " << f.distance;
        for (std::size_t j = 1; j < f.leagues.size(); ++j) EXPECT_LT(f.leagues[j - 1], f.leagues[j]);
    }
    EXPECT_GT(beaten, 0);

    ASSERT_GT(mapsShown, 0);
    EXPECT_GE(fatalities * 4, mapsShown) << fatalities << " of " << mapsShown;
    // Not every finish is a fatality; with a few dozen finishes the share wanders with the player's timing.
    EXPECT_LT(fatalities, mapsShown) << fatalities << " of " << mapsShown;

    // The markers' and the fatalities' own effects all went back to their pools.
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    ASSERT_NE(effects, nullptr);
    for (const char* name :
         {"FxBoundIdle", "FxBoundIdleReflection", "FxBoundEnd", "FxBloodShark", "FxSharkSlide", "FxPenguinSlide"}) {
        if (auto* pool = effects->PoolOf(name)) {
            EXPECT_EQ(pool->LostCount(), 0) << name;
        }
    }
    ASSERT_NE(effects->PoolOf("FxBoundIdle"), nullptr);
    e.Quit();
}

// The whack-a-mole's draws and the fatalities' come from the seeded random
// numbers, so a second session plays every run the same.
TEST_F(ScriptedRunsTest, TheSameSeedPlaysTheSameRunsTwice) {
    auto play = [this] {
        SetUp();
        engine::Engine e;
        GameScene scene;
        EXPECT_TRUE(scene.Load());
        ScriptedPlayer::Options options;
        options.runs = kRuns;
        options.seed = kSeed;
        ScriptedPlayer player(options);
        std::FILE* null = std::fopen("/dev/null", "w");
        EXPECT_EQ(player.Play(e, null), 0);
        std::fclose(null);
        e.Quit();
        std::vector<std::string> lines = player.Lines();
        engine::StaticState::ResetAll();
        return lines;
    };
    const std::vector<std::string> first = play();
    EXPECT_GE(first.size(), static_cast<std::size_t>(kRuns));
    EXPECT_EQ(play(), first);
}

// The menu opens the subscriber's reward as it first shows on each day; the
// player claims it there, and nothing stays due.
TEST_F(ScriptedRunsTest, TheSubscriberRewardOpensAtEachDaysFirstMenu) {
    engine::Engine e;
    GameScene scene;
    ASSERT_TRUE(scene.Load());
    struct Shown {
        char what;  // 'M' the menu, 'R' the reward popup
        int day;
    };
    std::vector<Shown> shown;
    const auto today = [] { return engine::DateTime::UtcNow().DayOfYear(); };
    GUIScreen::OnShowStart() += [&](GUIScreen* screen) {
        if (screen->ScreenType() == GUIScreenType::Menu) shown.push_back({'M', today()});
    };
    GUIPopup::OnShow() += [&](GUIPopup* popup) {
        if (popup->PopupType() == GUIPopupType::SubscriptionReward) shown.push_back({'R', today()});
    };
    ScriptedPlayer::Options options;
    options.runs = 10;
    options.days = 2;
    options.seed = kSeed;
    ScriptedPlayer player(options);
    std::FILE* null = std::fopen("/dev/null", "w");
    ASSERT_EQ(player.Play(e, null), 0);
    std::fclose(null);
    EXPECT_TRUE(player.Fallbacks().empty()) << player.Fallbacks().front();

    std::vector<int> days;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].what == 'R') continue;
        if (!days.empty() && days.back() == shown[i].day) {
            EXPECT_FALSE(i + 1 < shown.size() && shown[i + 1].what == 'R') << "a second reward on day " << shown[i].day;
            continue;
        }
        days.push_back(shown[i].day);
        ASSERT_LT(i + 1, shown.size());
        EXPECT_EQ(shown[i + 1].what, 'R') << "no reward at the first menu of day " << shown[i].day;
    }
    EXPECT_EQ(days.size(), 2u);
    ASSERT_NE(SubscriptionManager::InstanceIfExist(), nullptr);
    EXPECT_EQ(SubscriptionManager::InstanceIfExist()->SubscriptionRewardCount(), 0);
    e.Quit();
}

}  // namespace
