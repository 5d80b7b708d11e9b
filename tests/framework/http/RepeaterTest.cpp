/*
 * Tests operations that wrap another send: two repeaters that send again after an error code, and
 * a waiter that holds a send back until the device is online. A scripted operation sits innermost
 * and counts its calls, while a replaced delay source notes each requested wait, so schedules are
 * compared as numbers without real time passing. Tests that need a wait to stay open install their
 * own delay source over the one from SetUp and end the wait by hand. Continuations get their
 * chance when engine frames run. The last test covers posting work to the main thread.
 */
#include <deque>

#include "framework/http/IncrementalRepeater.h"
#include "framework/http/InternetReachabilityWaiter.h"
#include "framework/http/UniformRepeater.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MainThread.h"
#include "support/EngineTest.h"

using namespace Modules::Http;

namespace {

// The smallest response a wrapper can judge: a code and an empty header map.
struct CodeResponse final : IHttpResponse {
    explicit CodeResponse(int code) : code(code) {}
    int ResponseCode() const override { return code; }
    const engine::HttpHeaderMap& Headers() const override { return headers; }
    int code;
    engine::HttpHeaderMap headers;
};

// Answers the scripted codes in turn (the last one again once they run out).
struct ScriptedOperation final : IHttpOperation<IHttpResponse> {
    explicit ScriptedOperation(std::deque<int> codes) : codes(std::move(codes)) {}
    engine::Task<std::shared_ptr<IHttpResponse>> SendAsync(engine::CancellationToken cancellation) override {
        // Counted before the token is checked, so a send refused for cancellation still shows up
        // as a call.
        ++calls;
        if (cancellation.IsCancellationRequested()) return engine::Task<std::shared_ptr<IHttpResponse>>::FromCanceled();
        int code = codes.front();
        // The last code stays in the queue, which keeps front() valid on later calls: {404, 200}
        // answers 404, 200, 200 and so on. The script therefore needs at least one code to begin
        // with.
        if (codes.size() > 1) codes.pop_front();
        return engine::Task<>::FromResult(std::shared_ptr<IHttpResponse>(std::make_shared<CodeResponse>(code)));
    }
    std::deque<int> codes;
    int calls = 0;
};

class RepeaterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Waits end at once and are noted; a cancelled token fails them as a real wait would.
        TaskExtensions::SetDelaySource([this](int ms, engine::CancellationToken token) {
            // Noted before the token is looked at, so a wait asked for with a cancelled token is
            // listed too.
            waits.push_back(ms);
            if (token.IsCancellationRequested()) return engine::Task<>::FromCanceled();
            return engine::Task<>::CompletedTask();
        });
    }
    // Allows three frames for the send to finish and returns the final code. That is enough only
    // when no wait is left open, so a test with open waits has to end them first.
    int Code(engine::Task<std::shared_ptr<IHttpResponse>> task) {
        engine->RunFrames(3);
        EXPECT_TRUE(task.IsCompleted());
        return task.Result()->ResponseCode();
    }
    std::vector<int> waits;
};

