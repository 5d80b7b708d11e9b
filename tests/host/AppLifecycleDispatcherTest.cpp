/*
 * Checks the two ordered collections behind a host: the hub that groups plug-ins into chunks by
 * layer, and the dispatcher that walks lifecycle handlers by layer and then by order. The hub
 * cases read its chunks and look plug-ins up by exact type or by instance. The dispatcher cases
 * register handlers that write to a shared journal, walk them forward or backward, and compare the
 * entries. Some handlers change the dispatcher or throw in the middle of a walk, which shows when
 * queued changes take effect and which walks survive an error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/AppHost/AppHostPluginsHub.h"
#include "host/AppHost/AppLifecycleDispatcher.h"
#include "platform/core/Exceptions.h"

using namespace Modules::Trellis;

namespace Fixture {

// Notes each notification as "<name>.<step>"; a step can be made to throw
// or to run extra work first.
class NamedHandler final : public IAppLifecycleHandler {
public:
    // Keeps a reference to the journal, which must stay alive for as long as the handler can be
    // notified.
    NamedHandler(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}

    void OnAppLaunch() override { Note("launch"); }
    void OnAppResume() override { Note("resume"); }
    void OnAppPause() override { Note("pause"); }
    void OnAppQuit() override { Note("quit"); }

    std::string name;
    std::vector<std::string>& journal;
    std::string failOn;
    // Runs after the journal entry and before a possible throw, so one notification can both
    // change the dispatcher and fail. It runs on each step, not just on the one named in failOn.
    std::function<void()> before;

private:
    void Note(const std::string& step) {
        journal.push_back(name + "." + step);
        if (before) before();
        if (step == failOn) throw std::runtime_error(name + " failed " + step);
    }
};

// A plug-in whose steps do nothing and finish at once; the hub tests depend only on its layer and
// its concrete type.
struct PluginBase : IAppHostPlugin {
    explicit PluginBase(AppHostLayer layer) : layer(layer) {}
    AppHostLayer Layer() const override { return layer; }
    void Setup(IAppHostBuilder&) override {}
    engine::Task<> ConfigureAsync(IAppHost&) override { return engine::Task<>::CompletedTask(); }
    engine::Task<> RunAsync(IAppHost&) override { return engine::Task<>::CompletedTask(); }
    AppHostLayer layer;
};
struct PluginA : PluginBase {
    using PluginBase::PluginBase;
};
struct PluginB : PluginBase {
    using PluginBase::PluginBase;
};
struct PluginC : PluginBase {
    using PluginBase::PluginBase;
};
// Derives from another plug-in type to tell a lookup by exact type from one that would accept
// derived classes.
struct DerivedFromA : PluginA {
    using PluginA::PluginA;
};

}  // namespace Fixture

namespace {

using Fixture::NamedHandler;

// Lists chunks, not plug-ins: two plug-ins in one layer give one entry, and a chunk left behind
// empty would still show up.
std::vector<AppHostLayer> Layers(AppHostPluginsHub& hub) {
    std::vector<AppHostLayer> layers;
    for (const auto& chunk : hub) layers.push_back(chunk->Layer());
    return layers;
}

// The layers go in as Application, Internal, PostInternal and come out as Internal, PostInternal,
// Application, so the order of adding has no say between chunks. The null plug-in adds no fourth
// chunk.
TEST(AppHostPluginsHubTest, ChunksComeInDescendingLayerOrderAndEmptyOnesAreDropped) {
    AppHostPluginsHub hub;
    auto a = std::make_shared<Fixture::PluginA>(AppHostLayer::Application);
    auto b = std::make_shared<Fixture::PluginB>(AppHostLayer::Internal);
    auto c = std::make_shared<Fixture::PluginC>(AppHostLayer::PostInternal);
    hub.AddPlugin(a);
    hub.AddPlugin(b);
    hub.AddPlugin(c);
    hub.AddPlugin(nullptr);
    EXPECT_EQ(Layers(hub), (std::vector<AppHostLayer>{AppHostLayer::Internal, AppHostLayer::PostInternal,
                                                      AppHostLayer::Application}));

    // b was the only Internal plug-in, so its chunk has to disappear with it.
    EXPECT_TRUE(hub.RemovePlugin(b));
    EXPECT_FALSE(hub.ContainsChunk(AppHostLayer::Internal));
    auto again = std::make_shared<Fixture::PluginB>(AppHostLayer::Internal);
    // Removal frees the type for a new instance, and the chunk made for it takes the front place
    // again and is not appended.
    hub.AddPlugin(again);
    EXPECT_EQ(Layers(hub).front(), AppHostLayer::Internal);
    EXPECT_TRUE(hub.RemovePlugin<Fixture::PluginB>());
    // Removing what is not there, by type or as a null pointer, returns false and does not throw.
    EXPECT_FALSE(hub.RemovePlugin<Fixture::PluginB>());
    EXPECT_FALSE(hub.RemovePlugin(AppHostPluginPtr()));
}

TEST(AppHostPluginsHubTest, OnePluginPerExactTypeFoundOnlyUnderThatType) {
    AppHostPluginsHub hub;
    auto a = std::make_shared<Fixture::PluginA>(AppHostLayer::Application);
    auto derived = std::make_shared<Fixture::DerivedFromA>(AppHostLayer::Application);
    hub.AddPlugin(a);
    // The derived plug-in has its own type, so it does not clash with PluginA although it is one
    // by inheritance.
    hub.AddPlugin(derived);
    try {
        hub.AddPlugin(std::make_shared<Fixture::PluginA>(AppHostLayer::Internal));
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Failed to add plugin of type 'Fixture.PluginA' because it already exists.");
    }
    // The refused plug-in asked for the Internal layer; no empty chunk may remain from the
    // attempt.
    EXPECT_FALSE(hub.ContainsChunk(AppHostLayer::Internal));
    EXPECT_EQ(hub.GetPlugin<Fixture::PluginA>(), a);
    EXPECT_EQ(hub.GetPlugin<Fixture::DerivedFromA>(), derived);
    // Base classes find nothing, although both stored plug-ins derive from them.
    EXPECT_EQ(hub.GetPlugin<Fixture::PluginBase>(), nullptr);
    EXPECT_EQ(hub.GetPlugin<IAppHostPlugin>(), nullptr);
    EXPECT_TRUE(hub.ContainsPlugin(a));
    // Given a pointer, the hub looks for that instance. A different object of the same type and
    // layer does not count.
    EXPECT_FALSE(hub.ContainsPlugin(std::make_shared<Fixture::PluginA>(AppHostLayer::Application)));
    auto chunk = hub.GetChunk(AppHostLayer::Application);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->Count(), 2);
    EXPECT_EQ(chunk->Get<Fixture::DerivedFromA>(), derived);
    hub.Clear();
    EXPECT_TRUE(Layers(hub).empty());
    EXPECT_FALSE(hub.ContainsPlugin<Fixture::PluginA>());
}

class AppLifecycleDispatcherTest : public ::testing::Test {
protected:
    std::shared_ptr<NamedHandler> Handler(std::string name) {
        return std::make_shared<NamedHandler>(std::move(name), journal);
    }
    // Plain forward walk that stops at the first exception; launch serves as a sample step.
    void Forward() {
        dispatcher.EnumerateForward([](IAppLifecycleHandler& h) { h.OnAppLaunch(); });
    }

    AppLifecycleDispatcher dispatcher;
    std::vector<std::string> journal;
};

// Layer is compared first, so the order -1000 moves "post-1000" ahead of "post5" but not ahead of
// the Internal handler.
TEST_F(AppLifecycleDispatcherTest, SortsByLayerDescendingThenOrderAscending) {
    using namespace AppLifecycleDispatcherExtensions;
    Add(dispatcher, Handler("app0"), AppHostLayer::Application, 0);
    Add(dispatcher, Handler("post5"), AppHostLayer::PostInternal, 5);
    Add(dispatcher, Handler("internal"), AppHostLayer::Internal, 0);
    // Without a layer the handler goes to Application, where -3 puts it before the 0 of "app0".
    Add(dispatcher, Handler("app-3"), -3);
    Add(dispatcher, Handler("post-1000"), AppHostLayer::PostInternal, -1000);
    Forward();
    EXPECT_EQ(journal, (std::vector<std::string>{"internal.launch", "post-1000.launch", "post5.launch", "app-3.launch",
                                                 "app0.launch"}));
    journal.clear();
    // The backward walk mirrors the forward one, so the Application handler with the highest order
    // comes first and the Internal one last.
    dispatcher.EnumerateBackward([](IAppLifecycleHandler& h) { h.OnAppPause(); });
    EXPECT_EQ(journal.front(), "app0.pause");
    EXPECT_EQ(journal.back(), "internal.pause");
}

TEST_F(AppLifecycleDispatcherTest, AHandlerKeepsItsFirstRegistration) {
    using namespace AppLifecycleDispatcherExtensions;
    auto h = Handler("h");
    auto first = Add(dispatcher, h, AppHostLayer::Application, 0);
    // The second Add still returns a descriptor, but that one is not stored. The handler is not
    // moved to the Internal layer, as the lookup below confirms.
    auto second = Add(dispatcher, h, AppHostLayer::Internal, 0);
    EXPECT_EQ(dispatcher.Count(), 1);
    EXPECT_TRUE(dispatcher.Contains(first));
    EXPECT_FALSE(dispatcher.Contains(second));
    AppLifecycleHandlerDescriptorPtr found;
    ASSERT_TRUE(dispatcher.TryGetDescriptor(h, found));
    EXPECT_EQ(found->Layer(), AppHostLayer::Application);

    // Removing a handler that was not registered leaves the others untouched.
    dispatcher.Remove(std::shared_ptr<IAppLifecycleHandler>(Handler("stranger")));
    EXPECT_EQ(dispatcher.Count(), 1);
    dispatcher.Remove(std::shared_ptr<IAppLifecycleHandler>(h));
    EXPECT_EQ(dispatcher.Count(), 0);
}

TEST_F(AppLifecycleDispatcherTest, ChangesDuringAWalkWaitAndRemovalsApplyBeforeAdditions) {
    using namespace AppLifecycleDispatcherExtensions;
    auto a = Handler("a");
    auto b = Handler("b");
    auto late = Handler("late");
    Add(dispatcher, a, 1);
    Add(dispatcher, b, 2);
    // a removes itself and adds `late`, which sorts before b next time.
    a->before = [&] {
        dispatcher.Remove(std::shared_ptr<IAppLifecycleHandler>(a));
        Add(dispatcher, late, AppHostLayer::Internal, 0);
        // Still 2 in the middle of the walk: neither the removal nor the addition has been
        // applied.
        EXPECT_EQ(dispatcher.Count(), 2);
    };
    Forward();
    // b is reached although a removed itself, and "late" is not told although its layer would put
    // it first. The walk works on the set it started with.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.launch", "b.launch"}));
    // Two minus the removed one plus the added one gives 2 again, so the Contains check is needed
    // to show that the set has changed.
    EXPECT_EQ(dispatcher.Count(), 2);
    // Contains accepts a descriptor or a handler; the conversion to the interface pointer selects
    // the handler form.
    EXPECT_FALSE(dispatcher.Contains(std::shared_ptr<IAppLifecycleHandler>(a)));
    journal.clear();
    a->before = nullptr;
    Forward();
    EXPECT_EQ(journal, (std::vector<std::string>{"late.launch", "b.launch"}));
}

TEST_F(AppLifecycleDispatcherTest, AFailingHandlerStopsAPlainWalkAndKeepsChangesQueued) {
    using namespace AppLifecycleDispatcherExtensions;
    auto a = Handler("a");
    auto b = Handler("b");
    Add(dispatcher, a, 1);
    Add(dispatcher, b, 2);
    a->failOn = "launch";
    // Queues an addition right before the throw, so the walk breaks off with a change still
    // pending.
    a->before = [&] { Add(dispatcher, Handler("queued"), 3); };
    EXPECT_THROW(Forward(), std::runtime_error);
    // The exception leaves the walk at once, so b is not told.
    EXPECT_EQ(journal, std::vector<std::string>{"a.launch"});
    EXPECT_EQ(dispatcher.Count(), 2);
    // Still in progress: this waits as well, and both apply after a full walk.
    Add(dispatcher, Handler("later"), 4);
    EXPECT_EQ(dispatcher.Count(), 2);
    a->failOn.clear();
    // Without this reset the next walk would queue one more handler and the final count would be
    // 5.
    a->before = nullptr;
    Forward();
    // A complete walk applies the backlog: 2 registered, plus "queued" from the failed walk and
    // "later" from after it, make 4.
    EXPECT_EQ(dispatcher.Count(), 4);
}

// The handlers at both ends fail and the middle one does not. This shows that the walk goes on
// after an error at its start and still records one at its end.
TEST_F(AppLifecycleDispatcherTest, ABackwardSafeWalkCallsEveryoneAndCollectsErrorsInWalkOrder) {
    using namespace AppLifecycleDispatcherExtensions;
    auto first = Handler("first");
    auto middle = Handler("middle");
    auto last = Handler("last");
    first->failOn = "quit";
    last->failOn = "quit";
    Add(dispatcher, first, 1);
    Add(dispatcher, middle, 2);
    Add(dispatcher, last, 3);
    std::vector<std::exception_ptr> errors;
    // Exceptions are appended to the caller's list and not thrown, so the caller decides how to
    // raise them.
    dispatcher.EnumerateBackwardSafely([](IAppLifecycleHandler& h) { h.OnAppQuit(); }, errors);
    EXPECT_EQ(journal, (std::vector<std::string>{"last.quit", "middle.quit", "first.quit"}));
    ASSERT_EQ(errors.size(), 2u);
    try {
        // The walk starts with "last", so its error has index 0 and the one from "first" follows.
        std::rethrow_exception(errors[0]);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "last failed quit");
    }
    dispatcher.EnumerateForward(nullptr);  // an empty action does nothing
    EXPECT_EQ(journal.size(), 3u);
}

}  // namespace
