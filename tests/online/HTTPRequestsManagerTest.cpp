/*
 * Covers the newer leaderboard client from end to end: what it sends, which answers it accepts,
 * when it hands them to the callbacks and what it stores. A scripted local server plays the other
 * side, and frames have to run for anything to move, so the tests wait by running frames until a
 * flag or a server count changes. Answers are held back and handed over on certain frames, which
 * is why several tests change the update interval to keep them waiting or let them go. Some tests
 * destroy the manager and make it again, because it takes the server address when it is created.
 */
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/CustomPrefs.h"
#include "online/GameCenterManager.h"
#include "online/HTTPRequestManager.h"
#include "online/HTTPRequestsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Social.h"
#include "screens/GUIScreen.h"
#include "support/EngineTest.h"
#include "support/LeaderboardServer.h"
#include "support/LocalHttpServer.h"
#include "support/RealTimeFrames.h"

using testsupport::LocalHttpServer;
using namespace std::chrono_literals;

namespace {

constexpr const char* kToken = testsupport::LeaderboardServer::kToken;
using testsupport::LeaderboardServer;

std::map<std::string, std::string> QueryOf(const std::string& query) { return LeaderboardServer::QueryOf(query); }

class HTTPRequestsManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server = std::make_unique<LeaderboardServer>();
        // The build kind and the addresses must be set before Make, since the manager chooses its
        // server when it is created. The production address uses the reserved .invalid domain, so
        // a wrong choice cannot reach a real server.
        engine::Debug::SetDebugBuild(true);
        auto& settings = LeaderboardServerSettings::Instance();
        settings.developmentServerUrl = server->http.Url();
        settings.productionServerUrl = "https://leaderboard.invalid";
        settings.auth_token = kToken;
        manager = Make();
    }
    void TearDown() override {
        server.reset();
        EngineTest::TearDown();
    }

    HTTPRequestsManager* Make() {
        return engine::GameObject::Create("HTTPRequestsManager")->AddComponent<HTTPRequestsManager>();
    }

    // Runs frames until the flag is set (or a bounded number of frames).
    bool Await(const bool& done) {
        // The flag is taken by reference and read again on each frame, so a callback that sets it
        // ends the wait.
        return testsupport::RunFramesUntil(*engine, [&] { return done; });
    }
    // Runs frames for a while of real time, for answers that must not come.
    // Runs frames (which move the transfers) until the server has sent `count` answers.
    bool AwaitAnswers(int count) {
        // A wait of 0ms only looks at the count. Blocking here would stop the very frames that
        // carry the transfers.
        return testsupport::RunFramesUntil(*engine, [&] { return server->http.WaitForResponses(count, 0ms); });
    }
    void RunFor(std::chrono::milliseconds span) {
        // The span is measured on the steady clock because the transfers take real time, whatever
        // the engine's frame time says. The high frame limit only bounds the loop.
        const auto end = std::chrono::steady_clock::now() + span;
        testsupport::RunFramesUntil(
            *engine, [&] { return std::chrono::steady_clock::now() >= end; }, 100000);
    }

    void HideScreen(GUIScreenType type) {
        auto* screen = engine::GameObject::Create("Screen")->AddComponent<GUIScreen>();
        screen->screenType = type;
        // The event is raised by hand, so no real screen has to be shown and hidden; listeners see
        // just a screen of the given type.
        GUIScreen::OnHide().Invoke(screen);
    }

    void LogIn(const std::string& name) {
        engine::Social::SetAuthenticationResult(true);
        engine::Social::SetUserName(name);
        GameCenterManager::Instance()->LoginUser();
        engine->RunFrames(2);
        // An ASSERT leaves only this helper, so a failed login is recorded but the calling test
        // carries on.
        ASSERT_TRUE(GameCenterManager::Instance()->isAuthenticated);
    }

    // Sends one report and waits for its callback. An empty return means the callback got null; a
    // callback that never ran fails the expectation inside.
    std::optional<LeaderboardInfo> Report(float score) {
        bool done = false;
        std::optional<LeaderboardInfo> answer;
        manager->ReportWinsLeaderboardScoreRequest(score, [&](const LeaderboardInfo* info) {
            done = true;
            // The record is copied because the pointer is only used during the callback, while the
            // answer is returned after it.
            if (info) answer = *info;
        });
        EXPECT_TRUE(Await(done));
        return answer;
    }

    std::unique_ptr<LeaderboardServer> server;
    HTTPRequestsManager* manager = nullptr;
};

