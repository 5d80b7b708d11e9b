/*
 * Runs the statistics component against a local HTTP server, or addresses it must refuse, and
 * checks how the device clock is judged. Each check runs as a coroutine while the test pumps
 * frames until it ends. The offset is device time minus server time, so a positive value means the
 * device is ahead. Good answers replace the offset and the trusted time, while failed ones change
 * just the state, so the order of the table rows matters.
 */
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Application.h"
#include "platform/resources/Resources.h"
#include "progression/StatisticsManager.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

using namespace engine;

namespace {

// The test world's clock stands at 2026-01-15 12:00:00 UTC.
class StatisticsServerTimeTest : public testsupport::EngineTest {
protected:
    void SetServerUrl(std::string url) {
        Resources::LoadSettings<StatisticsManagerSettings>(StatisticsManager::SettingsName).serverUrl = std::move(url);
    }
    StatisticsManager* Make() { return GameObject::Create("Statistics")->AddComponent<StatisticsManager>(); }

    struct Result {
        TimeSpan offset;
        TimeState state;
    };
    // The check that the first frame starts, out of the way of the table's.
    void WaitForTheFirstCheck(StatisticsManager* stats) {
        // Gives up after 1000 rounds without an assertion, so a test that depends on the first
        // check has to look at the state itself. The sleep gives the network real time to answer.
        for (int i = 0; i < 1000 && stats->CurrentTimeState() == TimeState::None; ++i) {
            engine->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Runs one check with a callback; none when it ended without calling back.
    std::optional<Result> Check(StatisticsManager* stats) {
        std::optional<Result> result;
        bool routineDone = false;
        // The lambda captures nothing and takes what it needs as parameters: a coroutine frame
        // keeps its parameters, but the closure is gone once this statement ends.
        stats->StartCoroutine([](StatisticsManager* s, std::optional<Result>& out, bool& done) -> Routine {
            co_await s->CheckServerTime(Action<TimeSpan, TimeState>([&](TimeSpan t, TimeState st) { out = {t, st}; }));
            done = true;
        }(stats, result, routineDone));
        // Past the check's own time limit.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!routineDone && std::chrono::steady_clock::now() < until) {
            engine->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A timeout and a check that ended without calling back both leave the result empty; this
        // tells them apart.
        EXPECT_TRUE(routineDone);
        return result;
    }
};

TEST_F(StatisticsServerTimeTest, TheDeviceClockIsJudgedAgainstTheServer) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        bool callsBack;
        TimeState state;
        double offsetMinutes;  // expected after the check
    };
    // With the clock at 12:00, a server time of 11:57 gives an offset of 3 minutes and 13:00 gives
    // -60. Six minutes ahead counts as cheated, yet an hour behind stays normal. The later rows
    // fail and so expect the -60 left before them.
    const Case cases[] = {
        {"3 min ahead", 200, "\"2026-01-15T11:57:00.000Z\"", true, TimeState::Normal, 3},
        {"6 min ahead", 200, "\"2026-01-15T11:54:00.000Z\"", true, TimeState::Cheated, 6},
        {"60 min behind", 200, "\"2026-01-15T13:00:00.000Z\"", true, TimeState::Normal, -60},
        {"unquoted date", 200, "2026-01-15T11:57:00.000Z", true, TimeState::Undefined, -60},
        {"empty body", 200, "", true, TimeState::Undefined, -60},
        {"server error", 500, "\"2026-01-15T11:57:00.000Z\"", true, TimeState::Undefined, -60},
        {"another date form", 200, "\"2026-01-15 11:57:00\"", false, TimeState::Undefined, -60},
    };
    testsupport::LocalHttpServer server;
    const Case* current = &cases[0];
    server.Route("/time/" + Application::version(), [&](const testsupport::LocalHttpServer::Request&) {
        return testsupport::LocalHttpServer::Response(current->status, current->body);
    });
    SetServerUrl(server.Url("/time/"));
    auto* stats = Make();
    // The first check is answered with row 0; waiting it out keeps its result from landing in the
    // middle of another row.
    WaitForTheFirstCheck(stats);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        current = &c;
        const auto result = Check(stats);
        ASSERT_EQ(result.has_value(), c.callsBack);
        EXPECT_EQ(stats->CurrentTimeState(), c.state);
        EXPECT_NEAR(stats->CheatedTime().TotalMinutes(), c.offsetMinutes, 1e-9);
        EXPECT_EQ(stats->RealUtcTime(), DateTime::UtcNow() - TimeSpan::FromMinutes(c.offsetMinutes));
        if (result) {
            EXPECT_EQ(result->state, c.state);
            EXPECT_EQ(result->offset, stats->CheatedTime());
        }
    }
    // The last good check stored the trusted time; failed ones kept it.
    EXPECT_EQ(stats->LastRealUtcTime(), DateTime(2026, 1, 15, 13, 0, 0, DateTimeKind::Utc));
}

