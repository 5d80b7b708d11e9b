/*
 * Runs country lookups against an HTTP server on this machine and checks the completion result,
 * the stored country code and the requests that arrived. Set-up points the shared settings at the
 * server, a test chooses the answer, and Lookup makes a new service and runs frames until its
 * callback fires. A lookup can complete with true and still store nothing, so result and code are
 * checked separately. The last test goes through the initialization queue's entry point, where the
 * outcome becomes a completion call or a status.
 */
#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "framework/services/StatisticsManager.h"
#include "host/Ioc/ServiceContainer.h"
#include "monetization/GeoService.h"
#include "platform/core/Application.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"
#include "support/RealTimeFrames.h"

using namespace Modules;
using Modules::General::ServicesInitialization::IInitializableService;
using Modules::General::ServicesInitialization::InitializationStatus;
using Modules::Utilities::GeoService;
using Modules::Utilities::GeoServiceSettings;
using testsupport::LocalHttpServer;

namespace {

// Expected in the Authorization header and searched for in the log, so it must be a text that no
// ordinary log message contains.
constexpr const char* kToken = "dG9rZW4tb2YtdGhpcnR5LXNpeC1jaGFyYWN0ZXJz";

class GeoServiceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        server = std::make_unique<LocalHttpServer>();
        GeoServiceSettings::Instance().endpoint = server->Url("/api");
        // The settings are one shared object that tests overwrite, so both values are set again
        // for each test.
        GeoServiceSettings::Instance().authKey = kToken;
        statistics = std::make_shared<General::StatisticsManager>();
    }
    void TearDown() override {
        server.reset();
        EngineTest::TearDown();
    }
    void Answer(int status, std::string body) {
        // Status and body are captured by value because the handler runs when a request comes in,
        // after Answer has returned.
        server->Route("/api/geo", [status, body](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response{status, body, {{"Content-Type", "application/json"}}};
        });
    }
    // Runs the lookup to its end; nullopt when it never completed.
    std::optional<bool> Lookup(int timeoutMilliseconds = GeoService::TimeoutMilliseconds) {
        // Three outcomes are kept apart: true, false and no callback at all. An empty optional
        // equals neither bool, so a lookup that hangs also fails the tests that expect false.
        std::optional<bool> result;
        GeoService service;
        service.timeoutMilliseconds = timeoutMilliseconds;
        service.Initialize(statistics, [&](bool r) { result = r; });
        testsupport::RunFramesUntil(
            *engine, [&] { return result.has_value(); }, 600);
        return result;
    }

    std::unique_ptr<LocalHttpServer> server;
    std::shared_ptr<General::StatisticsManager> statistics;
};

TEST_F(GeoServiceTest, EveryAnswerCompletesAndOnlyASuccessStoresTheCode) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool result;
        std::string stored;
    };
    // The result tells whether the answer could be used, not whether a country was found: statuses
    // 0 and 2 give true and store nothing. The 401 case has a good body, so it fails on the HTTP
    // status alone. In the two size cases the JSON is 54 characters and the rest is spaces, which
    // JSON allows: 54 + 61440 = 61494 stays under 65536, while 54 + 65536 = 65590 is over it.
    const Case cases[] = {
        {"not found", 200, R"({"status":0})", true, ""},
        {"success", 200, R"({"status":1,"place":{"address":{"country_code":"de"},"latitude":1.5,"longitude":2}})", true,
         "de"},
        {"failed", 200, R"({"status":2,"place":null})", true, ""},
        {"unauthorised", 401, R"({"status":1,"place":{"address":{"country_code":"de"}}})", false, ""},
        {"server error", 500, "", false, ""},
        {"not json", 200, "<html>", false, ""},
        {"no status", 200, R"({"place":{}})", false, ""},
        {"success without place", 200, R"({"status":1})", false, ""},
        {"success without address", 200, R"({"status":1,"place":{"latitude":1}})", false, ""},
        {"three letters", 200, R"({"status":1,"place":{"address":{"country_code":"deu"}}})", false, ""},
        {"not letters", 200, R"({"status":1,"place":{"address":{"country_code":"d1"}}})", false, ""},
        {"long code", 200, R"({"status":1,"place":{"address":{"country_code":")" + std::string(1000, 'x') + R"("}}})",
         false, ""},
        // Past the answer's size limit: no answer.
        {"over 64 KB", 200, R"({"status":1,"place":{"address":{"country_code":"de"}}})" + std::string(64 * 1024, ' '),
         false, ""},
        {"just under 64 KB", 200,
         R"({"status":1,"place":{"address":{"country_code":"de"}}})" + std::string(60 * 1024, ' '), true, "de"},
    };
    for (const Case& c : cases) {
        // A new server and a new statistics object for each case keep the request count at one and
        // the stored code empty to begin with.
        TearDown();
        SetUp();
        Answer(c.status, c.body);
        EXPECT_EQ(Lookup(), c.result) << c.name;
        EXPECT_EQ(statistics->CountryCode(), c.stored) << c.name;
        auto requests = server->Requests();
        // Exactly one request also shows that a failed answer is not asked for again. It must hold
        // before the first entry is read.
        ASSERT_EQ(requests.size(), 1u) << c.name;
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].target, "/api/geo");
        EXPECT_EQ(requests[0].Header("Authorization"), std::string("Basic ") + kToken);
        for (const auto& entry : log->entries()) EXPECT_EQ(entry.message.find(kToken), std::string::npos) << c.name;
    }
}