// [SECTION] The results screen's chain

TEST_F(HTTPRequestsManagerTest, TheChainReportsTheScoreFindsThePositionAndFetchesThePageAroundIt) {
    server->Seed("a", "Alpha", 5000);
    server->Seed("b", "Bravo", 3000);
    server->Seed("c", "Charlie", 1000);
    const int before = 1, after = 2;

    bool done = false;
    std::optional<GetLeaderboardPosition> position;
    std::vector<LeaderboardInfo> page;
    // Each request starts inside the callback of the one before, as it needs that answer: the user
    // id for the position, then the place for the page. Only the innermost callback sets done, so
    // a null answer on the way stops the chain and the wait below runs out.
    manager->ReportWinsLeaderboardScoreRequest(1234.5f, [&](const LeaderboardInfo* record) {
        ASSERT_NE(record, nullptr);
        manager->SetUserLeaderboardInfo(*record);
        manager->PositionInWorldLeaderboardRequest(record->userId, [&](const GetLeaderboardPosition* answer) {
            ASSERT_NE(answer, nullptr);
            position = *answer;
            // The place is 2, so the page starts at 2 - 1 = 1. The lower bound of 0 matters for a
            // player in the first place, where the subtraction would give -1.
            const int from = std::clamp(answer->position - before, 0, answer->position + after);
            manager->GetLeaderboardRequest(before + after, from, answer->date,
                                           [&](const std::vector<LeaderboardInfo>* players) {
                                               ASSERT_NE(players, nullptr);
                                               page = *players;
                                               done = true;
                                           });
        });
    });
    ASSERT_TRUE(Await(done));

    const auto requests = server->http.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/v2/api/rating");
    EXPECT_EQ(requests[0].body, R"({"value":{"Score":1234.5,"CountryCode":"BY"},"paths":["value.Score"]})");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/v2/api/rating/position");
    // The three seeded players came first, so the server gave the new player the id u-4.
    EXPECT_EQ(requests[1].query, "path=value.Score&userId=u-4");
    EXPECT_EQ(
        requests[1].body,
        R"({"userId":"u-4","nickname":"guest-u-4","value":{"Score":1234.5,"CountryCode":"BY"},"countryCode":"BY"})");
    EXPECT_EQ(requests[2].method, "GET");
    EXPECT_EQ(requests[2].path, "/api/rating");
    // The limit of 3 is before + after, that is 1 + 2.
    EXPECT_EQ(requests[2].query, "path=value.Score&limit=3&from=1");  // the date is not sent
    for (const auto& r : requests) EXPECT_EQ(r.Header("authorization"), kToken);

    ASSERT_TRUE(position);
    // Places count from zero: Alpha is 0, Bravo 1 and this player 2. Starting at row 1 with three
    // rows leaves Alpha out.
    EXPECT_EQ(position->position, 2);
    EXPECT_EQ(position->date, "2026-01-15");
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].nickname, "Bravo");
    EXPECT_EQ(page[1].userId, "u-4");
    EXPECT_EQ(page[1].playerPlace, 2);
    EXPECT_FLOAT_EQ(page[1].value.Score, 1234.5f);
    EXPECT_EQ(page[2].nickname, "Charlie");
    // Unlike the request body above, the stored text keeps playerPlace.
    EXPECT_EQ(CustomPrefs::GetString(HTTPRequestsManager::LeaderboardUserKey),
              R"({"userId":"u-4","nickname":"guest-u-4","value":{"Score":1234.5,"CountryCode":"BY"},)"
              R"("countryCode":"BY","playerPlace":2})");
}