TEST_F(RepeaterTest, RetriesFollowEachPolicyAndTheLastAnswerIsTheResult) {
    // One policy with its script: how many sends it should make, which waits it should ask for
    // between them, and the code it should end with.
    struct Case {
        const char* name;
        std::deque<int> codes;
        std::function<std::shared_ptr<IHttpOperation<IHttpResponse>>(std::shared_ptr<IHttpOperation<IHttpResponse>>)>
            wrap;
        int calls;
        std::vector<int> waits;
        int result;
    };
    using IR = IncrementalRepeaterExtensions;
    using UR = UniformRepeaterExtensions;
    // There is one wait fewer than there are calls, as the last try is not followed by one. The
    // default incremental policy makes 3 calls with waits of 1000 and 2000. With a base of 500 the
    // second wait would be 1000, which the maximum cuts to 800. The 399 and 400 rows fix the
    // boundary: 400 is the first code that is retried.
    const Case cases[] = {
        {"ok at once", {200}, [](auto op) { return IR::AddIncrementalRepeater(op); }, 1, {}, 200},
        {"incremental defaults", {500}, [](auto op) { return IR::AddIncrementalRepeater(op); }, 3, {1000, 2000}, 500},
        {"incremental capped",
         {503},
         [](auto op) {
             return IR::SetMaxAttempts(IR::SetMaxDelay(IR::SetBaseDelay(IR::AddIncrementalRepeater(op), 500), 800), 4);
         },
         4,
         {500, 800, 800},
         503},
        {"uniform 404 then 200", {404, 200}, [](auto op) { return UR::AddUniformRepeater(op); }, 2, {1000}, 200},
        {"399 is no error", {399, 200}, [](auto op) { return UR::AddUniformRepeater(op); }, 1, {}, 399},
        {"400 is retried", {400, 200}, [](auto op) { return UR::AddUniformRepeater(op); }, 2, {1000}, 200},
        {"uniform without limit",
         {500, 500, 500, 500, 201},
         [](auto op) { return UR::MakeInfinity(UR::SetDelay(UR::AddUniformRepeater(op), 10)); },
         5,
         {10, 10, 10, 10},
         201},
    };
    for (const Case& c : cases) {
        // The list belongs to the fixture, so without this each case would also see the waits of
        // the cases before it.
        waits.clear();
        auto operation = std::make_shared<ScriptedOperation>(c.codes);
        auto wrapper = c.wrap(operation);
        EXPECT_EQ(Code(wrapper->SendAsync({})), c.result) << c.name;
        EXPECT_EQ(operation->calls, c.calls) << c.name;
        EXPECT_EQ(waits, c.waits) << c.name;
    }
    EXPECT_TRUE(log->Contains(engine::LogType::Log, "[BaseRepeater] Retry to perform operation in 1000 milliseconds."));
}

TEST_F(RepeaterTest, ASecondSendStartsAgainFromTheFirstTry) {
    auto operation = std::make_shared<ScriptedOperation>(std::deque<int>{500});
    auto repeater = IncrementalRepeaterExtensions::AddIncrementalRepeater<IHttpResponse>(operation);
    Code(repeater->SendAsync({}));
    waits.clear();
    Code(repeater->SendAsync({}));
    // Three tries for each of the two sends.
    EXPECT_EQ(operation->calls, 6);
    // Starting again at 1000 shows that the attempt count is not carried over from the first send.
    EXPECT_EQ(waits, (std::vector<int>{1000, 2000}));
}

TEST_F(RepeaterTest, ACancelledWaitFailsTheSendAndDelayWithoutExceptionSwallowsIt) {
    // The wait stays open until the token is cancelled.
    TaskExtensions::SetDelaySource([this](int ms, engine::CancellationToken token) {
        waits.push_back(ms);
        engine::TaskCompletionSource<> wait;
        // The callback keeps its own copy of the completion source, which still controls the
        // returned task after this function has ended.
        token.Register([wait]() mutable { wait.TrySetCanceled(); });
        return wait.GetTask();
    });
    engine::CancellationTokenSource source;
    auto operation = std::make_shared<ScriptedOperation>(std::deque<int>{500});
    auto repeater = UniformRepeaterExtensions::AddUniformRepeater<IHttpResponse>(operation);
    auto task = repeater->SendAsync(source.Token());
    engine->RunFrames(2);
    // The first answer was 500, so the repeater is now held in its wait before the second try.
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(waits, (std::vector<int>{1000}));
    source.Cancel();
    engine->RunFrames(2);
    EXPECT_TRUE(task.IsCanceled());
    // Cancelling ends the send during the wait, so the second try is never made.
    EXPECT_EQ(operation->calls, 1);

    // The source is already cancelled, so these 5000 milliseconds end at once, and the
    // cancellation is turned into a normal completion.
    auto quiet = TaskExtensions::DelayWithoutException(5000, source.Token());
    EXPECT_TRUE(quiet.IsCompletedSuccessfully());
}

