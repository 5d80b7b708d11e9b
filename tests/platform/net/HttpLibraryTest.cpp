/*
 * Drives HttpLibrary against a local HTTP server and checks what the finish callback receives. A
 * test builds a request with Make, sends it and runs engine frames until the callback has filled
 * an Outcome; it then compares that record with what the server saw. Callbacks are delivered from
 * the frame loop, so nothing arrives while no frame runs. Settings are applied through
 * HttpLibrary::SetSettings before the requests that depend on them are created.
 */
#include <thread>

#include "NetTestSupport.h"
#include "platform/net/HttpLibrary.h"
#include "platform/net/HttpRequest.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"
#include "support/RealTimeFrames.h"

using namespace engine;
using testsupport::LocalHttpServer;
using namespace std::chrono_literals;

namespace {

// What a finish callback saw, copied out so that a test can check it after the callback has
// returned. The calls counter exposes a callback that runs twice as well as one that does not run.
struct Outcome {
    int calls = 0;
    HttpRequestState state = HttpRequestState::Initial;
    bool hadResponse = false;
    int status = 0;
    std::string body;
    bool onMainThread = false;
    bool insideFrame = false;
};

class HttpLibraryTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server = std::make_unique<LocalHttpServer>();
        server->Route("/score", [](const LocalHttpServer::Request& r) {
            return LocalHttpServer::Response(200, "{\"ok\":true}", {{"X-Got", r.Header("authorization")}});
        });
        // The delay is far above the 250 ms timeout of the end state cases, and leaves time to
        // abort a request that is still waiting.
        server->Route("/slow", [](const LocalHttpServer::Request&) {
            LocalHttpServer::Response res(200, "late");
            res.delay = 1500ms;
            return res;
        });
        // Slow enough to be caught in flight, yet short enough to finish normally; it echoes the
        // authorization header so that a test can see it arrived.
        server->Route("/a-while", [](const LocalHttpServer::Request& r) {
            LocalHttpServer::Response res(200, "done", {{"X-Got", r.Header("authorization")}});
            res.delay = 100ms;
            return res;
        });
        server->Route("/drop", [](const LocalHttpServer::Request&) {
            LocalHttpServer::Response res;
            res.dropConnection = true;
            return res;
        });
        server->Route("/cut", [](const LocalHttpServer::Request&) {
            LocalHttpServer::Response res(200, "partial");
            res.truncateBody = true;
            return res;
        });
        server->Route("/set-cookie", [](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response(200, "", {{"Set-Cookie", "session=abc; Path=/"}});
        });
        // X-Tag is sent twice and its first value holds a comma, so splitting a joined value at
        // commas cannot recover the first one.
        server->Route("/dated", [](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response(
                200, "", {{"X-When", "Wed, 21 Oct 2015 07:28:00 GMT"}, {"X-Tag", "first, part"}, {"X-Tag", "second"}});
        });
        server->Route("/cookie", [](const LocalHttpServer::Request& r) {
            return LocalHttpServer::Response(200, r.Header("Cookie"));
        });
        // SetUp runs on the same thread as the test body and its frames, which makes this the id
        // to expect in callbacks.
        mainThread = std::this_thread::get_id();
    }
    void TearDown() override {
        server.reset();
        EngineTest::TearDown();
    }

    // The callback keeps a reference to out, so the Outcome has to outlive the request. A null
    // response, as for a timeout or an abort, is recorded as status 0 with an empty body.
    std::shared_ptr<HttpRequest> Make(const std::string& url, Outcome& out, HttpMethod method = HttpMethod::Get) {
        return HttpRequest::Create(url, method, [this, &out](HttpRequest& r, HttpResponse* response) {
            ++out.calls;
            out.state = r.State();
            out.hadResponse = response != nullptr;
            out.status = response ? response->StatusCode() : 0;
            out.body = response ? response->DataAsText() : "";
            out.onMainThread = std::this_thread::get_id() == mainThread;
            out.insideFrame = engine->inFrame();
        });
    }
    // Waiting has to run frames, since sleeping alone would not deliver a callback. The test is
    // for at least the given number of calls; exact counts are checked separately by the callers.
    bool WaitFor(const Outcome& out, int calls = 1) {
        return testsupport::RunFramesUntil(*engine, [&] { return out.calls >= calls; });
    }

    std::unique_ptr<LocalHttpServer> server;
    std::thread::id mainThread;
};