TEST_F(HTTPRequestsManagerTest, LaterReportsCarryTheStoredUserIdAndTheNameOnlyWhileLoggedIn) {
    auto first = Report(100.25f);
    ASSERT_TRUE(first);
    // The manager does not store a report's answer as the own record by itself here; the caller
    // hands it over, and from then on reports carry its id.
    manager->SetUserLeaderboardInfo(*first);
    ASSERT_TRUE(Report(200.0f));
    LogIn("Polar");
    ASSERT_TRUE(Report(300.5f));

    const auto requests = server->http.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, R"({"value":{"Score":100.25,"CountryCode":"BY"},"paths":["value.Score"]})");
    // The stored record has a nickname as well, but without a login it stays out of the report.
    EXPECT_EQ(requests[1].body, R"({"userId":"u-1","value":{"Score":200,"CountryCode":"BY"},"paths":["value.Score"]})");
    EXPECT_EQ(
        requests[2].body,
        R"({"userId":"u-1","nickname":"Polar","value":{"Score":300.5,"CountryCode":"BY"},"paths":["value.Score"]})");
}

TEST_F(HTTPRequestsManagerTest, QueryValuesGoOutAsGivenAndTheUserIdEscaped) {
    bool done = false;
    // Zero for both numbers and an empty page are valid, so the callback gets an empty list and
    // not null.
    manager->GetLeaderboardRequest(0, 0, "2026-01-15", [&](const std::vector<LeaderboardInfo>* players) {
        ASSERT_NE(players, nullptr);
        EXPECT_TRUE(players->empty());
        done = true;
    });
    ASSERT_TRUE(Await(done));
    // The flag must be cleared, or the second wait would end at once on the first answer.
    done = false;
    manager->PositionInWorldLeaderboardRequest("a b&admin=1/#", [&](const GetLeaderboardPosition*) { done = true; });
    ASSERT_TRUE(Await(done));

    const auto requests = server->http.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query, "path=value.Score&limit=0&from=0");
    EXPECT_EQ(requests[1].query, "path=value.Score&userId=a%20b%26admin%3D1%2F%23");
    // Two parameters show that the & and = inside the id did not split off an admin parameter.
    EXPECT_EQ(QueryOf(requests[1].query).size(), 2u);
    EXPECT_EQ(requests[1].body, "{}");  // no own record yet
}

// [SECTION] Failures

TEST_F(HTTPRequestsManagerTest, EveryFailedOrUnreadableAnswerGivesNull) {
    struct Case {
        const char* name;
        LocalHttpServer::Response answer;
        bool parsed;
    };
    // The body would parse, so only the delay of 2.5 seconds against the time-out of one second
    // makes this case fail.
    LocalHttpServer::Response slow{200, R"({"userId":"late","nickname":"n"})"};
    slow.delay = 2500ms;
    LocalHttpServer::Response dropped;
    dropped.dropConnection = true;
    // Success needs a 2xx status and a body that reads as an object. The 403 and 500 carry
    // readable records to show that a body does not rescue a bad status, and the deeply nested
    // text has to be refused without exhausting the stack.
    const Case cases[] = {
        {"201 with a record", {201, R"({"userId":"x","nickname":"y","playerPlace":7})"}, true},
        {"204 without a body", {204, ""}, false},
        // A redirect to a good answer is no answer: it is not followed.
        {"301", {301, R"({"userId":"x"})", {{"Location", "/v2/api/elsewhere"}}}, false},
        {"307", {307, "", {{"Location", "/v2/api/elsewhere"}}}, false},
        {"403", {403, R"({"userId":"x"})"}, false},
        {"404", {404, ""}, false},
        {"500", {500, R"({"userId":"x"})"}, false},
        {"503", {503, ""}, false},
        {"bad JSON", {200, R"({"userId":"x",)"}, false},
        {"not an object", {200, R"("just text")"}, false},
        {"an array", {200, "[1,2]"}, false},
        {"null", {200, "null"}, false},
        {"nested too deep", {200, std::string(100000, '[') + std::string(100000, ']')}, false},
        {"dropped connection", dropped, false},
        {"slower than the request time-out", slow, false},
    };
    // The redirect target would give a record that parses, so following a redirect would turn
    // those cases from null into an answer.
    server->http.Route("/v2/api/elsewhere", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, R"({"userId":"x","nickname":"y","playerPlace":7})"};
    });
    manager->requestTimeout = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->Script("/v2/api/rating", c.answer);
        auto answer = Report(10.0f);
        EXPECT_EQ(answer.has_value(), c.parsed);
        if (answer) {
            // The place from the 201 body shows that the record was really read and not just
            // filled with defaults.
            EXPECT_EQ(answer->playerPlace, 7);
        }
        // Without this the next case could still meet the scripted answer of the last one.
        server->ClearScript();
    }
    (void)log->entries();  // the failures log; the answers are what counts here
    for (const auto& r : server->http.Requests()) EXPECT_NE(r.path, "/v2/api/elsewhere");
}

