/*
 * Runs the download queue against a local HTTP server and checks order, retries, kept copies and
 * cancelling. An enqueued request waits its turn in a single run, is downloaded through the shared
 * client, and ends by completing or cancelling its task. That work moves on with the engine's
 * frames, so tests wait by running frames and not by sleeping. The route handlers note arrival
 * times in a list guarded by a mutex, from which the tests read the gaps between requests.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "framework/http/DownloadingQueue.h"
#include "framework/http/EngineHttpClient.h"
#include "platform/net/WebRequest.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"
#include "support/RealTimeFrames.h"

using namespace Modules::Http;
using testsupport::LocalHttpServer;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

class DownloadingQueueTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server = std::make_unique<LocalHttpServer>();
        client = std::make_shared<EngineHttpClient>(server->Url());
        queue = std::make_unique<DownloadingQueue>(client);
    }
    void TearDown() override {
        // The queue goes while the server and the engine are still there, as a run may be in
        // progress. The handlers use the fixture's members, so the server must be gone before
        // those are destroyed.
        queue.reset();
        server.reset();
        EngineTest::TearDown();
    }
    // A route that answers `response` and notes when each request came.
    void Serve(const std::string& path, LocalHttpServer::Response response) {
        // The response is captured by copy because the handler is called long after Serve has
        // returned.
        server->Route(path, [this, response](const LocalHttpServer::Request&) {
            std::lock_guard lock(mutex);
            // Noted before the answer's delay is served, so the gap to the next arrival includes
            // that delay.
            arrivals.push_back(Clock::now());
            return response;
        });
    }
    std::shared_ptr<DownloadFileRequest> Request(const std::string& path, const std::string& file,
                                                 std::optional<std::string> eTag = std::nullopt,
                                                 engine::CancellationToken token = {}) {
        return std::make_shared<DownloadFileRequest>(server->Url(path), File(file), std::move(eTag), token);
    }
    // Returns null for a task that was cancelled or failed, as well as for one that did not end in
    // time; callers check for null before reading the response.
    std::shared_ptr<DownloadFileResponse> Finish(const std::shared_ptr<DownloadFileRequest>& request) {
        auto task = request->Task();
        EXPECT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return task.IsCompleted(); }));
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }
    // For tasks that are expected to be cancelled: waits for the end without asking for a result.
    void Settle(const std::shared_ptr<DownloadFileRequest>& request) {
        auto task = request->Task();
        EXPECT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return task.IsCompleted(); }));
    }
    std::string File(const std::string& name) const { return dataDir() + "/" + name; }
    static std::string Read(const std::string& path) {
        // Binary, so that the comparison sees the very bytes on disk and no translated line
        // endings.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    bool NoPartFiles() const {
        // Looks at the data folder itself and not into subfolders, which suffices because File
        // places the downloads directly in it.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
            if (entry.path().extension() == ".part") return false;
        }
        return true;
    }

    std::unique_ptr<LocalHttpServer> server;
    std::shared_ptr<EngineHttpClient> client;
    std::unique_ptr<DownloadingQueue> queue;
    std::mutex mutex;
    std::vector<Clock::time_point> arrivals;
};

TEST_F(DownloadingQueueTest, RequestsAreDownloadedOneAfterAnotherInOrder) {
    for (const char* path : {"/a", "/b", "/c"}) {
        LocalHttpServer::Response answer{200, std::string("body ") + path, {{"ETag", "\"e\""}}};
        // Makes overlap visible: if two downloads ran at once, their arrivals would lie less than
        // 200 ms apart.
        answer.delay = 200ms;
        Serve(path, answer);
    }
    auto a = Request("/a", "a.bin"), b = Request("/b", "b.bin"), c = Request("/c", "c.bin");
    queue->Enqueue(a);
    // No frame has run yet, so the run begins inside Enqueue.
    EXPECT_TRUE(queue->InProgress());
    queue->Enqueue(b);
    queue->Enqueue(c);
    // Waiting for the last request is enough. The earlier ones have ended by then, which is why
    // the result of the first is read below without a wait.
    auto last = Finish(c);
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(queue->InProgress());
    auto seen = server->Requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].path, "/a");
    EXPECT_EQ(seen[1].path, "/b");
    EXPECT_EQ(seen[2].path, "/c");
    EXPECT_GE(arrivals[1] - arrivals[0], 200ms);
    EXPECT_GE(arrivals[2] - arrivals[1], 200ms);
    auto first = a->Task().Result();
    EXPECT_EQ(first->ResponseCode(), 200);
    EXPECT_EQ(first->Path(), File("a.bin"));
    // The header was sent as "e" in quotes; the response gives the tag without them.
    EXPECT_EQ(first->ETag(), "e");
    EXPECT_EQ(Read(File("c.bin")), "body /c");
    EXPECT_TRUE(NoPartFiles());
}

TEST_F(DownloadingQueueTest, OutcomesOtherThan200KeepTheCallersCopyByteForByte) {
    struct Case {
        std::string name;
        LocalHttpServer::Response answer;
        int code;
        std::optional<std::string> eTag;
        // How many requests the server must see: an error status is tried twice, while a broken or
        // silent answer is not tried again.
        int tries;
    };
    LocalHttpServer::Response cut{200, "half of a new body", {{"ETag", "\"new\""}}};
    // The status 200 does arrive, but the body stops short. The outcome is code 0, so that half a
    // file cannot replace the old copy.
    cut.truncateBody = true;
    LocalHttpServer::Response silent{200, "late"};
    silent.delay = 3000ms;
    std::vector<Case> cases = {
        {"ok", {200, "new copy", {{"ETag", "\"v2\""}}}, 200, "v2", 1},
        {"unchanged", {304, "", {{"ETag", "\"v1\""}}}, 304, "v1", 1},
        {"error", {500, "server error page"}, 500, std::nullopt, 2},
        {"bad", {400, "bad request page"}, 400, std::nullopt, 2},
        {"cut", cut, 0, std::nullopt, 1},
        {"silent", silent, 0, std::nullopt, 1},
    };
    // Well below the 3000 ms of "silent", which therefore ends with code 0. The limit applies to
    // each try and not to the whole request: "error" pauses a second between its tries and still
    // ends with 500.
    queue->SetTryTimeoutMilliseconds(500);
    for (const Case& c : cases) {
        Serve("/" + c.name, c.answer);
        const std::string path = File(c.name + ".bin");
        Write(path, "old copy");
        // The server's list grows over all the cases, so the tries of one case are the difference:
        // 2 for "error", 1 for "ok".
        const auto before = server->Requests().size();
        auto request = Request("/" + c.name, c.name + ".bin", "v1");
        queue->Enqueue(request);
        auto response = Finish(request);
        ASSERT_NE(response, nullptr) << c.name;
        EXPECT_EQ(response->ResponseCode(), c.code) << c.name;
        EXPECT_EQ(response->ETag(), c.eTag) << c.name;
        // A path is given just for a new file. After a 304 the caller goes on with the copy it
        // already has, and the tag is still reported.
        EXPECT_EQ(response->Path().has_value(), c.code == 200) << c.name;
        EXPECT_EQ(Read(path), c.code == 200 ? "new copy" : "old copy") << c.name;
        if (c.name != "silent") {
            EXPECT_EQ(server->Requests().size() - before, static_cast<std::size_t>(c.tries)) << c.name;
        }
        // For the cases tried twice this is the second try, so the header is sent again with a
        // retry.
        EXPECT_EQ(server->Requests().back().Header("If-None-Match"), "v1") << c.name;
    }
    EXPECT_TRUE(NoPartFiles());
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Network exception"));
}

TEST_F(DownloadingQueueTest, AnErrorIsTriedAgainASecondLaterAndLeavesNoFile) {
    Serve("/err", {500, "oops"});
    auto request = Request("/err", "err.bin");
    queue->Enqueue(request);
    auto response = Finish(request);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->ResponseCode(), 500);
    EXPECT_FALSE(response->Path());
    // Must stop the test on failure, since the next line indexes both arrivals.
    ASSERT_EQ(arrivals.size(), 2u);
    // Measured at the server, so the gap covers the whole pause of 1000 ms that the log line
    // announces.
    EXPECT_GE(arrivals[1] - arrivals[0], 1000ms);
    EXPECT_FALSE(std::filesystem::exists(File("err.bin")));
    EXPECT_TRUE(log->Contains(engine::LogType::Log, "Retry to perform operation in 1000 milliseconds."));
}

TEST_F(DownloadingQueueTest, TheRevalidationHeaderStaysOnItsOwnRequest) {
    Serve("/f", {200, "file"});
    // The tagged request goes first on purpose. Both use the same client, so a header left on the
    // client would show up on the second one.
    auto tagged = Request("/f", "one.bin", "abc");
    auto plain = Request("/f", "two.bin");
    queue->Enqueue(tagged);
    queue->Enqueue(plain);
    Finish(plain);
    auto seen = server->Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Header("If-None-Match"), "abc");
    EXPECT_EQ(seen[1].Header("If-None-Match"), "");
}

TEST_F(DownloadingQueueTest, CancellingTheRunCancelsTheRunningAndTheWaitingRequests) {
    LocalHttpServer::Response slow{200, "slow"};
    slow.delay = 3000ms;
    Serve("/slow", slow);
    Serve("/f", {200, "file"});
    engine::CancellationTokenSource run;
    // Set before the first Enqueue, because that call already starts the run.
    queue->SetExecutionCancellationToken(run.Token());
    auto first = Request("/slow", "slow.bin"), second = Request("/f", "2.bin"), third = Request("/f", "3.bin");
    queue->Enqueue(first);
    queue->Enqueue(second);
    queue->Enqueue(third);
    // Makes sure the first download is really under way, so that the cancel meets one running and
    // two waiting requests.
    ASSERT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return !server->Requests().empty(); }));
    run.Cancel();
    Settle(first);
    Settle(third);
    EXPECT_TRUE(first->Task().IsCanceled());
    // Not waited for by itself: it stands in line before the third, which has settled.
    EXPECT_TRUE(second->Task().IsCanceled());
    EXPECT_TRUE(third->Task().IsCanceled());
    // The tasks may be cancelled some frames before the run itself has ended, hence the extra
    // wait.
    EXPECT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return !queue->InProgress(); }));
    EXPECT_EQ(server->Requests().size(), 1u);
    EXPECT_TRUE(NoPartFiles());
}

TEST_F(DownloadingQueueTest, ARequestItsCallerCancelsIsSkippedOrStoppedAndTheQueueGoesOn) {
    LocalHttpServer::Response slow{200, "slow"};
    slow.delay = 3000ms;
    Serve("/slow", slow);
    Serve("/skipped", {200, "never"});
    Serve("/f", {200, "file"});
    // Two separate sources, so that each cancel touches one request and leaves the run alone.
    engine::CancellationTokenSource inFlight, waiting;
    auto running = Request("/slow", "slow.bin", std::nullopt, inFlight.Token());
    auto skipped = Request("/skipped", "skipped.bin", std::nullopt, waiting.Token());
    auto last = Request("/f", "last.bin");
    queue->Enqueue(running);
    queue->Enqueue(skipped);
    queue->Enqueue(last);
    waiting.Cancel();
    // No frame is run after the cancel: a waiting request ends through its own token and not when
    // its turn comes.
    EXPECT_TRUE(skipped->Task().IsCanceled()) << "at once";
    ASSERT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return !server->Requests().empty(); }));
    inFlight.Cancel();
    // Unlike the run's token, a request's token ends nothing but that request, so the last one is
    // still downloaded.
    auto response = Finish(last);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->ResponseCode(), 200);
    EXPECT_TRUE(running->Task().IsCanceled());
    for (const auto& r : server->Requests()) EXPECT_NE(r.path, "/skipped");
    EXPECT_FALSE(std::filesystem::exists(File("slow.bin")));
}

TEST_F(DownloadingQueueTest, DestroyingTheQueueWhileItRunsCancelsItsRequestsSafely) {
    LocalHttpServer::Response slow{200, "slow"};
    slow.delay = 3000ms;
    Serve("/slow", slow);
    Serve("/f", {200, "file"});
    auto running = Request("/slow", "slow.bin"), waiting = Request("/f", "2.bin");
    queue->Enqueue(running);
    queue->Enqueue(waiting);
    ASSERT_TRUE(testsupport::RunFramesUntil(*engine, [&] { return !server->Requests().empty(); }));
    // One request is in flight and one is waiting. Both tasks must still end, or a caller waiting
    // on them would hang.
    queue.reset();
    Settle(running);
    Settle(waiting);
    EXPECT_TRUE(running->Task().IsCanceled());
    EXPECT_TRUE(waiting->Task().IsCanceled());
    engine->RunFrames(20);  // the run winds down without its queue
    EXPECT_EQ(server->Requests().size(), 1u);
    EXPECT_TRUE(NoPartFiles());
    // The slow answer would take 3000 ms, so a count of zero here means the open web request was
    // ended and not left to finish.
    EXPECT_EQ(engine::WebRequest::activeCount(), 0);
}

}  // namespace