TEST_F(GeoServiceTest, NoRequestGoesOutWithAStoredCodeOfflineOrWithoutSettings) {
    // A code that is already stored ends the lookup with true and without a request, so it is
    // emptied again before the next checks.
    statistics->SetCountryCode("fr");
    EXPECT_EQ(Lookup(), true);

    statistics->SetCountryCode("");
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    engine->RunFrames(120);  // the reachability holder sees the change
    EXPECT_EQ(Lookup(), false);

    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine->RunFrames(120);
    // Walks over pointers to the two settings. Both are restored on each pass and then one is
    // emptied, so a single missing value is enough to stop the lookup.
    for (auto unset : {&GeoServiceSettings::endpoint, &GeoServiceSettings::authKey}) {
        GeoServiceSettings::Instance().endpoint = server->Url("/api");
        GeoServiceSettings::Instance().authKey = kToken;
        GeoServiceSettings::Instance().*unset = "";
        EXPECT_EQ(Lookup(), false);
    }
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, GeoService::NotConfiguredText));
    // Covers the four lookups above: one with a stored code, one offline and two with a setting
    // missing.
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(GeoServiceTest, NoAnswerAtAllCompletesWithFalse) {
    server->Route("/api/geo", [](const LocalHttpServer::Request&) {
        LocalHttpServer::Response r;
        r.dropConnection = true;
        return r;
    });
    EXPECT_EQ(Lookup(), false);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Network exception"));

    // The settings still hold the old address and port, so the next lookup tries to connect to a
    // closed port.
    server.reset();  // nothing listens any more
    EXPECT_EQ(Lookup(), false);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Network exception"));
}

TEST_F(GeoServiceTest, ASilentServerEndsTheLookupAtItsTimeout) {
    server->Route("/api/geo", [](const LocalHttpServer::Request&) {
        LocalHttpServer::Response r{200, R"({"status":1,"place":{"address":{"country_code":"de"}}})"};
        // The answer is a good one but comes after 5000 ms, far beyond the 300 ms allowed. If it
        // were still accepted, the code "de" would show up in the statistics.
        r.delay = std::chrono::milliseconds(5000);
        return r;
    });
    EXPECT_EQ(Lookup(300), false);
    EXPECT_EQ(statistics->CountryCode(), "");
}

TEST_F(GeoServiceTest, TheTokenGoesOnlyToHttpsOrThisMachine) {
    // The real port is used so that a request sent by mistake would arrive and be counted. In the
    // second endpoint the part before the @ is a user name, and the host is what follows it. The
    // third has no scheme at all.
    const std::string port = std::to_string(server->port());
    for (const std::string& endpoint :
         {"ftp://127.0.0.1:" + port + "/api", "http://127.0.0.1@0.0.0.0:" + port + "/api", std::string("api")}) {
        SCOPED_TRACE(endpoint);
        GeoServiceSettings::Instance().endpoint = endpoint;
        EXPECT_EQ(Lookup(), false);
        EXPECT_TRUE(log->Contains(engine::LogType::Warning, GeoService::UntrustedEndpointText));
    }
    EXPECT_TRUE(server->Requests().empty());
    // The scheme is read without case.
    Answer(200, R"({"status":1,"place":{"address":{"country_code":"de"}}})");
    GeoServiceSettings::Instance().endpoint = "HTTP://localhost:" + port + "/api";
    EXPECT_EQ(Lookup(), true);
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(GeoServiceTest, TheQueueGetsCompletionWarningOrFailure) {
    Answer(200, R"({"status":1,"place":{"address":{"country_code":"by"}}})");
    std::vector<std::string> calls;
    auto done = [&] { calls.push_back("complete"); };
    IInitializableService::ErrorCallback error = [&](IInitializableService*, InitializationStatus s) {
        calls.push_back(ToString(s));
    };
    GeoService service;
    Trellis::Ioc::ServiceContainer empty;
    // Without a statistics manager in the container the service reports Failed.
    service.InitilizeService(empty, done, error);

    Trellis::Ioc::ServiceContainer container;
    Trellis::Ioc::ServiceDescriptorExtensions::AddSingletonService<General::StatisticsManager,
                                                                   General::Abstraction::IStatisticsManager>(
        container, statistics);
    service.InitilizeService(container, done, error);
    testsupport::RunFramesUntil(
        *engine, [&] { return calls.size() == 2; }, 600);
    Answer(401, "");
    // The lookup before this stored a code, and with it the service would complete without asking.
    // Emptying it makes the 401 answer count, which the queue gets as Warning and not as Failed.
    statistics->SetCountryCode("");
    service.InitilizeService(container, done, error);
    testsupport::RunFramesUntil(
        *engine, [&] { return calls.size() == 3; }, 600);
    EXPECT_EQ(calls, (std::vector<std::string>{"Failed", "complete", "Warning"}));

    const auto* registered =
        General::InitializationQueue::InitQueueServiceRegistry::Find("Modules.Utilities.GeoService");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->attribute.Order(), -5);
    EXPECT_EQ(registered->attribute.BindTo(), Trellis::TypeOf<Utilities::IGeoService>());
}

}  // namespace