// Reading an answer is a static step from text to record, so this test needs no engine, server or
// manager.
TEST(HTTPRequestsManagerAnswers, PlacesAndScoresOutOfBoundsAreRefusedOrClamped) {
    struct Case {
        std::string text;
        std::optional<int> position;  // none: refused
    };
    // One billion is the largest place accepted and one more is refused. Every negative place
    // shown becomes -1, so callers have a single value to test for.
    const Case positions[] = {
        {R"({"position":7,"date":"d"})", 7},
        {R"({"position":1000000000})", 1000000000},
        // The page around this place would start at a negative row.
        {R"({"position":2147483647})", std::nullopt},
        {R"({"position":1000000001})", std::nullopt},
        // Negative: the server has no place; kept as the one negative place.
        {R"({"position":-2147483648})", -1},
        {R"({"position":-5})", -1},
    };
    for (const Case& c : positions) {
        auto answer = HTTPRequestsManager::ReadAnswer<GetLeaderboardPosition>(c.text);
        ASSERT_EQ(answer.has_value(), c.position.has_value()) << c.text;
        if (answer) {
            EXPECT_EQ(answer->position, *c.position) << c.text;
        }
    }
    struct ScoreCase {
        std::string score;
        bool kept;
    };
    // The scores show a bound between 1e15 and 1e16 in size. 1e39 would not even fit a float,
    // whose largest value is about 3.4e38, and NaN and the infinities are refused as well.
    const ScoreCase scores[] = {
        {"12.5", true},   {"-3", true},   {"1e15", true},      {"1e16", false},      {"1e39", false},
        {"-1e39", false}, {"NaN", false}, {"Infinity", false}, {"-Infinity", false},
    };
    for (const ScoreCase& c : scores) {
        const std::string row = R"({"userId":"u","value":{"Score":)" + c.score + "}}";
        EXPECT_EQ(HTTPRequestsManager::ReadAnswer<LeaderboardInfo>(row).has_value(), c.kept) << row;
        // One bad row refuses the whole page.
        const std::string page = R"([{"userId":"a","value":{"Score":5}},)" + row + "]";
        EXPECT_EQ(HTTPRequestsManager::ReadAnswer<std::vector<LeaderboardInfo>>(page).has_value(), c.kept) << page;
    }
    // The place inside a player record follows the same rule as a position: too large is refused,
    // and -9 becomes -1.
    EXPECT_FALSE(HTTPRequestsManager::ReadAnswer<LeaderboardInfo>(R"({"userId":"u","playerPlace":2147483647})"));
    EXPECT_EQ(HTTPRequestsManager::ReadAnswer<LeaderboardInfo>(R"({"userId":"u","playerPlace":-9})")->playerPlace, -1);
    // The older client's position answer, with the player's record in it.
    EXPECT_FALSE(HTTPRequestsManager::ReadAnswer<PositionInfo>(R"({"position":2147483647})"));
    EXPECT_FALSE(HTTPRequestsManager::ReadAnswer<PositionInfo>(R"({"position":3,"user":{"value":{"Score":1e39}}})"));
    EXPECT_EQ(HTTPRequestsManager::ReadAnswer<PositionInfo>(R"({"position":3,"user":{"userId":"u"}})")->user->userId,
              "u");
}

TEST_F(HTTPRequestsManagerTest, TheTokenGoesOnlyToHttpsOrThisMachine) {
    engine::Object::DestroyImmediate(manager->gameObject());
    LeaderboardServerSettings::Instance().developmentServerUrl =
        "http://127.0.0.1@0.0.0.0:" + std::to_string(server->http.port());
    manager = Make();
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, HTTPRequestsManager::UntrustedServerText));
    EXPECT_FALSE(Report(10.0f).has_value());
    // The port is that of the running server, so a request sent in spite of the warning could show
    // up here.
    EXPECT_TRUE(server->http.Requests().empty());
}