TEST_F(HttpLibraryTest, TheFinishCallbackRunsOnTheMainThreadInsideAFrame) {
    Outcome out;
    auto request = Make(server->Url("/a-while"), out, HttpMethod::Post);
    request->SetHeader("authorization", "token-1");
    request->SetHeader("Content-Type", "application/json");
    request->SetRawData("{\"Score\":12.5}");
    request->Send();
    EXPECT_EQ(out.calls, 0);

    // The server answers 100 ms after the request while no frame runs: the
    // callback waits for the next frame.
    ASSERT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return !server->Requests().empty(); }));
    ASSERT_TRUE(server->WaitForResponses(1, 5000ms));
    EXPECT_EQ(out.calls, 0);

    ASSERT_TRUE(WaitFor(out));
    EXPECT_TRUE(out.onMainThread);
    EXPECT_TRUE(out.insideFrame);
    EXPECT_EQ(out.state, HttpRequestState::Finished);
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.body, "done");
    // The lookup ignores case, as the server sent X-Got. The value is the token set on the
    // request, so this also shows that the request header went out.
    EXPECT_EQ(request->Response()->GetFirstHeaderValue("x-got"), "token-1");
    EXPECT_TRUE(request->Response()->IsSuccess());

    const auto seen = server->Requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "{\"Score\":12.5}");
    EXPECT_EQ(seen.Header("Content-Type"), "application/json");
    // Extra frames give a wrongly repeated callback the chance to show up.
    engine->RunFrames(5);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(HttpLibrary::PendingCount(), 0);
}

TEST_F(HttpLibraryTest, APostWithoutContentTypeSendsNone) {
    Outcome out;
    auto request = Make(server->Url("/score"), out, HttpMethod::Post);
    request->SetRawData("{}");
    request->Send();
    ASSERT_TRUE(WaitFor(out));
    // The client must not fill in a type of its own; a header that was not sent reads as empty on
    // the server.
    EXPECT_EQ(server->Requests().at(0).Header("Content-Type"), "");
}

// One way for a request to end. The status is 0 for each state other than Finished, because the
// callback then gets no response.
struct EndCase {
    const char* name;
    std::string path;  // on the test server; "refused" for a closed port, "ftp" for another scheme
    HttpRequestState state;
    int status;
};

class HttpEndStateTest : public HttpLibraryTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HttpEndStateTest, EveryEndStateReachesTheCallbackOnce) {
    const EndCase& c = GetParam();
    HttpSettings settings;
    // Short enough for /slow, which waits 1500 ms, to time out quickly. The abort case uses the
    // same route, so its abort after two frames has to come before this limit.
    settings.requestTimeout = 250ms;
    HttpLibrary::SetSettings(settings);

    std::string url = server->Url(c.path);
    nettest::RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    // The two marker words are no real paths, so the address built from them above is replaced
    // here.
    if (c.path == "refused") url = closed.Url("/x");
    if (c.path == "ftp") url = "ftp://127.0.0.1/x";

    Outcome out;
    auto request = Make(url, out);
    request->Send();
    if (c.state == HttpRequestState::Aborted) {
        engine->RunFrames(2);
        request->Abort();
        EXPECT_EQ(out.calls, 0);  // the callback comes from the frame loop
    }
    ASSERT_TRUE(WaitFor(out));
    // A request that was aborted or timed out could still end a second time when its transfer
    // closes; these frames would reveal that.
    engine->RunFrames(3);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.state, c.state);
    EXPECT_EQ(out.hadResponse, c.state == HttpRequestState::Finished);
    EXPECT_EQ(out.status, c.status);
    EXPECT_TRUE(out.onMainThread);
    if (c.state == HttpRequestState::Error || c.state == HttpRequestState::TimedOut) {
        EXPECT_FALSE(request->Exception().empty());
    }
}