TEST_F(StatisticsServerTimeTest, AServerThatFloodsCutsOrStaysSilentStillEndsTheCheck) {
    struct Case {
        const char* what;
        testsupport::LocalHttpServer::Response answer;
    };
    std::vector<Case> cases{{"flood", {200, "\"" + std::string(2 * 1024 * 1024, '2') + "\""}},
                            {"cut", {200, "\"2026-01-15T11:57:00.000Z\""}},
                            {"silent", {200, "\"2026-01-15T11:57:00.000Z\""}}};
    // The cut and silent rows carry a date that would give Normal if read whole and in time, so
    // Undefined shows that it was not used. The 15 second delay stays under the 20 seconds that
    // Check waits.
    cases[1].answer.truncateBody = true;
    cases[2].answer.delay = std::chrono::seconds(15);
    testsupport::LocalHttpServer server;
    const Case* current = &cases[0];
    server.Route("/time/" + Application::version(),
                 [&](const testsupport::LocalHttpServer::Request&) { return current->answer; });
    SetServerUrl(server.Url("/time/"));
    auto* stats = Make();
    WaitForTheFirstCheck(stats);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        current = &c;
        const auto result = Check(stats);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->state, TimeState::Undefined);
    }
}

TEST_F(StatisticsServerTimeTest, OnlyAVerifiedOrLocalServerIsAsked) {
    struct Case {
        const char* url;
        bool warns;
    };
    // The third address merely begins like the loopback address; its host is a name under
    // example.invalid, so comparing prefixes would let it pass. The fourth has the loopback host
    // but the wrong scheme.
    const Case cases[] = {
        {"", false},  // not configured: the default
        {"http://time.example.invalid/", true},
        {"http://127.0.0.1.example.invalid/", true},
        {"ftp://127.0.0.1/", true},
    };
    auto* stats = Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Without this, a warning from an earlier address would count for the next one.
        log->Clear();
        SetServerUrl(c.url);
        const auto result = Check(stats);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->state, TimeState::Undefined);
        EXPECT_EQ(log->Contains(LogType::Warning, "Server time check needs an https address"), c.warns);
    }
}

TEST_F(StatisticsServerTimeTest, TheFirstFrameStartsACheck) {
    testsupport::LocalHttpServer server;
    server.Route("/time/" + Application::version(), [](const testsupport::LocalHttpServer::Request&) {
        return testsupport::LocalHttpServer::Response(200, "\"2026-01-15T12:00:00.000Z\"");
    });
    SetServerUrl(server.Url("/time/"));
    auto* stats = Make();
    EXPECT_EQ(stats->CurrentTimeState(), TimeState::None);
    WaitForTheFirstCheck(stats);
    EXPECT_EQ(stats->CurrentTimeState(), TimeState::Normal);
    // The frames pumped while waiting for the answer must not start further checks.
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
