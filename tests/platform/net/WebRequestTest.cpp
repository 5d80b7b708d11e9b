/*
 * Runs WebRequest against local HTTP and TLS servers, a closed port and local files. A test
 * creates a request, sets headers or limits, calls SendWebRequest and then polls isDone, mostly
 * while running frames, before it reads the result, code, text and error. Remote transfers advance
 * with the frames or with the polling itself; local files and immediate failures are done when the
 * send returns. The server's list of requests shows what really went out.
 */
#include <unistd.h>

#include <fstream>
#include <thread>

#include "NetTestSupport.h"
#include "platform/net/WebRequest.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"
#include "support/LocalTlsServer.h"
#include "support/RealTimeFrames.h"

using namespace engine;
using testsupport::LocalHttpServer;
using namespace std::chrono_literals;

namespace {

class WebRequestTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server = std::make_unique<LocalHttpServer>();
        server->Route("/hello", [](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response{200, "hi there", {{"X-Answer", "42"}, {"ETag", "\"v1\""}}};
        });
        server->Route("/echo", [](const LocalHttpServer::Request& r) {
            return LocalHttpServer::Response{201, r.body, {{"X-Content-Type", r.Header("Content-Type")}}};
        });
        // Delayed far beyond the 200 ms timeouts used below, and long enough to abort a request in
        // progress.
        server->Route("/slow", [](const LocalHttpServer::Request&) {
            LocalHttpServer::Response res{200, "late"};
            res.delay = 1500ms;
            return res;
        });
        // Points from HTTP to a local file, which a client that follows redirects blindly would
        // read and return as the answer.
        server->Route("/to-file", [](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response{302, "", {{"Location", "file:///etc/hostname"}}};
        });
    }
    void TearDown() override {
        server.reset();
        EngineTest::TearDown();
    }
    // Runs frames until the request is done; success and failure both count, so callers check the
    // result afterwards.
    bool Finish(WebRequest& r) {
        return testsupport::RunFramesUntil(*engine, [&] { return r.isDone(); });
    }

    std::unique_ptr<LocalHttpServer> server;
};

TEST_F(WebRequestTest, GetSendsHeadersAndReadsStatusHeadersAndBody) {
    auto r = WebRequest::Get(server->Url("/hello?x=1"));
    r->SetRequestHeader("X-Token", "abc");
    r->SendWebRequest();
    // The answer may already be in by now; what is ruled out is a request that says it is done
    // while its text is still empty.
    EXPECT_FALSE(r->isDone() && r->text().empty());
    ASSERT_TRUE(Finish(*r));

    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "hi there");
    EXPECT_EQ(r->downloadedBytes(), 8u);
    EXPECT_EQ(r->error(), "");
    // Header lookup ignores case, as the server sent X-Answer.
    EXPECT_EQ(r->GetResponseHeader("x-answer"), "42");
    EXPECT_EQ(r->GetResponseHeaders().at("ETag"), "\"v1\"");
    ASSERT_EQ(server->Requests().size(), 1u);
    const auto seen = server->Requests()[0];
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.target, "/hello?x=1");
    EXPECT_EQ(seen.Header("X-Token"), "abc");
}

TEST_F(WebRequestTest, PostSendsTheRawBodyWithItsContentType) {
    struct Case {
        std::string contentType;
        std::string body;
    };
    // The rows cover a typed body, a body without a type and a type without a body.
    for (const Case& c : {Case{"application/json", "{\"a\":1}"}, Case{"", "raw bytes"}, Case{"text/plain", ""}}) {
        auto r = WebRequest::Post(server->Url("/echo"), c.body, c.contentType);
        r->SendWebRequest();
        ASSERT_TRUE(Finish(*r)) << c.contentType;
        EXPECT_EQ(r->responseCode(), 201);
        EXPECT_EQ(r->text(), c.body);
        // No content type given: none goes out.
        EXPECT_EQ(r->GetResponseHeader("X-Content-Type"), c.contentType);
        // The server is shared by the rows, so the newest entry belongs to this one.
        EXPECT_EQ(server->Requests().back().method, "POST");
    }
}