// An error status from the server still counts as Finished: the 404 row has a response and its
// code. Error is for exchanges that broke or could not start, which includes a body cut short
// after a 200 status line.
INSTANTIATE_TEST_SUITE_P(Cases, HttpEndStateTest,
                         ::testing::Values(EndCase{"Ok", "/score", HttpRequestState::Finished, 200},
                                           EndCase{"NotFound", "/nothing", HttpRequestState::Finished, 404},
                                           EndCase{"SlowAnswerTimesOut", "/slow", HttpRequestState::TimedOut, 0},
                                           EndCase{"Aborted", "/slow", HttpRequestState::Aborted, 0},
                                           EndCase{"ConnectionDropped", "/drop", HttpRequestState::Error, 0},
                                           EndCase{"BodyCutShort", "/cut", HttpRequestState::Error, 0},
                                           EndCase{"ConnectionRefused", "refused", HttpRequestState::Error, 0},
                                           EndCase{"OtherScheme", "ftp", HttpRequestState::Error, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three pings are sent one after another. With keep-alive they share 1 connection, without it each
// opens its own, which makes 3.
TEST_F(HttpLibraryTest, KeptAliveConnectionsAreReused) {
    struct Case {
        bool keepAlive;
        int connections;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 3}}) {
        // A new server for each row starts the connection count at zero and leaves no open
        // connection from the previous row to reuse.
        LocalHttpServer own;
        own.Route("/ping", [](const LocalHttpServer::Request&) { return LocalHttpServer::Response(200, "pong"); });
        HttpSettings settings;
        settings.keepAliveDefaultValue = c.keepAlive;
        HttpLibrary::SetSettings(settings);
        for (int i = 0; i < 3; ++i) {
            Outcome out;
            // The returned pointer is dropped at once, so the library has to keep a sent request
            // alive until its callback has run.
            Make(own.Url("/ping"), out)->Send();
            // Waiting before the next send matters: overlapping requests could open further
            // connections even with keep-alive on.
            ASSERT_TRUE(WaitFor(out));
            EXPECT_EQ(out.status, 200);
        }
        EXPECT_EQ(own.connectionsAccepted(), c.connections) << "keep-alive " << c.keepAlive;
    }
}

TEST_F(HttpLibraryTest, ConnectionsPerServerAreLimited) {
    HttpSettings settings;
    // Three requests that each take 100 ms are sent together and would overlap without this limit.
    // The server's highest number of open connections shows that they queued, and the joined
    // bodies show that none was lost.
    settings.maxConnectionPerServer = 1;
    HttpLibrary::SetSettings(settings);
    Outcome a, b, c;
    Make(server->Url("/a-while"), a)->Send();
    Make(server->Url("/a-while"), b)->Send();
    Make(server->Url("/a-while"), c)->Send();
    ASSERT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return a.calls + b.calls + c.calls == 3; }));
    EXPECT_EQ(a.body + b.body + c.body, "donedonedone");
    EXPECT_EQ(server->maxOpenConnections(), 1);
}

TEST_F(HttpLibraryTest, CookiesAreSentBackOnlyWhenEnabled) {
    for (bool enabled : {true, false}) {
        HttpSettings settings;
        settings.isCookiesEnabled = enabled;
        HttpLibrary::SetSettings(settings);
        // Without this the cookie stored in the enabled round could still be there in the disabled
        // one.
        HttpLibrary::ClearCookies();
        Outcome set, echo;
        Make(server->Url("/set-cookie"), set)->Send();
        ASSERT_TRUE(WaitFor(set));
        Make(server->Url("/cookie"), echo)->Send();
        ASSERT_TRUE(WaitFor(echo));
        // The name and value come back, without the Path attribute, which is meant for the client.
        EXPECT_EQ(echo.body, enabled ? "session=abc" : "") << enabled;
    }
}

TEST_F(HttpLibraryTest, RequestsGoThroughTheConfiguredProxy) {
    server->Route("/api/rating",
                  [](const LocalHttpServer::Request& r) { return LocalHttpServer::Response(200, r.target); });
    HttpSettings settings;
    // The test server plays the proxy. A client sends a proxy the full address as the request
    // target, which the route returns as its body. Names under .invalid do not resolve, so an
    // answer can only have come this way.
    settings.proxy = server->Url();
    HttpLibrary::SetSettings(settings);
    Outcome out;
    Make("http://leaderboard.invalid/api/rating?limit=0&from=0", out)->Send();
    ASSERT_TRUE(WaitFor(out));
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.body, "http://leaderboard.invalid/api/rating?limit=0&from=0");
}

TEST_F(HttpLibraryTest, ACallbackMaySendTheNextRequest) {
    // Declared outside the callback, because the second request finishes in a later step, after
    // the first callback has returned.
    Outcome second;
    std::shared_ptr<HttpRequest> next;
    auto first = HttpRequest::Create(server->Url("/score"), [&](HttpRequest&, HttpResponse* response) {
        // A failed assertion leaves just this lambda; the second request is then not sent and the
        // wait below fails too.
        ASSERT_NE(response, nullptr);
        next = Make(server->Url("/score"), second);
        next->Send();
    });
    first->Send();
    ASSERT_TRUE(WaitFor(second));
    EXPECT_EQ(second.status, 200);
}

TEST_F(HttpLibraryTest, InvalidHeadersAndASecondSendAreRefused) {
    Outcome out;
    auto request = Make(server->Url("/score"), out);
    // The line break would end the header and start a second one, X-Admin. The refusal leaves the
    // request usable, as it is sent right after.
    EXPECT_THROW(request->SetHeader("authorization", "t\r\nX-Admin: 1"), std::invalid_argument);
    request->Send();
    // A repeated send is logged as an error and does not throw; the first transfer goes on and
    // reports once.
    request->Send();
    EXPECT_TRUE(log->Contains(LogType::Error, "already been sent"));
    ASSERT_TRUE(WaitFor(out));
    engine->RunFrames(3);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(server->Requests().size(), 1u);
}

}  // namespace

