/*
 * Builds a loaded GUI with a leaderboard panel that tests advance frame by frame. SetUp links the
 * assets, creates the managers, fires the load events and only then instantiates the panel and
 * subscribes to its events. A test calls StartBoard and then lets time pass with RunUntilFinished
 * or RunSeconds; both go through Step, which notes gem payments while the event handlers note
 * reaches, settles and finishes. The events are static and outlive a test, so TearDown
 * unsubscribes before the fixture object goes.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "audio/SoundsManager.h"
#include "flight/AudioManager.h"
#include "flight/GameManager.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/resources/Template.h"
#include "progression/BitManager.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUILeaderboardScrollView.h"
#include "screens/GUIManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/LeaderboardScrollView.h"
#include "screens/LoaderScreen.h"
#include "screens/leaderboard/GUILeaderBoardCell.h"
#include "support/EngineTest.h"
#include "tests/screens/GuiFixture.h"

namespace screenstest {

// The game's GUI (with its HUD) and the game's leaderboard panel over a data
// folder that links the real assets, beside a fixture ladder of three
// leagues and five fake players. The panel's and the view's events are
// recorded with the scaled time they came at.
class LeaderboardFixture : public testsupport::EngineTest {
protected:
    struct LeagueRow {
        const char* key;
        const char* name;
        float threshold;
        float gems;
        BitType bat;
    };
    // Thresholds rise from row to row, and MakeLeagues numbers the leagues in this order. Against
    // the fake scores, 150 lies between Dan's 120 and Cid's 200, 250 between Cid's 200 and Bob's
    // 300, and 1000 above everyone.
    static constexpr LeagueRow kLadder[] = {{"bronze_1_key", "ui.league.bronze_1", 150, 5, BitType::ThorHammer},
                                            {"silver_1_key", "ui.league.silver_1", 250, 10, BitType::Pan},
                                            {"rubin_key", "ui.league.rubin", 1000, 50, BitType::None}};
    // Scores 400, 300, 200, 120 and 100.
    static constexpr const char* kPlayers =
        "[@comment] nickname,score,country,note\nAnn,400,no,fake\nBob,300,DE,fake\nCid,200,FR,fake\n"
        "Dan,120,US,fake\nEve,100,ZZ,fake";

    void SetUp() override {
        EngineTest::SetUp();
        reaches.clear();
        settledAt.clear();
        finishedAt.clear();
        payments.clear();
        finished = 0;
        // The links must exist before the first template is instantiated from the data folder.
        LinkAssets();
        engine::Application::SetDataPath(dataDir());
        engine::Screen::SetResolution(1920, 1080);
        // A template that fails to load ends SetUp here with its name in the message; gtest then
        // skips the test body but still runs TearDown.
        for (const char* name : {"Audio/AudioManager", "Audio/SoundsManager", "GUI/GUI", "World/ParticleSystemManager"})
            ASSERT_NE(engine::Instantiate(std::string_view(name)), nullptr) << name;
        screens = GUIScreenManager::InstanceIfExist();
        ASSERT_NE(screens, nullptr);
        MakeEnglishLocalisation();
        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        statistics->SetIsHistoryAvailable(false);
        MakeLeagues();
        bits = engine::GameObject::Create("Bits")->AddComponent<BitManager>();
        screens->loaderScreen->OnComplete();
        GameManager::OnGamePreLoad().Invoke();
        GameManager::OnGamePostLoad().Invoke();
        engine->RunFrames(1);

        panel = engine::Instantiate<GUILeaderboardScrollView>("GUI/Leaderboard/LeaderboardPanel", gui()->transform());
        ASSERT_NE(panel, nullptr);
        view = panel->leaderboardScrollView.get();
        ASSERT_NE(view, nullptr);
        LeaderboardScrollView::OnLeagueReach() += {this, &LeaderboardFixture::OnReach};
        LeaderboardScrollView::OnScrollFinish() += {this, &LeaderboardFixture::OnSettled};
        GUILeaderboardScrollView::OnScrollFinished() += {this, &LeaderboardFixture::OnFinished};
        // Entries logged during the set-up are dropped, so a test sees only those of its own
        // actions.
        log->Clear();
    }

    void TearDown() override {
        LeaderboardScrollView::OnLeagueReach() -= {this, &LeaderboardFixture::OnReach};
        LeaderboardScrollView::OnScrollFinish() -= {this, &LeaderboardFixture::OnSettled};
        GUILeaderboardScrollView::OnScrollFinished() -= {this, &LeaderboardFixture::OnFinished};
        EngineTest::TearDown();
    }

    static engine::GameObject* gui() { return GUIManager::Instance()->gameObject(); }

    // The run's distance is stored before the board is built, as the level does.
    void StartBoard(float previous, float distance) {
        // The stored best never falls below the previous one: StartBoard(300, 200) stores 300,
        // StartBoard(0, 2000) stores 2000.
        statistics->SetMaxDistance(std::max(previous, distance));
        panel->CreateLeaderboardView(previous, distance);
    }

    // Runs frames (recording gem payments) until the panel has finished, at
    // most `seconds` of scaled time.
    bool RunUntilFinished(float seconds = 20.0f) {
        // Comparing with the count at entry keeps a finish from an earlier board from ending this
        // run at once. The result is false when the time runs out first.
        const int before = finished;
        const float end = engine::Time::time() + seconds;
        while (finished == before && engine::Time::time() < end) Step();
        return finished > before;
    }
    void RunSeconds(float seconds) {
        const float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end) Step();
    }
    // Compares the gem balance before and after a single frame, so payments within the same frame
    // merge into one entry and a spend would appear as a negative amount. Frames run directly on
    // the engine are not recorded.
    void Step() {
        const float gemsBefore = statistics->Gems();
        engine->RunFrames(1);
        if (statistics->Gems() != gemsBefore)
            payments.push_back({engine::Time::time(), statistics->Gems() - gemsBefore});
    }

    std::vector<std::string> ReachedKeys() const {
        std::vector<std::string> keys;
        for (const auto& [reached, next] : reaches) keys.push_back(reached + ">" + next);
        return keys;
    }
    // Names come in board order; a row that is not a player cell gives "?", so positions still
    // match the cells list.
    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (const auto& row : view->CellsList()) {
            auto* player = dynamic_cast<GUIPlayerGameCenterCell*>(row.get());
            names.push_back(player ? player->Name() : "?");
        }
        return names;
    }
    // Input counts as locked while the GUI manager holds at least one entry in this collection.
    bool InputLocked() const { return !GUIManager::Instance()->disablesInput.empty(); }

    struct Payment {
        float time;
        float gems;
    };

    // These pointers are borrowed: SetUp looks up or creates the objects, and the fixture never
    // deletes them.
    GUIScreenManager* screens = nullptr;
    StatisticsManager* statistics = nullptr;
    LeagueManager* leagues = nullptr;
    BitManager* bits = nullptr;
    GUILeaderboardScrollView* panel = nullptr;
    LeaderboardScrollView* view = nullptr;
    std::vector<std::pair<std::string, std::string>> reaches;
    std::vector<float> settledAt;
    std::vector<float> finishedAt;
    std::vector<Payment> payments;
    // Kept apart from finishedAt, so a test can clear that list without upsetting
    // RunUntilFinished.
    int finished = 0;

private:
    void OnReach(GUILeagueThresholdCell* reached, GUILeagueThresholdCell* next) {
        // A missing cell, or a cell without a league, is recorded as "none", so ReachedKeys can
        // give "rubin_key>none" when no league follows.
        auto key = [](GUILeagueThresholdCell* c) {
            return c && c->CachedLeague() ? c->CachedLeague()->leagueKey : std::string("none");
        };
        reaches.emplace_back(key(reached), key(next));
    }
    void OnSettled() { settledAt.push_back(engine::Time::time()); }
    void OnFinished() {
        finishedAt.push_back(engine::Time::time());
        ++finished;
    }

    void MakeLeagues() {
        engine::GameObject* go = engine::GameObject::Create("Leagues");
        // Inactive until the ladder is filled in, so the manager becomes active with its leagues
        // and player file name already set.
        go->SetActive(false);
        leagues = go->AddComponent<LeagueManager>();
        leagues->fakePlayersTextAsset = "fixture_players";
        // Two players before the user and three after make a board window of five, the size the
        // global board tests expect.
        leagues->beforePlayers = 2;
        leagues->afterPlayers = 3;
        int index = 0;
        for (const LeagueRow& row : kLadder) {
            League league;
            league.leagueKey = row.key;
            league.leagueIndex = index++;
            league.leagueName = row.name;
            league.distanceForReach = row.threshold;
            league.leagueGemsReward = row.gems;
            league.bitType = row.bat;
            league.cupSpriteName = "cup_bronze_1";
            league.isUpgradableLeague = true;
            leagues->leagues.push_back(league);
        }
        go->SetActive(true);
    }

    void LinkAssets() const {
        namespace fs = std::filesystem;
        const fs::path assets = fs::path(GAME_SOURCE_DIR) / "assets";
        const fs::path data = dataDir();
        for (const char* folder : {"sprites", "resources", "textures", "skeletons", "streaming", "audio"})
            fs::create_directory_symlink(assets / folder, data / folder);
        // Templates and texts get real folders with a link for each file, unlike the folders
        // linked whole above, so a file can be added beside the links without landing in the
        // assets.
        fs::create_directories(data / "templates");
        for (const auto& entry : fs::directory_iterator(assets / "templates"))
            fs::create_symlink(entry.path(), data / "templates" / entry.path().filename());
        fs::create_directories(data / "texts");
        for (const auto& entry : fs::directory_iterator(assets / "texts"))
            fs::create_symlink(entry.path(), data / "texts" / entry.path().filename());
        // MakeLeagues refers to this file without its extension. The name must differ from every
        // linked text, because writing to a link would change the real asset.
        std::ofstream(data / "texts" / "fixture_players.csv") << kPlayers;
    }
};

}  // namespace screenstest
