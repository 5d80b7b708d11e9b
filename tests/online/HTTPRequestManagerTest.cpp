/*
 * Sends score reports, position requests and page requests from the manager to a local HTTP server
 * and compares both ends: what the server received, and what the manager stored, raised and
 * answered. The three kinds of request share state through the stored preferences, since a report
 * saves the user that later requests name, and a position answer supplies the date for the page
 * request. The order of calls in the first test therefore matters. The other tests cover failed
 * answers, refused addresses and the stored values on their own.
 */
#include <string>
#include <vector>

#include "framework/CustomPrefs.h"
#include "online/HTTPRequestManager.h"
#include "platform/core/GameObject.h"
#include "platform/net/HttpLibrary.h"
#include "platform/net/HttpRequest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"
#include "support/RealTimeFrames.h"

using testsupport::LocalHttpServer;
using namespace std::chrono_literals;

namespace {

constexpr const char* kToken = "secret-token";
constexpr const char* kPlayer =
    R"({"userId":"u 1","nickname":"Bear","value":{"Score":1234,"CountryCode":"BY"},"countryCode":"BY","playerPlace":3})";

class HTTPRequestManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server = std::make_unique<LocalHttpServer>();
        auto& settings = HTTPRequestManagerSettings::Instance();
        // The local server picks its own address, so it has to be running before the settings can
        // point at it.
        settings.server_URL = server->Url();
        settings.auth_token = kToken;
        manager = engine::GameObject::Create("Http")->AddComponent<HTTPRequestManager>();
        // A fixed distance unlike any score in the answers shows later where the raised score came
        // from.
        manager->maxDistance = [] { return 321.0f; };
    }
    void TearDown() override {
        // The server goes away before the base class takes the engine down.
        server.reset();
        EngineTest::TearDown();
    }
    // Runs one request to its end: the result, and whether the raw callback ran.
    template <class Send>
    std::pair<bool, int> Run(Send send) {
        // Staying empty until the result callback runs keeps a false answer apart from no answer;
        // the expectation below fails if none comes.
        std::optional<bool> result;
        int raw = 0;
        send([&raw](engine::HttpRequest&, engine::HttpResponse*) { ++raw; }, [&result](bool ok) { result = ok; });
        EXPECT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return result.has_value(); }));
        // The extra frames give a late or repeated raw callback the chance to show up in the
        // count.
        engine->RunFrames(2);
        return {result.value_or(false), raw};
    }
    std::pair<bool, int> Report(int score) {
        return Run([&](auto raw, auto result) { manager->NewScoreRequest(score, raw, result); });
    }
    std::pair<bool, int> Position() {
        return Run([&](auto raw, auto result) { manager->PositionInWorldLeaderboardRequest(raw, result); });
    }
    std::pair<bool, int> Page() {
        return Run([&](auto raw, auto result) { manager->GlobalLeaderboardRequest(raw, result); });
    }

    std::unique_ptr<LocalHttpServer> server;
    HTTPRequestManager* manager = nullptr;
};