TEST_F(WebRequestTest, AnErrorStatusIsAnHttpErrorWithItsBody) {
    auto r = WebRequest::Get(server->Url("/missing"));
    r->SendWebRequest();
    ASSERT_TRUE(Finish(*r));
    // The exchange itself worked, so this is a protocol error and not a network error. The body
    // stays readable, and the error text is the status line.
    EXPECT_EQ(r->result(), WebRequestResult::ProtocolError);
    EXPECT_TRUE(r->isHttpError());
    EXPECT_FALSE(r->isNetworkError());
    EXPECT_EQ(r->responseCode(), 404);
    EXPECT_EQ(r->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(r->text(), "not found");
}

TEST_F(WebRequestTest, FailuresWithoutAnAnswerAreNetworkErrors) {
    nettest::RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    const std::string refused = closed.Url("/hello");

    auto timedOut = WebRequest::Get(server->Url("/slow"));
    timedOut->SetTimeout(200ms);
    auto noServer = WebRequest::Get(refused);
    auto redirected = WebRequest::Get(server->Url("/to-file"));
    auto ftp = WebRequest::Get("ftp://127.0.0.1/file");
    // They are started together before any is waited for, so one failing must not disturb the
    // others.
    for (auto* r : {timedOut.get(), noServer.get(), redirected.get(), ftp.get()}) r->SendWebRequest();

    for (auto* r : {timedOut.get(), noServer.get(), redirected.get(), ftp.get()}) {
        ASSERT_TRUE(Finish(*r)) << r->url();
        EXPECT_TRUE(r->isNetworkError()) << r->url();
        EXPECT_FALSE(r->error().empty()) << r->url();
        // A redirect to a local file is not followed.
        EXPECT_EQ(r->text(), "") << r->url();
    }
    EXPECT_EQ(noServer->responseCode(), 0);
}

TEST_F(WebRequestTest, AServerWhoseCertificateIsNotTrustedGivesANetworkError) {
    testsupport::LocalTlsServer tls;
    auto r = WebRequest::Get(tls.Url("/hello"));
    r->SendWebRequest();
    ASSERT_TRUE(Finish(*r));
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_EQ(r->text(), "");
    // The handshake has to fail before any request is answered.
    EXPECT_EQ(tls.answered(), 0);
    // Refused for its certificate, not for want of a server.
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
}

TEST_F(WebRequestTest, AbortEndsARunningRequest) {
    auto r = WebRequest::Get(server->Url("/slow"));
    r->SendWebRequest();
    engine->RunFrames(3);
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(WebRequest::activeCount(), 1);
    r->Abort();
    // Abort takes effect at once, with no frame in between, and the active count drops with it.
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_EQ(WebRequest::activeCount(), 0);
    // Later frames must not replace the abort with the outcome of the cancelled transfer.
    engine->RunFrames(2);
    EXPECT_EQ(r->error(), "Request aborted");
}

TEST_F(WebRequestTest, ARemoteRequestAdvancesWhileTheCallerPollsWithoutFrames) {
    auto r = WebRequest::Get(server->Url("/hello"));
    r->SendWebRequest();
    bool done = false;
    // No frame runs here, so the transfer cannot depend on the frame loop. The loop allows at
    // least 2 s, 2000 polls with 1 ms sleeps, and stops at the first poll that reports the end.
    for (int i = 0; i < 2000 && !(done = r->isDone()); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(done);
    EXPECT_EQ(r->text(), "hi there");
}

// Sent from a worker while the frame loop advances every transfer.
TEST_F(WebRequestTest, ARequestSentFromAWorkerFinishesThroughTheFrames) {
    auto r = WebRequest::Get(server->Url("/hello"));
    std::thread worker([&] { r->SendWebRequest(); });
    // The polling may begin before the worker has sent anything, so an unsent request has to read
    // as not done.
    ASSERT_TRUE(Finish(*r));
    worker.join();
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(r->text(), "hi there");
}

TEST_F(WebRequestTest, GetToFileWritesTheBodyToThePath) {
    nettest::TempDir dir;
    const std::string out = dir.File("download.bin");
    auto r = WebRequest::GetToFile(server->Url("/hello"), out);
    r->SendWebRequest();
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->responseCode(), 200);
    // The body went to the file, so no text is held, yet the 8 bytes still count as downloaded.
    EXPECT_EQ(r->text(), "");
    EXPECT_EQ(r->downloadedBytes(), 8u);
    std::ifstream in(out);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(body, "hi there");

    // The parent folders do not exist, so the target cannot be opened. The send fails on the spot,
    // without a frame, and as a data problem and not a network one.
    auto bad = WebRequest::GetToFile(server->Url("/hello"), dir.File("no/such/folder/x"));
    bad->SendWebRequest();
    EXPECT_TRUE(bad->isDone());
    EXPECT_EQ(bad->result(), WebRequestResult::DataProcessingError);
}

TEST_F(WebRequestTest, LocalFileUrlsAreDoneWhenSendReturns) {
    nettest::TempDir dir;
    const std::string path = dir.File("guids");
    // The temporary stream closes at the end of this statement, so the content is on disk before a
    // request reads it.
    std::ofstream(path, std::ios::binary) << "{\"a\":\"b\"}";
    // Both prefixes must lead to the same file and the same 9 bytes.
    for (const std::string& url : {"file://" + path, "jar:file://" + path}) {
        auto r = WebRequest::Get(url);
        r->SendWebRequest();
        ASSERT_TRUE(r->isDone()) << url;
        EXPECT_EQ(r->result(), WebRequestResult::Success) << url;
        EXPECT_EQ(r->text(), "{\"a\":\"b\"}") << url;
        EXPECT_EQ(r->data().size(), 9u) << url;
        EXPECT_EQ(r->error(), "") << url;
    }
    auto missing = WebRequest::Get("jar:file://" + dir.File("absent.mp3"));
    missing->SendWebRequest();
    ASSERT_TRUE(missing->isDone());
    // A missing local file is reported as a network error, although no network is involved.
    EXPECT_TRUE(missing->isNetworkError());
    EXPECT_FALSE(missing->error().empty());
    EXPECT_TRUE(missing->data().empty());
}

TEST_F(WebRequestTest, HeadersThatWouldSplitTheRequestAreRefused) {
    auto r = WebRequest::Get(server->Url("/hello"));
    // Three refusals: a line break in the value would start a second header, a space is not
    // allowed in a name, and neither is an empty name. Quotes in a value are fine, as the last
    // line shows.
    EXPECT_THROW(r->SetRequestHeader("X-A", "1\r\nX-B: 2"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("X A", "1"), std::invalid_argument);
    EXPECT_THROW(r->SetRequestHeader("", "1"), std::invalid_argument);
    EXPECT_NO_THROW(r->SetRequestHeader("If-None-Match", "\"v1\""));
}

TEST_F(WebRequestTest, ASecondSendIsIgnored) {
    auto r = WebRequest::Get(server->Url("/hello"));
    r->SendWebRequest();
    // The repeated send is logged and has no other effect: the first transfer completes and the
    // server sees one request.
    r->SendWebRequest();
    ASSERT_TRUE(Finish(*r));
    EXPECT_TRUE(log->Contains(LogType::Error, "already been sent"));
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(WebRequestTest, RemoteAnswersAreBoundedInSizeTimeAndWhereTheyMayLead) {
    auto fresh = WebRequest::Get(server->Url("/hello"));
    EXPECT_EQ(fresh->timeout(), 30);
    // One byte above the default limit has to fail, and the next route, exactly at the limit, has
    // to pass.
    server->Route("/flood", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, std::string(WebRequest::DefaultMaxResponseBytes + 1, 'x')};
    });
    server->Route("/full", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, std::string(WebRequest::DefaultMaxResponseBytes, 'x')};
    });
    server->Route("/moved", [this](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{307, "", {{"Location", server->Url("/hello")}}};
    });
    struct Case {
        const char* name;
        std::unique_ptr<WebRequest> request;
        WebRequestResult result;
        long code;
        bool followed;
    };
    // Case owns its request through a unique_ptr and so cannot be copied, which an initializer
    // list would need; the rows are moved in one at a time.
    std::vector<Case> cases;
    cases.push_back(
        {"flood", WebRequest::Get(server->Url("/flood")), WebRequestResult::DataProcessingError, 200, false});
    cases.push_back({"full", WebRequest::Get(server->Url("/full")), WebRequestResult::Success, 200, false});
    cases.push_back({"read", WebRequest::Get(server->Url("/moved")), WebRequestResult::Success, 200, true});
    // A request that carries an authorization header stops at the redirect. That counts as Success
    // with code 307, so a caller has to look at the code to notice it.
    auto token = WebRequest::Get(server->Url("/moved"));
    token->SetRequestHeader("Authorization", "Bearer t");
    cases.push_back({"token", std::move(token), WebRequestResult::Success, 307, false});
    cases.push_back({"post", WebRequest::Post(server->Url("/moved"), std::string_view("{}"), "application/json"),
                     WebRequestResult::Success, 307, false});
    auto asked = WebRequest::Post(server->Url("/moved"), std::string_view("{}"), "application/json");
    // The same post as in the row before, but with redirects asked for: it goes on to /hello and
    // ends with 200.
    asked->SetFollowRedirects(true);
    cases.push_back({"asked", std::move(asked), WebRequestResult::Success, 200, true});
    auto silent = WebRequest::Get(server->Url("/slow"));
    silent->SetTimeout(200ms);
    cases.push_back({"silent", std::move(silent), WebRequestResult::ConnectionError, 0, false});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = server->Requests().size();
        c.request->SendWebRequest();
        ASSERT_TRUE(Finish(*c.request));
        EXPECT_EQ(c.request->result(), c.result) << c.request->error();
        EXPECT_EQ(c.request->responseCode(), c.code);
        // One request for the row itself gives before + 1; a followed redirect adds a second.
        EXPECT_EQ(server->Requests().size() > before + 1, c.followed);
    }
}

}  // namespace