namespace {

// A value may hold commas of its own; only a repeated header has a second value.
TEST_F(HttpLibraryTest, TheFirstHeaderValueIsTheWholeFirstValue) {
    Outcome out;
    auto request = Make(server->Url("/dated"), out);
    request->Send();
    ASSERT_TRUE(WaitFor(out));
    ASSERT_EQ(out.state, HttpRequestState::Finished);
    const HttpResponse& response = *request->Response();
    // Cutting at the first comma would return just "Wed".
    EXPECT_EQ(response.GetFirstHeaderValue("x-when"), "Wed, 21 Oct 2015 07:28:00 GMT");
    EXPECT_EQ(response.GetFirstHeaderValue("X-Tag"), "first, part");
    // The header map joins repeated values with a comma and a space, so the border between the two
    // is no longer visible there.
    EXPECT_EQ(response.Headers().at("X-Tag"), "first, part, second");
    EXPECT_EQ(response.GetFirstHeaderValue("X-Absent"), "");
}

}  // namespace

namespace {

TEST_F(HttpLibraryTest, AnswersAreBoundedInSizeTimeAndWhereTheyMayLead) {
    const std::uint64_t cap = HttpLibrary::Settings().maxResponseBytes;
    EXPECT_EQ(cap, 1024u * 1024u);
    // One byte over the limit must fail, while the next route sends exactly the limit, 1048576
    // bytes, and must pass. Together they pin the border.
    server->Route("/flood", [cap](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response(200, std::string(cap + 1, 'x'));
    });
    server->Route("/full", [cap](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response(200, std::string(cap, 'x'));
    });
    // The query picks the status: 307 asks the client to repeat the method and body at the new
    // address, while 302 is the common redirect for reads.
    server->Route("/moved", [this](const LocalHttpServer::Request& r) {
        return LocalHttpServer::Response(r.query == "temporary" ? 307 : 302, "", {{"Location", server->Url("/score")}});
    });
    server->Route("/silent", [](const LocalHttpServer::Request&) {
        LocalHttpServer::Response res(200, "late");
        res.delay = 3000ms;
        return res;
    });

    struct Case {
        const char* name;
        std::string path;
        HttpMethod method;
        bool token;
        HttpRequestState state;
        int status;
    };
    // The redirected token and post rows stop at the redirect itself and finish with its 302 or
    // 307, so neither the authorization header nor the body is passed on to the target. The flood
    // row has status 0 because an oversized answer gives the callback no response.
    const Case cases[] = {
        {"flood", "/flood", HttpMethod::Get, false, HttpRequestState::Error, 0},
        {"full", "/full", HttpMethod::Get, false, HttpRequestState::Finished, 200},
        {"redirected read", "/moved", HttpMethod::Get, false, HttpRequestState::Finished, 200},
        {"redirected token", "/moved", HttpMethod::Get, true, HttpRequestState::Finished, 302},
        {"redirected post", "/moved?temporary", HttpMethod::Post, false, HttpRequestState::Finished, 307},
        {"silent", "/silent", HttpMethod::Get, false, HttpRequestState::TimedOut, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is shared by the rows and keeps adding to its list, so requests are counted
        // from here.
        const std::size_t before = server->Requests().size();
        Outcome out;
        auto request = Make(server->Url(c.path), out, c.method);
        if (c.token) request->SetHeader("authorization", "token-1");
        if (c.method == HttpMethod::Post) request->SetRawData("{\"nickname\":\"n\"}");
        // Well below the 3000 ms delay of /silent. The other rows keep the default, so a slow
        // machine does not cut off the large body.
        if (c.state == HttpRequestState::TimedOut) request->timeout = 500ms;
        request->Send();
        ASSERT_TRUE(WaitFor(out));
        EXPECT_EQ(out.state, c.state) << request->Exception();
        EXPECT_EQ(out.status, c.status);
        if (c.state == HttpRequestState::Finished && c.status == 200) {
            EXPECT_FALSE(out.body.empty());
        }
        // Only a plain read went on to the redirect's target.
        const auto seen = server->Requests();
        // The request itself makes before + 1; one more means that the redirect's target was asked
        // too.
        const bool followed = seen.size() > before + 1;
        EXPECT_EQ(followed, std::string(c.name) == "redirected read");
    }
    EXPECT_EQ(HttpLibrary::PendingCount(), 0);
}

}  // namespace