TEST_F(HTTPRequestManagerTest, AReportAPositionAndAPageGoOutAsTheServerExpects) {
    // Reports and pages share this path and differ only by method: a POST gets one player, a GET
    // gets an array of two.
    server->Route("/api/rating", [](const LocalHttpServer::Request& r) {
        return LocalHttpServer::Response{
            200, r.method == "POST" ? kPlayer : "[" + std::string(kPlayer) + "," + kPlayer + "]"};
    });
    server->Route("/api/rating/position", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{
            200,
            R"({"position":7,"date":"2026-01-15 12:00","user":{"userId":"u 2","nickname":"N","value":{"Score":1,"CountryCode":""},"countryCode":"","playerPlace":0}})"};
    });
    std::vector<std::string> heard;
    HTTPRequestManager::OnPositionUpdate() += [&heard](const LeaderboardInfo& info) {
        heard.push_back("position " + info.nickname + " " + std::to_string(static_cast<int>(info.value.Score)) + " " +
                        std::to_string(info.playerPlace));
    };
    HTTPRequestManager::OnGlobalLeaderboardUpdate() +=
        [&heard](const std::vector<LeaderboardInfo>& page) { heard.push_back("page " + std::to_string(page.size())); };

    // The pair reads as success and one run of the raw callback.
    EXPECT_EQ(Report(1234), std::make_pair(true, 1));
    auto first = server->Requests().back();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.target, "/api/rating?path=value.Score");
    EXPECT_EQ(first.Header("authorization"), kToken);
    EXPECT_EQ(first.Header("Content-Type"), "application/json");
    // Nothing is stored yet, so the first body carries neither a user id nor a nickname.
    EXPECT_EQ(first.body, R"({"value":{"Score":1234,"CountryCode":""}})");
    EXPECT_TRUE(CustomPrefs::GetBool("was_http_login"));
    EXPECT_EQ(CustomPrefs::GetString("user_id"), "u 1");
    EXPECT_EQ(CustomPrefs::GetString("user_nickname"), "Bear");
    // The saved record is the server's answer, not the score sent, but it leaves out the outer
    // countryCode and holds place 0 although the answer said 3.
    const std::string saved =
        R"({"userId":"u 1","nickname":"Bear","value":{"Score":1234,"CountryCode":"BY"},"playerPlace":0})";
    EXPECT_EQ(CustomPrefs::GetString("value_object"), saved);

    EXPECT_EQ(Report(50), std::make_pair(true, 1));
    // The id and nickname now come from the first answer, while the score is the new one.
    EXPECT_EQ(server->Requests().back().body,
              R"({"userId":"u 1","nickname":"Bear","value":{"Score":50,"CountryCode":""}})");

    EXPECT_EQ(Position(), std::make_pair(true, 1));
    auto position = server->Requests().back();
    EXPECT_EQ(position.target, "/api/rating/position?path=value.Score&userId=u%201");
    // The body still shows 1234 and not 50, because the second report got the same player back and
    // that answer is what was saved.
    EXPECT_EQ(position.body, saved);
    // The user inside the position answer replaces the stored id, so the page request below asks
    // as "u 2".
    EXPECT_EQ(CustomPrefs::GetString("user_id"), "u 2");
    ASSERT_TRUE(manager->PositionInfo);
    EXPECT_EQ(manager->PositionInfo->position, 7);

    EXPECT_EQ(Page(), std::make_pair(true, 1));
    auto page = server->Requests().back();
    EXPECT_EQ(page.method, "GET");
    // The date is the one from the position answer, with its space and colon escaped as %20 and
    // %3A.
    EXPECT_EQ(page.target, "/api/rating?path=value.Score&userId=u%202&date=2026-01-15%2012%3A00");
    EXPECT_EQ(page.Header("authorization"), kToken);
    EXPECT_EQ(manager->GlobalLeaderboardInfos.size(), 2u);
    // The raised record is put together from several sources: the nickname is Bear and not the N
    // of the answer, the score is 321 from maxDistance, and the place is 7 from the position
    // field.
    EXPECT_EQ(heard, (std::vector<std::string>{"position Bear 321 7", "page 2"}));
    for (const auto& entry : log->entries()) EXPECT_EQ(entry.message.find(kToken), std::string::npos);
}