TEST_F(RepeaterTest, ATemporaryRepeaterLivesUntilItsSendEnds) {
    std::vector<engine::TaskCompletionSource<>> pending;
    TaskExtensions::SetDelaySource([&](int ms, engine::CancellationToken) {
        waits.push_back(ms);
        pending.emplace_back();
        return pending.back().GetTask();
    });
    auto operation = std::make_shared<ScriptedOperation>(std::deque<int>{500, 200});
    // The repeater is a temporary that the caller drops at the end of this statement while its
    // send is still waiting. The send itself has to keep alive whatever it needs to go on.
    auto task = UniformRepeaterExtensions::AddUniformRepeater<IHttpResponse>(operation)->SendAsync({});
    // The same with two layers: neither the waiter nor the repeater inside it is held by the test.
    auto waited = InternetReachabilityWaiterExtensions::AddInternetReachabilityWaiter<IHttpResponse>(
                      UniformRepeaterExtensions::AddUniformRepeater<IHttpResponse>(
                          std::make_shared<ScriptedOperation>(std::deque<int>{500, 201})))
                      ->SendAsync({});
    engine->RunFrames(2);
    // One open wait from each repeater; the waiter adds none.
    ASSERT_EQ(pending.size(), 2u);
    // Both scripts continue with a success code, so ending a wait does not open another one, which
    // would grow this vector during the loop.
    for (auto& wait : pending) wait.TrySetResult();
    EXPECT_EQ(Code(task), 200);
    EXPECT_EQ(Code(waited), 201);
}

TEST_F(RepeaterTest, TheWaiterSendsOnceTheDeviceIsOnlineCheckingEachSecond) {
    // Set before the send, because the waiter looks at reachability as soon as it is asked to
    // send.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Offline waits stay open until the test lets one end.
    std::vector<engine::TaskCompletionSource<>> pending;
    TaskExtensions::SetDelaySource([&](int ms, engine::CancellationToken) {
        waits.push_back(ms);
        pending.emplace_back();
        return pending.back().GetTask();
    });
    auto operation = std::make_shared<ScriptedOperation>(std::deque<int>{200});
    auto waiter = InternetReachabilityWaiterExtensions::AddInternetReachabilityWaiter<IHttpResponse>(operation);
    auto task = waiter->SendAsync({});
    // Relies on SendAsync having opened its first wait before returning, as back() needs an entry.
    pending.back().TrySetResult();
    engine->RunFrames(2);
    // A second has passed but the device is still offline, so the waiter waits again and sends
    // nothing.
    EXPECT_EQ(operation->calls, 0);
    // Mobile data counts as online too.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    pending.back().TrySetResult();
    EXPECT_EQ(Code(task), 200);
    EXPECT_EQ(operation->calls, 1);
    EXPECT_EQ(waits, (std::vector<int>{1000, 1000}));
}

TEST_F(RepeaterTest, PostingRunsOnTheMainThreadLaterAndElsewhereIsAnError) {
    std::vector<std::string> got;
    TaskExtensions::PostToOnEngineThread<std::string, int>(
        [&](std::string s, int n) { got.push_back(s + std::to_string(n)); }, "a", 1);
    // An empty function is accepted and ignored; it must not fail when the frame runs.
    TaskExtensions::PostToOnEngineThread<std::string>({}, "ignored");
    // Nothing has run yet, although the posts came from the main thread itself: they wait for the
    // next frame.
    EXPECT_TRUE(got.empty());
    engine->RunFrame();
    EXPECT_EQ(got, std::vector<std::string>{"a1"});

    bool threw = false;
    // A new thread has no synchronization context. The exception is caught inside it, since one
    // that left the thread would end the program, and the flag is read only after join().
    std::thread([&] {
        try {
            TaskExtensions::GetSynchronizationContext();
        } catch (const engine::NullReferenceException& e) {
            threw = std::string(e.what()) == "Current SynchronizationContext is null.";
        }
    }).join();
    EXPECT_TRUE(threw);
    engine->RunFrame();
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Current SynchronizationContext is null."));
}

}  // namespace