TEST_F(HTTPRequestsManagerTest, AWrongTokenOrNoServerGivesNullAndTheTokenIsNeverLogged) {
    // The manager is not made again here, yet the new token goes out, so the token is read for
    // each request and not only at the start.
    LeaderboardServerSettings::Instance().auth_token = "stale";
    EXPECT_FALSE(Report(1.0f));
    EXPECT_EQ(server->http.Requests().back().Header("authorization"), "stale");

    // An empty address does need a new manager, which gives its warning when it is created.
    LeaderboardServerSettings::Instance().developmentServerUrl = "";
    LeaderboardServerSettings::Instance().auth_token = kToken;
    engine::Object::DestroyImmediate(manager->gameObject());
    manager = Make();
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, HTTPRequestsManager::NotConfiguredText));
    EXPECT_FALSE(Report(1.0f));
    // Both tokens are looked for in the whole log, because failed requests are where a header
    // might be printed.
    for (const auto& entry : log->entries()) {
        EXPECT_EQ(entry.message.find(kToken), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("stale"), std::string::npos) << entry.message;
    }
    log->Clear();
}

// [SECTION] Hand-over and dropping

TEST_F(HTTPRequestsManagerTest, AnswersAreHandedOverOnFramesThatAreMultiplesOfTheIntervalNewestFirst) {
    // With so large an interval no hand-over frame comes up during the waits, so both answers are
    // held until the interval is lowered.
    ASSERT_TRUE(manager->SetUpdateInterval(1000000));
    std::vector<std::string> order;
    std::vector<int> frames;
    // Makes a callback that notes its name and the frame it ran on. The name is captured by value
    // because it is a parameter that is gone once the callback is returned.
    auto record = [&](const char* name) {
        return [&, name](const LeaderboardInfo* info) {
            EXPECT_NE(info, nullptr);
            order.push_back(name);
            frames.push_back(engine::Time::frameCount());
        };
    };
    manager->ReportWinsLeaderboardScoreRequest(1.0f, record("older"));
    manager->ReportWinsLeaderboardScoreRequest(2.0f, record("newer"));
    // This only shows that the server has sent the answers; the client still needs frames to take
    // them in, hence the longer run that follows.
    ASSERT_TRUE(AwaitAnswers(2));
    RunFor(1500ms);  // both finish handlers have run; nothing handed over yet
    EXPECT_TRUE(order.empty());

    ASSERT_TRUE(manager->SetUpdateInterval(7));
    // A multiple of 7 comes at least every 7 frames, so 20 frames are ample.
    ASSERT_TRUE(testsupport::RunFramesUntil(
        *engine, [&] { return order.size() == 2; }, 20));
    EXPECT_EQ(order, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(frames[0] % 7, 0);
    // Both answers were waiting, so one frame hands over the two of them.
    EXPECT_EQ(frames[1], frames[0]);

    bool done = false;
    manager->GetLeaderboardRequest(1, 0, "", [&](const std::vector<LeaderboardInfo>*) {
        frames.push_back(engine::Time::frameCount());
        done = true;
    });
    ASSERT_TRUE(Await(done));
    EXPECT_EQ(frames.back() % 7, 0);
}

TEST_F(HTTPRequestsManagerTest, HidingTheResultsScreenDropsTheCallbacksOfRequestsInFlight) {
    struct Case {
        GUIScreenType hidden;
        bool called;
    };
    for (const Case c : {Case{GUIScreenType::LeaderBoard, false}, Case{GUIScreenType::Menu, true}}) {
        SCOPED_TRACE(static_cast<int>(c.hidden));
        LocalHttpServer::Response slow{200, R"({"position":1,"date":"d"})"};
        // The delay leaves time for the three frames and the hiding to happen while the request is
        // still under way.
        slow.delay = 300ms;
        server->Script("/v2/api/rating/position", slow);
        // The server's count goes on from one round to the next, so the second round has to wait
        // for one answer more than the first.
        const int before = static_cast<int>(server->http.Requests().size());
        bool called = false;
        manager->PositionInWorldLeaderboardRequest("u", [&](const GetLeaderboardPosition*) { called = true; });
        engine->RunFrames(3);
        HideScreen(c.hidden);
        ASSERT_TRUE(AwaitAnswers(before + 1));
        // A dropped callback can only be shown by waiting longer than a delivery would take. The
        // Menu round gets the same wait and proves that it is long enough.
        RunFor(1500ms);
        EXPECT_EQ(called, c.called);
    }
}

TEST_F(HTTPRequestsManagerTest, ACallbackThatHidesTheResultsEndsTheHandOverOfTheOlderAnswers) {
    ASSERT_TRUE(manager->SetUpdateInterval(1000000));
    std::vector<std::string> calls;
    manager->ReportWinsLeaderboardScoreRequest(1.0f, [&](const LeaderboardInfo*) { calls.push_back("older"); });
    // A page request sits between the two reports, so the drop is checked for another kind of
    // answer too.
    manager->GetLeaderboardRequest(1, 0, "", [&](const std::vector<LeaderboardInfo>*) { calls.push_back("page"); });
    manager->ReportWinsLeaderboardScoreRequest(2.0f, [&](const LeaderboardInfo*) {
        calls.push_back("newer");
        // The newest answer is handed over first, so this runs while the two older ones still
        // wait. The hand-over has to notice that the waiting callbacks were dropped under it.
        HideScreen(GUIScreenType::LeaderBoard);
    });
    ASSERT_TRUE(AwaitAnswers(3));
    RunFor(1500ms);
    // Every frame is a multiple of 1, so three frames would be enough to deliver the older answers
    // if they were still held.
    ASSERT_TRUE(manager->SetUpdateInterval(1));
    engine->RunFrames(3);
    EXPECT_EQ(calls, std::vector<std::string>{"newer"});
}

// [SECTION] Settings and the stored record

TEST_F(HTTPRequestsManagerTest, AnIntervalBelowOneIsRefused) {
    // The interval divides the frame number, so zero has no meaning. A refused value leaves the
    // old interval in place.
    for (int frames : {0, -3}) {
        EXPECT_FALSE(manager->SetUpdateInterval(frames));
        EXPECT_EQ(manager->updateInterval, HTTPRequestsManager::DefaultUpdateInterval);
    }
    // One error is logged for each of the two refused values.
    EXPECT_EQ(log->messages(engine::LogType::Error).size(), 2u);
}

TEST_F(HTTPRequestsManagerTest, OnlyAValidStoredRecordIsTakenAndOnlyAValidOneIsStored) {
    struct Case {
        const char* stored;
        bool valid;
    };
    // A stored record needs both a user id and a nickname, and a null nickname counts as missing.
    // A playerPlace of the wrong type does not spoil the rest, as the last case shows.
    const Case cases[] = {
        {"", false},
        {"{not json", false},
        {R"([{"userId":"u"}])", false},
        {R"({"userId":"u","value":{"Score":3}})", false},
        {R"({"nickname":"n","value":{"Score":3}})", false},
        {R"({"userId":"u","nickname":null})", false},
        {R"({"userId":"u","nickname":"n","value":{"Score":3,"CountryCode":"BY"},"playerPlace":"x"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CustomPrefs::SetString(HTTPRequestsManager::LeaderboardUserKey, c.stored);
        engine::Object::DestroyImmediate(manager->gameObject());
        // A new manager is needed to take up the changed text, since the old one already holds its
        // own record.
        manager = Make();
        const LeaderboardInfo* own = manager->UserLeaderboardInfo();
        ASSERT_EQ(own != nullptr, c.valid);
        if (own) {
            EXPECT_EQ(own->userId, "u");
        }
    }

    // The last case left the valid record of "u" in place. This one has an id but no nickname, so
    // it must change neither the record in memory nor the stored text.
    LeaderboardInfo nameless;
    nameless.userId = "other";
    manager->SetUserLeaderboardInfo(nameless);
    EXPECT_EQ(manager->UserLeaderboardInfo()->userId, "u");
    EXPECT_NE(CustomPrefs::GetString(HTTPRequestsManager::LeaderboardUserKey).find(R"("userId":"u")"),
              std::string::npos);
}

TEST_F(HTTPRequestsManagerTest, AReleaseBuildTalksToTheProductionServer) {
    engine::Object::DestroyImmediate(manager->gameObject());
    // The flag has to change before Make, because the address is chosen at creation.
    engine::Debug::SetDebugBuild(false);
    manager = Make();
    EXPECT_EQ(manager->ServerUrl(), "https://leaderboard.invalid");
    // The flag belongs to the engine and not to the fixture, so it is put back for whatever runs
    // next.
    engine::Debug::SetDebugBuild(true);
}

}  // namespace