TEST_F(HTTPRequestManagerTest, FailuresAnswerFalseAndStoreNothing) {
    struct Case {
        const char* name;
        LocalHttpServer::Response answer;
        int raw;  // the raw callback runs only when an answer came
    };
    LocalHttpServer::Response dropped;
    dropped.dropConnection = true;
    LocalHttpServer::Response silent{200, kPlayer};
    // Three seconds is well beyond the one-second time-out set below, so this otherwise good
    // answer comes too late.
    silent.delay = 3000ms;
    // Another host that would answer as the server does: no request, and no
    // token or nickname, may be sent on to it.
    LocalHttpServer elsewhere;
    elsewhere.Route("/api/rating", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, kPlayer};
    });
    elsewhere.Route("/api/rating/position", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, "{}"};
    });
    // The record is well formed and its nickname alone is 2 MiB, so only the size can be the
    // reason for refusing it. It counts as no answer, hence the 0 in its case.
    const std::string flood = R"({"userId":"u 1","nickname":")" + std::string(2 * 1024 * 1024, 'n') +
                              R"(","value":{"Score":1,"CountryCode":""},"countryCode":"","playerPlace":0})";
    // A redirect is itself an answer, so the raw callback runs once although the request fails.
    // The 503 carries a readable player to show that the status decides before the body does.
    const Case cases[] = {{"client error", {404, "{}"}, 1},
                          {"server error", {503, kPlayer}, 1},
                          {"unreadable", {200, "{not json"}, 1},
                          {"no answer", dropped, 0},
                          {"too late", silent, 0},
                          {"moved", {302, "", {{"Location", elsewhere.Url("/api/rating")}}}, 1},
                          {"moved with the body", {307, "", {{"Location", elsewhere.Url("/api/rating")}}}, 1},
                          {"flood", {200, flood}, 0}};
    manager->requestTimeout = 1;
    int events = 0;
    HTTPRequestManager::OnPositionUpdate() += [&events](const LeaderboardInfo&) { ++events; };
    HTTPRequestManager::OnGlobalLeaderboardUpdate() += [&events](const std::vector<LeaderboardInfo>&) { ++events; };
    for (const Case& c : cases) {
        // Each case replaces the routes of the one before, and reports and pages both use the
        // first of them.
        server->Route("/api/rating", [&c](const LocalHttpServer::Request&) { return c.answer; });
        server->Route("/api/rating/position", [&c](const LocalHttpServer::Request&) { return c.answer; });
        EXPECT_EQ(Report(1), std::make_pair(false, c.raw)) << c.name;
        EXPECT_EQ(Position(), std::make_pair(false, c.raw)) << c.name;
        EXPECT_EQ(Page(), std::make_pair(false, c.raw)) << c.name;
    }
    // Neither event may be raised by a failed request, or listeners would show data that never
    // came.
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(elsewhere.Requests().empty());
    for (const char* key : {"was_http_login", "user_id", "user_nickname", "value_object"})
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
    (void)log->entries();  // transport errors the library may log
}

TEST_F(HTTPRequestManagerTest, AnAddressThatIsNeitherHttpsNorThisMachineGetsNothing) {
    // One address is plain http to another host and the other is empty. In both cases the result
    // is false without the raw callback having run.
    for (const char* url : {"http://example.org", ""}) {
        HTTPRequestManagerSettings::Instance().server_URL = url;
        EXPECT_EQ(Report(1), std::make_pair(false, 0)) << url;
        EXPECT_EQ(Page(), std::make_pair(false, 0)) << url;
    }
    // Nothing may be left queued either, since a pending request could still go out after the
    // check.
    EXPECT_EQ(engine::HttpLibrary::PendingCount(), 0);
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(HTTPRequestManagerTest, StoredValuesReadBack) {
    EXPECT_FALSE(manager->NotInternetScoreRequestInfo());
    manager->SetNotInternetScoreRequestInfo(ScoreRequestInfo{12.5f, "BY"});
    ASSERT_TRUE(manager->NotInternetScoreRequestInfo());
    EXPECT_FLOAT_EQ(manager->NotInternetScoreRequestInfo()->Score, 12.5f);
    manager->SetNotInternetScoreRequestInfo(std::nullopt);
    // Clearing the value writes an empty string, which then has to read as no stored score.
    EXPECT_EQ(CustomPrefs::GetString("not_internet_highscore"), "");
    EXPECT_EQ(manager->Nickname(), "");
    manager->SetNickname("Pingu");
    EXPECT_EQ(manager->Nickname(), "Pingu");
}

}  // namespace
