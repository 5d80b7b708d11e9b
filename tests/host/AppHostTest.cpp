/*
 * Builds application hosts with CommonAppHostBuilder inside a test engine and checks what they
 * tell plug-ins, lifecycle handlers and event listeners, and in which order. Recorder, StepPlugin
 * and the fixture's listeners append to one shared journal, so a single vector comparison fixes
 * the order across all three kinds. The usual path is to fill the builder, build the host, empty
 * the journal, start RunAsync, then drive pause, resume and quit through the engine or the host.
 * The active host sits in one static slot, AppHost::Instance(), so several cases check who holds
 * it after success, failure, quit or refusal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/AppHost/AppHost.h"
#include "host/AppHost/AppHostBuilderExtension.h"
#include "host/AppHost/CommonAppHostAndroid.h"
#include "host/AppHost/CommonAppHostBehaviour.h"
#include "host/AppHost/CommonAppHostBuilder.h"
#include "host/Ioc/ServiceContainer.h"
#include "host/Ioc/ServiceFluentDescriptor.h"
#include "platform/android/FoundationLibrary.h"
#include "platform/android/JavaRegistry.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

using namespace Modules::Trellis;

namespace HostFixture {

// Notes every notification in a shared journal as "<name>.<step>".
class Recorder final : public IAppLifecycleHandler {
public:
    // The journal is held by reference, so the vector has to outlive the handler's last
    // notification.
    Recorder(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
    void OnAppLaunch() override { Note("launch"); }
    void OnAppResume() override { Note("resume"); }
    void OnAppPause() override { Note("pause"); }
    void OnAppQuit() override { Note("quit"); }

    std::string name;
    std::vector<std::string>& journal;
    // Step name, such as "quit", at which Note throws; compared with the bare step, without the
    // handler's name.
    std::string failOn;

private:
    void Note(const std::string& step) {
        // The entry is written before the throw, so a failing step still shows in the journal, as
        // "failing.quit" does in the quit test.
        journal.push_back(name + "." + step);
        if (step == failOn) throw std::runtime_error(name + " failed " + step);
    }
};

// A plug-in that notes its configure and run steps; either may wait for a
// gate or fail.
class StepPlugin : public IAppHostPlugin {
public:
    StepPlugin(std::string name, AppHostLayer layer, std::vector<std::string>& journal)
        : name(std::move(name)), layer(layer), journal(journal) {}
    AppHostLayer Layer() const override { return layer; }
    void Setup(IAppHostBuilder&) override { journal.push_back(name + ".setup"); }
    engine::Task<> ConfigureAsync(IAppHost&) override { return Step("configure"); }
    engine::Task<> RunAsync(IAppHost&) override { return Step("run"); }

    std::string name;
    AppHostLayer layer;
    std::vector<std::string>& journal;
    // Either "configure" or "run"; setup does not pass through Step and so cannot be made to fail
    // here.
    std::string failOn;
    std::string waitOn;
    // One gate serves both steps, but a step hands it out only when its name equals waitOn. Until
    // the test completes or cancels it, the host's run stays pending at that step.
    engine::TaskCompletionSource<> gate;

private:
    // A failure is thrown straight out of the call and not returned as a faulted task, so the host
    // itself has to turn it into a faulted run. The failure check comes before the gate, so a step
    // named in both fields throws and does not wait.
    engine::Task<> Step(const std::string& step) {
        journal.push_back(name + "." + step);
        if (step == failOn) throw std::runtime_error(name + " failed " + step);
        if (step == waitOn) return gate.GetTask();
        return engine::Task<>::CompletedTask();
    }
};
// One concrete type per plug-in, as the hub holds one of each.
struct PluginA final : StepPlugin {
    using StepPlugin::StepPlugin;
};
struct PluginB final : StepPlugin {
    using StepPlugin::StepPlugin;
};
struct PluginC final : StepPlugin {
    using StepPlugin::StepPlugin;
};
struct PluginD final : StepPlugin {
    using StepPlugin::StepPlugin;
};

struct Marker {};
// Sits in Marker's own namespace, where argument-dependent lookup finds it for an unqualified call
// with a TypeTag<Marker>.
inline auto DescribeType(TypeTag<Marker>) { return TypeSpec<Marker>("HostFixture", "Marker").Constructors<Ctor<>>(); }

}  // namespace HostFixture

namespace {

using namespace HostFixture;

// Supplies each test with its own builder and journal on top of the engine fixture. The handlers
// and listeners made here write into that journal, so their entries interleave in real call order.
class AppHostTest : public testsupport::EngineTest {
protected:
    std::shared_ptr<Recorder> Handler(std::string name) { return std::make_shared<Recorder>(std::move(name), journal); }
    // Listeners are journalled under the name "event", which makes their place relative to the
    // handlers visible: after them on launch and resume, before them on pause and quit.
    void Listen(CommonAppHost& host) {
        host.AppLaunch.Add([this] { journal.push_back("event.launch"); });
        host.AppResume.Add([this] { journal.push_back("event.resume"); });
        host.AppPause.Add([this] { journal.push_back("event.pause"); });
        host.AppQuit.Add([this] { journal.push_back("event.quit"); });
    }
    // The downcast is unchecked and is right only as long as Build makes a CommonAppHost or a type
    // derived from it.
    std::shared_ptr<CommonAppHost> BuildHost() { return std::static_pointer_cast<CommonAppHost>(builder.Build()); }
    // Counts by name by adding the comparison result, 0 or 1, so a second host object would show
    // as 2 where a plain Find would still return just one.
    int HostObjects() const {
        int n = 0;
        for (auto* go : engine->AllObjects()) n += go->name() == "TrellisAppHost";
        return n;
    }
    // Hands over the entries and leaves the journal empty, so each expectation covers only what
    // happened since the previous call. A call right after building also drops the "A.setup" kind
    // of entry.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    CommonAppHostBuilder builder;
    std::vector<std::string> journal;
};

// Plug-ins go in as D, B, A, C but are served by layer: Internal (A), PostInternal (B, C),
// Application (D). Within a layer the order of adding holds, and the whole chunk is configured
// before its first plug-in runs, hence B.configure, C.configure, B.run, C.run.
TEST_F(AppHostTest, RunConfiguresAndRunsChunkByChunkThenLaunchesAndFollowsTheApplication) {
    builder.AddPlugin(std::make_shared<PluginD>("D", AppHostLayer::Application, journal))
        .AddPlugin(std::make_shared<PluginB>("B", AppHostLayer::PostInternal, journal))
        .AddPlugin(std::make_shared<PluginA>("A", AppHostLayer::Internal, journal))
        .AddPlugin(std::make_shared<PluginC>("C", AppHostLayer::PostInternal, journal))
        .AddAppLifecycleHandler(Handler("app"));
    // Registered after "app" yet launched before it, because the Internal layer outranks the order
    // of registration.
    AppLifecycleDispatcherExtensions::Add(*builder.AppLifecycleDispatcher(), Handler("internal"),
                                          AppHostLayer::Internal);
    auto host = BuildHost();
    Listen(*host);
    Take();

    auto run = host->RunAsync();
    // No plug-in waits here, so each step returns a finished task and the run completes inside the
    // call, without a frame.
    ASSERT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(AppHost::Instance(), host);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.configure", "A.run", "B.configure", "C.configure", "B.run", "C.run",
                                                "D.configure", "D.run", "internal.launch", "app.launch", "event.launch",
                                                "internal.resume", "app.resume", "event.resume"}));
    ASSERT_EQ(HostObjects(), 1);
    EXPECT_TRUE(engine::GameObject::Find("TrellisAppHost")->persistent());

    // The repeated signal must not be told twice: only a change of the paused state is passed on.
    // Pausing goes in reverse of resuming, with the event first and the Internal handler last.
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"event.pause", "app.pause", "internal.pause"}));
    engine->SendApplicationPause(false);
    engine->SendApplicationPause(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"internal.resume", "app.resume", "event.resume"}));

    engine->RunFrames(2);
    // Losing the host object counts as quitting. Destroy is given a frame to take effect, and
    // since the host was resumed at that moment, the pause notifications come before the quit
    // ones.
    engine::Object::Destroy(engine::GameObject::Find("TrellisAppHost"));
    engine->RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"event.pause", "app.pause", "internal.pause", "event.quit", "app.quit",
                                                "internal.quit"}));
    EXPECT_EQ(AppHost::Instance(), nullptr);
    EXPECT_FALSE(host->IsLaunched());
}

TEST_F(AppHostTest, APluginThatWaitsHoldsTheRunOnTheMainThread) {
    auto slow = std::make_shared<PluginA>("A", AppHostLayer::Internal, journal);
    // Blocking in the first step of the first chunk shows that both A's own run and the later
    // Application chunk are held back.
    slow->waitOn = "configure";
    builder.AddPlugin(slow).AddPlugin(std::make_shared<PluginB>("B", AppHostLayer::Application, journal));
    builder.AddAppLifecycleHandler(Handler("h"));
    auto host = BuildHost();
    Take();
    auto run = host->RunAsync();
    engine->RunFrames(2);
    EXPECT_EQ(Take(), std::vector<std::string>{"A.configure"});
    slow->gate.TrySetResult();
    // The rest of the run may need frames after the gate opens, so the test pumps the engine up to
    // a limit and does not expect an immediate result.
    ASSERT_TRUE(engine->RunUntil([&] { return run.IsCompleted(); }, 5));
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.run", "B.configure", "B.run", "h.launch", "h.resume"}));
}

TEST_F(AppHostTest, NothingIsToldBeforeLaunchAndQuitOfAnUnlaunchedHostKeepsItAttached) {
    builder.AddAppLifecycleHandler(Handler("h"));
    auto blocked = std::make_shared<PluginA>("A", AppHostLayer::Application, journal);
    // Holds the host between attaching and launching: it already fills the static slot, but no
    // handler has been told anything.
    blocked->waitOn = "run";
    builder.AddPlugin(blocked);
    auto host = BuildHost();
    Listen(*host);
    Take();
    auto run = host->RunAsync();
    // Neither signal reaches a handler or listener before launch. The second one does not resume
    // the host either, which is why IsPaused is still true below.
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    // Quitting is a no-op for a host that has not launched: no notification is sent and the slot
    // is kept.
    host->ProcessAppQuit();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.configure", "A.run"}));
    EXPECT_EQ(AppHost::Instance(), host);
    EXPECT_TRUE(host->IsPaused());
    // An abandoned run would keep its host alive through the gate.
    blocked->gate.TrySetCanceled();
    // Gives the cancellation a frame to travel from the gate to the run, which must end as
    // canceled and not as faulted.
    engine->RunFrame();
    EXPECT_TRUE(run.IsCanceled());
}

// B and C share a layer, so B's failure in configure also keeps C from being configured and the
// chunk from running. A has finished by then and is not undone; the host object and the static
// slot stay as they were.
TEST_F(AppHostTest, AFailingStepEndsTheRunThereAndTheHostStaysAttached) {
    auto broken = std::make_shared<PluginB>("B", AppHostLayer::PostInternal, journal);
    broken->failOn = "configure";
    builder.AddPlugin(std::make_shared<PluginA>("A", AppHostLayer::Internal, journal))
        .AddPlugin(broken)
        .AddPlugin(std::make_shared<PluginC>("C", AppHostLayer::PostInternal, journal))
        .AddAppLifecycleHandler(Handler("h"));
    auto host = BuildHost();
    Take();
    auto run = host->RunAsync();
    ASSERT_TRUE(run.IsFaulted());
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.configure", "A.run", "B.configure"}));
    EXPECT_FALSE(host->IsLaunched());
    EXPECT_EQ(AppHost::Instance(), host);
    EXPECT_EQ(HostObjects(), 1);
}

TEST_F(AppHostTest, ASecondActiveHostIsRefusedBeforeAnythingHappens) {
    auto first = BuildHost();
    first->RunAsync().Wait();
    CommonAppHostBuilder other;
    other.AddPlugin(std::make_shared<PluginA>("A", AppHostLayer::Application, journal));
    // Removes the entry left by A's setup, so that the empty journal below proves that configure
    // and run were not reached.
    Take();
    auto second = std::static_pointer_cast<CommonAppHost>(other.Build());
    auto run = second->RunAsync();
    // The refusal arrives through the returned task, not as an exception from the RunAsync call.
    ASSERT_TRUE(run.IsFaulted());
    try {
        // The task wraps the error in an aggregate; rethrowing the inner one lets the catch clause
        // check its concrete type.
        std::rethrow_exception(run.Exception()->InnerException());
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Another application host is already active.");
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(HostObjects(), 1);
    EXPECT_EQ(AppHost::Instance(), first);

    // Detaching a host that does not hold the slot only logs a warning. The first host must not
    // lose its place to such a call.
    AppHost::DetachAppHost(second.get());
    EXPECT_TRUE(
        log->Contains(engine::LogType::Warning, "Failed to detach application host because it is not attached."));
    EXPECT_EQ(AppHost::Instance(), first);
}

TEST_F(AppHostTest, QuitTellsEveryoneDetachesAndRaisesTheCollectedErrorsTogether) {
    auto failing = Handler("failing");
    // Only quit fails for this handler, so the pause that precedes it completes normally.
    failing->failOn = "quit";
    builder.AddAppLifecycleHandler(Handler("first"));
    // The orders 1 and 2 put these two behind "first" in a forward walk. Quit walks backward,
    // which gives last, failing, first.
    AppLifecycleDispatcherExtensions::Add(*builder.AppLifecycleDispatcher(), failing, 1);
    AppLifecycleDispatcherExtensions::Add(*builder.AppLifecycleDispatcher(), Handler("last"), 2);
    auto host = BuildHost();
    host->AppQuit.Add([this] {
        journal.push_back("event.quit");
        throw std::runtime_error("listener failed");
    });
    host->RunAsync().Wait();
    Take();
    try {
        // Quitting from the resumed state pauses first. Two errors are then raised during quit,
        // one from the listener and one from the handler, and neither may stop the remaining
        // calls.
        host->ProcessAppQuit();
        FAIL();
    } catch (const engine::AggregateException& e) {
        // Two entries: "listener failed" and "failing failed quit". The checks below look for both
        // texts in the combined message without fixing their order.
        ASSERT_EQ(e.InnerExceptions().size(), 2u);
        EXPECT_NE(std::string(e.what()).find("listener failed"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("failing failed quit"), std::string::npos);
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"last.pause", "failing.pause", "first.pause", "event.quit", "last.quit",
                                                "failing.quit", "first.quit"}));
    // The slot is freed although the call threw, so an error while quitting does not block a later
    // host.
    EXPECT_EQ(AppHost::Instance(), nullptr);
    host->ProcessAppQuit();  // not launched any more
    EXPECT_TRUE(journal.empty());
}

TEST_F(AppHostTest, TheHostIsTheContainersExclusiveAppHostAndOneBuilderMakesOneLiveHost) {
    auto host = BuildHost();
    auto container = builder.ServiceContainer();
    EXPECT_EQ(host->ServiceContainer(), container);
    // Compared by address, which proves that the container resolves to this very host and not to
    // another instance.
    EXPECT_EQ(container->GetService(TypeOf<IAppHost>()).Get(), static_cast<const void*>(host.get()));
    try {
        builder.Build();
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), CommonAppHostBuilder::HostExistsMessage);
    }
    // This is the last strong reference, so the host dies here. Neither the builder nor the
    // container may own it, otherwise the service would still resolve and the next Build would be
    // refused.
    host.reset();  // the registration goes with the host
    EXPECT_FALSE(container->GetService(TypeOf<IAppHost>()));
    // The builder can be used again once its host is gone, and the new host gets the same
    // container and dispatcher as before.
    auto next = BuildHost();
    EXPECT_EQ(next->ServiceContainer(), container);
    EXPECT_EQ(next->AppLifecycleDispatcher(), builder.AppLifecycleDispatcher());
}

TEST_F(AppHostTest, TheContainerIsReplaceableUntilSomethingIsRegisteredInIt) {
    auto replacement = std::make_shared<Ioc::ServiceContainer>();
    builder.ServiceContainer();  // read, so made, but unused
    builder.SetServiceContainer(replacement);
    EXPECT_EQ(builder.ServiceContainer(), replacement);

    // One registration is enough to pin the container: replacing it now would lose the service, so
    // the setter throws and the current one stays.
    Ioc::ServiceFluentDescriptorExtensions::CreateService<Marker>(*replacement).AsSingleton();
    try {
        builder.SetServiceContainer(std::make_shared<Ioc::ServiceContainer>());
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), CommonAppHostBuilder::ContainerInUseMessage);
    }
    EXPECT_EQ(builder.ServiceContainer(), replacement);

    CommonAppHostBuilder fresh;
    // Null is accepted while the container is unused and stands for the default.
    fresh.SetServiceContainer(nullptr);
    EXPECT_NE(fresh.ServiceContainer(), nullptr);  // a new default one
    auto aggregator = std::make_shared<Ioc::EventAggregator>();
    fresh.SetEventAggregator(aggregator);
    // A subscriber pins the aggregator as a registration pins the container. After it even null,
    // accepted for the container above, is refused.
    aggregator->AddSubscriber<Ioc::IEvent>(
        Ioc::EventHandler<Ioc::IEvent>([](std::shared_ptr<Ioc::IEvent>) { return engine::Task<>::CompletedTask(); }));
    EXPECT_THROW(fresh.SetEventAggregator(nullptr), engine::InvalidOperationException);
}

// Thread t owns the actions 2t and 2t+1, so thread 3 uses 6 and 7 and no thread removes another's
// listener. In each of 200 rounds it adds both and takes the odd one out again, leaving 200 copies
// of the even one per thread.
TEST_F(AppHostTest, ListenersMayBeAddedAndRemovedFromAnyThread) {
    auto host = BuildHost();
    std::atomic<int> calls{0};
    std::vector<engine::Action<>> kept;
    // The actions are stored because Remove has to be given the same one that was added. The
    // vector is complete before the threads start and is only read by them.
    for (int i = 0; i < 8; ++i) kept.emplace_back([&] { ++calls; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                host->AppPause.Add(kept[2 * t]);
                host->AppPause.Add(kept[2 * t + 1]);
                host->AppPause.Remove(kept[2 * t + 1]);
            }
        });
    }
    for (auto& th : threads) th.join();
    // Needed before the pause, since a host that has not launched passes no pause on to its
    // listeners.
    host->RunAsync().Wait();
    engine->SendApplicationPause(true);
    // An action added several times is called once per addition: 4 threads times 200 copies make
    // 800 calls. A lost update or a Remove that took out more than one entry would change the sum.
    EXPECT_EQ(calls.load(), 4 * 200);
}

TEST_F(AppHostTest, AttachingIsIdempotentAndANullHostClearsTheSlot) {
    auto host = BuildHost();
    // Attaching the host that already holds the slot is allowed; only a different host is refused
    // while one is active.
    AppHost::AttachAppHost(host);
    AppHost::AttachAppHost(host);
    EXPECT_EQ(AppHost::Instance(), host);
    AppHost::AttachAppHost(nullptr);
    EXPECT_EQ(AppHost::Instance(), nullptr);
}

TEST_F(AppHostTest, AddPluginCallsSetupAndIgnoresNull) {
    // Null arguments are skipped and the chain goes on. The dispatcher count of 0 at the end
    // confirms that no empty entry was stored.
    builder.AddPlugin(nullptr).AddAppLifecycleHandler(nullptr);
    auto a = std::make_shared<PluginA>("A", AppHostLayer::Application, journal);
    builder.AddPlugin(a);
    // Setup runs inside AddPlugin, long before a host exists.
    EXPECT_EQ(journal, std::vector<std::string>{"A.setup"});
    EXPECT_EQ(builder.GetPlugin<PluginA>(), a);
    EXPECT_EQ(builder.GetPlugin<PluginB>(), nullptr);
    // The type alone decides, so another instance with another name and layer is still a
    // duplicate.
    EXPECT_THROW(builder.AddPlugin(std::make_shared<PluginA>("A2", AppHostLayer::Internal, journal)),
                 engine::InvalidOperationException);
    EXPECT_EQ(builder.AppLifecycleDispatcher()->Count(), 0);
}

TEST_F(AppHostTest, BuildAndRunLogsTheThreadAndAFailedRun) {
    builder.AddAppLifecycleHandler(Handler("h"));
    auto done = AppHostBuilderExtension::BuildAndRunAsync(builder);
    engine->RunFrame();
    // The returned task reports success in both halves of this test. A failed run shows up only as
    // an exception in the log, so callers cannot detect it from the task.
    ASSERT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_TRUE(log->Contains(engine::LogType::Log, "Thread Id = "));
    EXPECT_FALSE(log->Contains(engine::LogType::Exception, "Another application host"));

    CommonAppHostBuilder other;
    // Fails because the host from the first call still holds the static slot.
    auto failed = AppHostBuilderExtension::BuildAndRunAsync(other, Handler("other"));
    engine->RunFrame();
    ASSERT_TRUE(failed.IsCompletedSuccessfully());
    EXPECT_TRUE(log->Contains(engine::LogType::Exception, "Another application host is already active."));
}

TEST_F(AppHostTest, TheAndroidHostStartsTheJavaHostThroughTheBridge) {
    // Constructs the Android host directly from the builder's parts, as Build would not give this
    // type here. Both hosts below therefore share the container, the dispatcher with handler "h",
    // and the hub.
    auto makeHost = [&] {
        return std::make_shared<CommonAppHostAndroid>(builder.ServiceContainer(), builder.EventAggregator(),
                                                      builder.AppLifecycleDispatcher(), builder.PluginsHub());
    };
    builder.AddAppLifecycleHandler(Handler("h"));
    {
        auto host = makeHost();
        ASSERT_TRUE(host->RunAsync().IsCompletedSuccessfully());
        EXPECT_TRUE(log->Contains(engine::LogType::Log, "AppHost: run"));
        EXPECT_EQ(Take(), (std::vector<std::string>{"h.launch", "h.resume"}));
        // Takes effect within the call, so pause and quit can be checked without running a frame.
        engine::Object::DestroyImmediate(host->Behaviour()->gameObject());
        EXPECT_EQ(AppHost::Instance(), nullptr);
        EXPECT_EQ(Take(), (std::vector<std::string>{"h.pause", "h.quit"}));
    }
    // A device whose library lacks the method fails the run before launch.
    engine::android::JavaRegistry::Install(
        engine::android::JavaClassDefinition(engine::android::FoundationLibrary::AppHostClass));
    // The class is now defined by its name alone, so the call to start the Java host finds no
    // method. The run faults, and the empty journal shows that "h" was not launched.
    auto host = makeHost();
    auto run = host->RunAsync();
    ASSERT_TRUE(run.IsFaulted());
    EXPECT_FALSE(host->IsLaunched());
    EXPECT_TRUE(journal.empty());
}

}  // namespace
