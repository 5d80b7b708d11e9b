/*
 * Runs the leaderboard panel against a local HTTP server and checks the board it builds from the
 * answers. Each board follows a chain of requests: report the score, ask for the position, then
 * fetch the page around it. The first test uses the server's own answers over four seeded players;
 * the second scripts one odd answer at a time and checks where the chain stops and which rows
 * remain. Both wait for the view's settle event, which must come once per board, even a failed
 * one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "online/HTTPRequestsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "screens/LeaderboardScrollView.h"
#include "screens/leaderboard/GUILeaderBoardCell.h"
#include "support/LeaderboardServer.h"
#include "support/RealTimeFrames.h"
#include "tests/screens/LeaderboardFixture.h"

namespace {

using testsupport::LeaderboardServer;
using testsupport::LocalHttpServer;

// The last league reached: the panel shows the leaderboard server's page
// around the player, whose distance is 2000.
class LeaderboardGlobalBoardTest : public screenstest::LeaderboardFixture {
protected:
    void SetUp() override {
        LeaderboardFixture::SetUp();
        server = std::make_unique<LeaderboardServer>();
        engine::Debug::SetDebugBuild(true);
        auto& settings = LeaderboardServerSettings::Instance();
        // The address and token are in place before the requests manager is added and before any
        // board is started.
        settings.developmentServerUrl = server->http.Url();
        settings.auth_token = LeaderboardServer::kToken;
        engine::GameObject::Create("HTTPRequestsManager")->AddComponent<HTTPRequestsManager>();
        // This is the last key of the fixture's ladder, so no league is left ahead of the player.
        statistics->SetIsLeagueReach("rubin_key", true);
        // With 2000 the player comes after 5000 and 3000, at zero-based position 2. The lower-case
        // and unknown country codes and the markup in two names are there for the row checks.
        server->Seed("a", "Alpha", 5000, "BY");
        server->Seed("b", "Bravo", 3000, "de");
        server->Seed("c", "^C00ff00ffCharlie", 1000, "us");
        server->Seed("d", "<color=rgb(255;0;0)>Dee</color>", 500, "zz");
        log->Clear();
    }
    void TearDown() override {
        server.reset();
        LeaderboardFixture::TearDown();
    }

    // Runs until the view has settled; then a few more frames, for a second
    // settle that must not come.
    bool RunUntilSettled() {
        // The wait ends as soon as settledAt has an entry, so the list must be empty before a
        // board is started.
        const bool settled = testsupport::RunFramesUntil(*engine, [&] { return !settledAt.empty(); });
        engine->RunFrames(20);
        return settled;
    }
    // An index past the end throws, while a row that is not a player cell gives null.
    GUIPlayerGameCenterCell* Row(std::size_t i) const {
        return dynamic_cast<GUIPlayerGameCenterCell*>(view->CellsList().at(i).get());
    }
    bool LoadingShown() const { return view->loadingAnimation->gameObject()->activeSelf(); }

    // Builds a page answer with scores falling by 100 from 9000, so 12 rows end at 7900. With the
    // player, the row at index 1 carries the id u-5, which the board recognises as the user's; the
    // others are p0, p2 and so on.
    static std::string Page(int count, bool withPlayer) {
        nlohmann::json page = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            const std::string id = withPlayer && i == 1 ? "u-5" : "p" + std::to_string(i);
            page.push_back({{"userId", id},
                            {"nickname", id},
                            {"value", {{"Score", 9000 - i * 100}, {"CountryCode", "BY"}}},
                            {"countryCode", "BY"}});
        }
        return page.dump();
    }

    std::unique_ptr<LeaderboardServer> server;
};

TEST_F(LeaderboardGlobalBoardTest, TheChainShowsThePageAroundThePlayerWithNamesAsTypedAndCheckedFlags) {
    StartBoard(0, 2000);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(settledAt.size(), 1u);

    const auto requests = server->http.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, LeaderboardServer::ReportPath);
    EXPECT_EQ(requests[1].path, LeaderboardServer::PositionPath);
    EXPECT_EQ(requests[2].query, "path=value.Score&limit=5&from=0");  // before 2, after 3, at place 2

    EXPECT_EQ(statistics->LeaderboardWorldPosition(), 2);
    // The page starts at place 0, so its first row, Alpha, gives the best distance.
    EXPECT_FLOAT_EQ(leagues->BestUserDistance(), 5000.0f);
    ASSERT_EQ(view->CellsList().size(), 5u);
    EXPECT_EQ(view->UserCell(), view->CellsList()[2].get());
    EXPECT_FALSE(LoadingShown());
    struct Expected {
        const char* name;
        int rank;
        const char* flag;
    };
    // Ranks are zero-based and the label shows one more. Country codes come out in upper case, and
    // the unknown "zz" becomes "XX". The player, who has no nickname, is shown as a guest with the
    // user id.
    const Expected rows[] = {{"Alpha", 0, "BY"},
                             {"Bravo", 1, "DE"},
                             {"guest-u-5", 2, "BY"},
                             {"^C00ff00ffCharlie", 3, "US"},
                             {"<color=rgb(255;0;0)>Dee</color>", 4, "XX"}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        GUIPlayerGameCenterCell* row = Row(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Rank(), rows[i].rank);
        EXPECT_EQ(row->rankTextMesh->Text(), std::to_string(rows[i].rank + 1));
        EXPECT_EQ(row->CountryCode(), rows[i].flag);
        // Drawn as typed: no colour codes or tags read out of a name.
        FormattedText& shown = row->ownerTextMesh->FormattedText();
        EXPECT_EQ(shown.ToUtf8(), rows[i].name);
        EXPECT_FALSE(shown.HasCommands());
    }
}

// One panel, one board after another; the player's best is 2000 until the
// last case makes it the best of all.
TEST_F(LeaderboardGlobalBoardTest, AMissingOrOddAnswerEndsOrTrimsTheBoard) {
    struct Case {
        const char* name;
        const char* path;  // of the scripted answer, or none
        LocalHttpServer::Response answer;
        // Two requests mean that the chain stopped after the position; three mean that the page
        // was fetched too.
        std::size_t requests;
        std::size_t rows;
        bool playerRow;
    };
    // The oversized page sends 12 rows but only 2 + 3 = 5 are kept. A page without the player
    // still shows its three rows, with no user cell.
    const Case cases[] = {
        {"a negative position", LeaderboardServer::PositionPath, {200, R"({"position":-1,"date":"d"})"}, 2, 0, false},
        {"no position", LeaderboardServer::PositionPath, {500, ""}, 2, 0, false},
        {"an empty page", LeaderboardServer::PagePath, {200, "[]"}, 3, 0, false},
        {"a page without the player", LeaderboardServer::PagePath, {200, Page(3, false)}, 3, 3, false},
        {"an oversized page", LeaderboardServer::PagePath, {200, Page(12, true)}, 3, 5, true},
        {"position 0 with 10 before", nullptr, {}, 3, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the previous case's scripted answer would still be served.
        server->ClearScript();
        if (c.path) server->Script(c.path, c.answer);
        // The case without a script raises the distance to 9000, above Alpha's 5000, which puts
        // the player at position 0.
        const bool top = c.path == nullptr;
        leagues->beforePlayers = top ? 10 : 2;
        // The server's request list grows over the cases, so each case counts only what it added.
        const std::size_t before = server->http.Requests().size();
        settledAt.clear();
        StartBoard(0, top ? 9000.0f : 2000.0f);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(settledAt.size(), 1u);
        const auto requests = server->http.Requests();
        ASSERT_EQ(requests.size() - before, c.requests);
        if (top) {
            // The start would be 0 - 10, but it is held at 0, while the limit stays 10 + 3 = 13.
            // Only five rows exist: the four seeded players and the user.
            EXPECT_EQ(requests.back().query, "path=value.Score&limit=13&from=0");
        }
        EXPECT_EQ(view->CellsList().size(), c.rows);
        EXPECT_EQ(view->UserCell() != nullptr, c.playerRow);
        (void)log->entries();  // a failed answer is logged by the client
    }
    EXPECT_EQ(statistics->LeaderboardWorldPosition(), 0);
}

}  // namespace
