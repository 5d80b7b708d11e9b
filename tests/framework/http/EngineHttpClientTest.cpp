/*
 * Runs the HTTP client against a local server while pumping engine frames, and checks both what
 * the caller gets back and what the server recorded. The fixture starts the server with a few
 * fixed routes and points the client's endpoint at it; tests add further routes before they send.
 * A send yields a task, so frames have to run until that task completes before its outcome is
 * read. Failed exchanges are expected as a response with code 0, whereas cancellation is expected
 * as a canceled task.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/http/EngineHttpClient.h"
#include "framework/http/HttpExtensions.h"
#include "platform/net/WebRequest.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"
#include "support/RealTimeFrames.h"

using namespace Modules::Http;
using testsupport::LocalHttpServer;
using namespace std::chrono_literals;

namespace {

class EngineHttpClientTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server = std::make_unique<LocalHttpServer>();
        // The tag is sent in quotes, so a test can tell whether the client strips them.
        server->Route("/hello", [](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response{200, "hi there", {{"ETag", "\"v1\""}, {"X-Answer", "42"}}};
        });
        // Echoes the request's Content-Type back under another header name, so a test can see from
        // the response which type really went over the wire.
        server->Route("/echo", [](const LocalHttpServer::Request& r) {
            return LocalHttpServer::Response{201, r.body, {{"X-Content-Type", r.Header("Content-Type")}}};
        });
        server->Route("/slow", [](const LocalHttpServer::Request&) {
            LocalHttpServer::Response res{200, "late"};
            // Long enough for a test to cancel after the request has arrived and before any answer
            // does.
            res.delay = 3000ms;
            return res;
        });
        server->Route("/drop", [](const LocalHttpServer::Request&) {
            LocalHttpServer::Response res;
            res.dropConnection = true;
            return res;
        });
        // Two trailing slashes on purpose: the client has to drop both, or "/geo" would join to
        // "/api///geo".
        client = std::make_unique<EngineHttpClient>(server->Url("/api//"));
    }
    void TearDown() override {
        server.reset();
        EngineTest::TearDown();
    }
    // Pumps frames until the task completes, then hands out its response. It reads Result(), so it
    // suits sends that end with a response, including one with code 0; a send expected to be
    // canceled goes through Settle.
    template <class T>
    std::shared_ptr<T> Finish(engine::Task<std::shared_ptr<T>> task) {
        EXPECT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Waits like Finish but leaves Result() alone, so the caller can ask how the task ended.
    template <class T>
    void Settle(const engine::Task<T>& task) {
        EXPECT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return task.IsCompleted(); }));
    }
    std::string File(const std::string& name) const { return dataDir() + "/" + name; }

    std::unique_ptr<LocalHttpServer> server;
    std::unique_ptr<EngineHttpClient> client;
};

TEST_F(EngineHttpClientTest, UrlsBeginningWithASlashAreRelativeToTheEndpointWithoutItsTrailingSlashes) {
    EXPECT_EQ(client->Endpoint(), server->Url("/api"));
    EXPECT_EQ(client->Get("/geo")->Url(), server->Url("/api/geo"));
    // A URL that does not start with a slash is taken as it is, without the endpoint in front.
    EXPECT_EQ(client->Get("https://example.org/x")->Url(), "https://example.org/x");
    EXPECT_THROW(client->Get(""), engine::ArgumentException);
}

TEST_F(EngineHttpClientTest, QueryValuesArePercentEncodedAndJoinAnExistingQueryWithAnAmpersand) {
    struct Case {
        std::string url;
        std::vector<std::pair<std::string, std::string>> parameters;
        std::string expected;
    };
    // Names and values are both encoded: the value "1&admin=true" becomes "1%26admin%3Dtrue" and
    // so cannot add a parameter of its own. A space turns into %20, not a plus sign. The last row
    // also fixes the order: "q" stays ahead of "a b", so parameters keep the order in which they
    // were set and are not sorted.
    const Case cases[] = {
        {"http://h/p", {}, "http://h/p"},
        {"http://h/p", {{"a", "1"}, {"b", "x y"}}, "http://h/p?a=1&b=x%20y"},
        {"http://h/p?k=v", {{"a", "1"}}, "http://h/p?k=v&a=1"},
        {"http://h/p", {{"q", "1&admin=true"}, {"a b", "#"}}, "http://h/p?q=1%26admin%3Dtrue&a%20b=%23"},
    };
    for (const Case& c : cases) {
        HttpDictionary parameters;
        for (const auto& [k, v] : c.parameters) parameters.Set(k, v);
        EXPECT_EQ(BuildUrl(c.url, parameters), c.expected) << c.url;
    }
}

TEST_F(EngineHttpClientTest, GetSendsTheHeadersAndReadsCodeBodyAndUnquotedETag) {
    // Has to come before Get: a request does not pick up a header that the client is given later.
    HttpClientExtensions::SetBasicAuthorizationToken(*client, "c2VjcmV0");
    auto request = client->Get(server->Url("/hello"));
    HttpRequestExtensions::SetHeader(request, "X-One", std::string("1"));
    HttpRequestExtensions::SetParameter(request, "n", 5);
    HttpRequestExtensions::SetParameter(request, "s", "x y");

    auto response = Finish(HttpOperationExtensions::SendAsync(*request));
    EXPECT_EQ(response->ResponseCode(), 200);
    EXPECT_EQ(response->Body(), "hi there");
    // The server sent the tag with its quotes; the accessor returns it bare.
    EXPECT_EQ(response->ETag(), "v1");
    // The server wrote "X-Answer", so the lookup has to ignore case.
    EXPECT_EQ(HttpResponseExtensions::GetHeader(*response, "x-answer"), "42");

    auto seen = server->Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].query, "n=5&s=x%20y");
    EXPECT_EQ(seen[0].Header("Authorization"), "Basic c2VjcmV0");
    EXPECT_EQ(seen[0].Header("X-One"), "1");
    // The token goes out in a header but must not show up in any log message.
    for (const auto& entry : log->entries()) EXPECT_EQ(entry.message.find("c2VjcmV0"), std::string::npos);
}

TEST_F(EngineHttpClientTest, AHeaderSetOnOneRequestStaysOffTheClientAndLaterRequests) {
    // Takes the bare tag and adds the quotes itself, the reverse of what ETag() does on a
    // response, so a tag read from one answer can be passed straight into the next request.
    auto first = HttpGetRequestExtensions::IfNonMatch(client->Get(server->Url("/hello")), "v1");
    HttpRequestExtensions::SetHeader(first, "Content-Type", std::string("text/plain"));
    EXPECT_EQ(HttpRequestExtensions::GetHeader(*first, "If-None-Match"), "\"v1\"");
    Finish(first->SendAsync({}));
    Finish(client->Get(server->Url("/hello"))->SendAsync({}));

    auto seen = server->Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Header("If-None-Match"), "\"v1\"");
    // The second request comes from the same client, so a value here would mean the first request
    // had written into headers shared with the client.
    EXPECT_EQ(seen[1].Header("If-None-Match"), "");
    EXPECT_EQ(seen[1].Header("Content-Type"), "");
    EXPECT_FALSE(HttpClientExtensions::GetHeader(*client, "If-None-Match"));
}

TEST_F(EngineHttpClientTest, ARequestTakesTheClientsAuthorizationWhenAskedAndMissingValuesChangeNothing) {
    auto request = client->Get(server->Url("/hello"));
    // Set after the request was made, so the request lacks it until UseAuthorizationHeader copies
    // it over.
    HttpClientExtensions::SetHeader(*client, "Authorization", "Basic later");
    EXPECT_FALSE(HttpRequestExtensions::GetHeader(*request, "Authorization"));
    HttpRequestExtensions::UseAuthorizationHeader(request);
    EXPECT_EQ(HttpRequestExtensions::GetHeader(*request, "Authorization"), "Basic later");

    // A missing value means "leave this out": nothing is stored and nothing is thrown. An empty
    // name is different and throws even when a value is given.
    HttpRequestExtensions::SetHeader(request, "X", std::nullopt);
    HttpRequestExtensions::SetParameter(request, "p", std::nullopt);
    EXPECT_FALSE(HttpRequestExtensions::GetHeader(*request, "X"));
    EXPECT_TRUE(request->Parameters().empty());
    EXPECT_THROW(HttpRequestExtensions::SetHeader(request, "", std::string("v")), engine::ArgumentNullException);
    EXPECT_THROW(HttpClientExtensions::GetHeader(*client, ""), engine::ArgumentNullException);
}

TEST_F(EngineHttpClientTest, PostSendsTheBodyAsJsonUnlessTheHeadersNameAContentType) {
    auto plain = client->Post(server->Url("/echo"), "{\"a\":1}");
    auto typed = client->Post(server->Url("/echo"), "a=1");
    // An explicit type takes the place of the JSON default that the other request falls back to.
    HttpRequestExtensions::SetHeader(typed, "Content-Type", std::string("application/x-www-form-urlencoded"));

    auto first = Finish(plain->SendAsync({}));
    auto second = Finish(typed->SendAsync({}));
    EXPECT_EQ(first->ResponseCode(), 201);
    EXPECT_EQ(first->Body(), "{\"a\":1}");
    EXPECT_EQ(HttpResponseExtensions::GetHeader(*first, "X-Content-Type"), "application/json");
    EXPECT_EQ(HttpResponseExtensions::GetHeader(*second, "X-Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(server->Requests().at(0).method, "POST");
}

TEST_F(EngineHttpClientTest, ADownloadKeepsItsFileOnlyForA200AndAnExistingCopySurvivesEveryOtherAnswer) {
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Each status runs twice, first with no file at the target and then over an old copy. The
    // "-old" suffix keeps the two passes on separate paths, so a file kept by the first pass
    // cannot affect the second.
    for (bool existing : {false, true}) {
        for (int status : {200, 304, 400, 401, 500}) {
            SCOPED_TRACE(std::to_string(status) + (existing ? " over an existing copy" : ""));
            std::string path = "/file" + std::to_string(status);
            server->Route(path, [status](const LocalHttpServer::Request&) {
                // A 304 answer has no body in HTTP, so the route sends none for it.
                return LocalHttpServer::Response{status, status == 304 ? "" : "body of " + std::to_string(status)};
            });
            std::string out = File("out" + std::to_string(status) + (existing ? "-old" : "") + ".bin");
            // The temporary stream closes at the end of this statement, so the old copy is written
            // out before the download starts.
            if (existing) std::ofstream(out) << "old copy";
            auto response = Finish(client->DownloadFile(server->Url(path), out)->SendAsync({}));
            EXPECT_EQ(response->ResponseCode(), status);
            // The response names the requested path even when no file was kept there.
            EXPECT_EQ(response->OutputPath(), out);
            if (status == 200) {
                EXPECT_EQ(read(out), "body of 200");
            } else if (existing) {
                EXPECT_EQ(read(out), "old copy");
            } else {
                EXPECT_FALSE(std::filesystem::exists(out));
            }
            // Whatever the status, no ".part" file may remain beside the target.
            EXPECT_FALSE(std::filesystem::exists(out + ".part"));
        }
    }
}

TEST_F(EngineHttpClientTest, NoAnswerIsCodeZeroWithTheNetworkErrorLogged) {
    // The dropped connection still completes the task with a response, so callers detect it by the
    // code and not by an exception.
    auto response = Finish(client->Get(server->Url("/drop"))->SendAsync({}));
    EXPECT_EQ(response->ResponseCode(), 0);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Network exception"));
}

TEST_F(EngineHttpClientTest, CancellingWhileWaitingFailsTheTaskAbortsAndDeletesTheDownload) {
    engine::CancellationTokenSource source;
    std::string out = File("slow.bin");
    auto task = client->DownloadFile(server->Url("/slow"), out)->SendAsync(source.Token());
    // Waits until the server has recorded the request, so that the cancellation hits a transfer in
    // progress and not one that has yet to leave.
    ASSERT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return !server->Requests().empty(); }));
    source.Cancel();
    Settle(task);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(std::filesystem::exists(out));
    // The canceled task alone would not show that the transfer stopped; the count of active
    // requests does.
    EXPECT_EQ(engine::WebRequest::activeCount(), 0);
}

TEST_F(EngineHttpClientTest, AnAnswerCutShortIsNoAnswerAndLeavesNoFile) {
    server->Route("/cut", [](const LocalHttpServer::Request&) {
        // Status and ETag are set although the body is cut, so the checks below can show that
        // neither reaches the caller.
        LocalHttpServer::Response res{200, "part of a body", {{"ETag", "\"v2\""}}};
        res.truncateBody = true;
        return res;
    });
    std::string out = File("cut.bin");
    auto download = Finish(client->DownloadFile(server->Url("/cut"), out)->SendAsync({}));
    EXPECT_EQ(download->ResponseCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(download->Headers().empty());
    EXPECT_EQ(download->ETag(), std::nullopt);
    // What arrived of the answer is not handed on as if it were the answer.
    for (auto get : {Finish(client->Get(server->Url("/cut"))->SendAsync({})),
                     Finish(client->Get(server->Url("/drop"))->SendAsync({}))}) {
        // Both failures must look the same to the caller: code 0 and no body, headers or tag, even
        // though "/cut" had announced a 200.
        EXPECT_EQ(get->ResponseCode(), 0);
        EXPECT_EQ(get->Body(), std::nullopt);
        EXPECT_TRUE(get->Headers().empty());
        EXPECT_EQ(get->ETag(), std::nullopt);
    }
    auto post = Finish(client->Post(server->Url("/cut"), "{}")->SendAsync({}));
    EXPECT_EQ(post->ResponseCode(), 0);
    EXPECT_EQ(post->Body(), std::nullopt);
    EXPECT_TRUE(post->Headers().empty());
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Network exception"));
}

TEST_F(EngineHttpClientTest, RedirectsAreAnsweredNotFollowed) {
    for (int status : {301, 302, 307, 308}) {
        std::string path = "/moved" + std::to_string(status);
        // Points at "/hello", which would answer 200 if the client followed the redirect.
        server->Route(path, [status, this](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response{status, "", {{"Location", server->Url("/hello")}}};
        });
        auto get = Finish(client->Get(server->Url(path))->SendAsync({}));
        EXPECT_EQ(get->ResponseCode(), status);
        auto post = Finish(client->Post(server->Url(path), R"({"userId":"u1"})")->SendAsync({}));
        EXPECT_EQ(post->ResponseCode(), status);
    }
    // The codes show what the caller saw; the server's record shows that no second request was
    // made behind its back, for GET or for POST.
    for (const auto& r : server->Requests()) EXPECT_NE(r.path, "/hello");
}

TEST_F(EngineHttpClientTest, AnAnswerPastTheSizeLimitIsNoAnswerAndEncodingsAreNotInflated) {
    // One byte over the limit is the smallest size refused; the "/full" route below sends exactly
    // the limit and must pass.
    server->Route("/big", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, std::string(EngineHttpClient::DefaultMaxResponseBytes + 1, 'x')};
    });
    server->Route("/full", [](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, std::string(EngineHttpClient::DefaultMaxResponseBytes, 'x')};
    });
    EXPECT_EQ(Finish(client->Get(server->Url("/big"))->SendAsync({}))->ResponseCode(), 0);
    auto full = Finish(client->Get(server->Url("/full"))->SendAsync({}));
    EXPECT_EQ(full->ResponseCode(), 200);
    EXPECT_EQ(full->Body()->size(), EngineHttpClient::DefaultMaxResponseBytes);
    // "hi there" is 8 bytes, so a limit of 4 refuses it, for a plain GET and for a download alike.
    client->SetMaxResponseBytes(4);
    EXPECT_EQ(Finish(client->Get(server->Url("/hello"))->SendAsync({}))->ResponseCode(), 0);
    std::string out = File("big.bin");
    EXPECT_EQ(Finish(client->DownloadFile(server->Url("/hello"), out)->SendAsync({}))->ResponseCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Network exception"));

    // A gzip answer (of "hello\n") comes as its bytes, asked for by nobody.
    const std::string gzip(
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\x48\xcd\xc9\xc9\xe7\x02\x00\x20\x30\x3a\x36\x06\x00\x00\x00", 26);
    server->Route("/gzip", [gzip](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, gzip, {{"Content-Encoding", "gzip"}}};
    });
    // Undoes the limit of 4 set above, which would refuse the 26 bytes of this answer.
    client->SetMaxResponseBytes(EngineHttpClient::DefaultMaxResponseBytes);
    auto zipped = Finish(client->Get(server->Url("/gzip"))->SendAsync({}));
    EXPECT_EQ(zipped->ResponseCode(), 200);
    EXPECT_EQ(*zipped->Body(), gzip);
    // The client did not offer to accept any encoding, which fits with its passing the bytes on
    // unchanged.
    EXPECT_EQ(server->Requests().back().Header("Accept-Encoding"), "");
}

}  // namespace
