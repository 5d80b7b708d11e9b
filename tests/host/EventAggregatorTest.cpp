/*
 * Publishes events through an EventAggregator and records which handlers run, in what order and
 * how often. A subscription is a plain handler for one event type, a subscriber object for one
 * type, or a whole object that receives each type it handles. Publishing calls the handlers that
 * were subscribed when it began and joins their tasks into one. A scope adds to the same
 * aggregator and remembers what went through it, so disposing the scope takes those subscriptions
 * out again. The static EventDispatcher offers the same for plain actions.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/Ioc/EventAggregator.h"
#include "host/Ioc/EventDispatcher.h"
#include "support/EngineTest.h"

using namespace Modules::Trellis;
using namespace Modules::Trellis::Ioc;

namespace Fixture {

struct BaseEvent : IEvent {
    std::string text;
};
struct DerivedEvent : BaseEvent {};
struct OtherEvent : IEvent {};
// States the base type for the type system in use here, since C++ cannot list the bases of a class
// at run time. DerivedEvent names BaseEvent in the same way below.
inline auto DescribeType(TypeTag<BaseEvent>) {
    return TypeSpec<BaseEvent>("Fixture", "BaseEvent").Implements<IEvent>();
}
inline auto DescribeType(TypeTag<DerivedEvent>) {
    return TypeSpec<DerivedEvent>("Fixture", "DerivedEvent").Implements<BaseEvent>();
}

// Counts what reaches each of its handlers.
struct Listener : IEventSubscriber<BaseEvent>, IEventSubscriber<OtherEvent> {
    engine::Task<> OnHandleEventAsync(std::shared_ptr<BaseEvent> e) override {
        seen.push_back("base:" + e->text);
        return engine::Task<>::CompletedTask();
    }
    engine::Task<> OnHandleEventAsync(std::shared_ptr<OtherEvent>) override {
        seen.push_back("other");
        return engine::Task<>::CompletedTask();
    }
    std::vector<std::string> seen;
};

}  // namespace Fixture

namespace {

using Fixture::BaseEvent;
using Fixture::DerivedEvent;
using Fixture::Listener;
using Fixture::OtherEvent;

class EventAggregatorTest : public testsupport::EngineTest {
protected:
    EventAggregator aggregator;
    std::vector<std::string> calls;

    // Gives a handler that notes its name and completes at once. It captures this, so it must not
    // be called after the test object is gone.
    EventHandler<BaseEvent> Recorder(std::string name) {
        return [this, name](std::shared_ptr<BaseEvent>) {
            calls.push_back(name);
            return engine::Task<>::CompletedTask();
        };
    }
};

TEST_F(EventAggregatorTest, PublishingNothingOrToNobodyCompletesAtOnce) {
    EXPECT_TRUE(aggregator.PublishEventAsync(std::make_shared<BaseEvent>()).IsCompletedSuccessfully());
    aggregator.AddSubscriber<BaseEvent>(Recorder("a"));
    // A null event completes without reaching the handler just added, as the empty call list
    // shows.
    EXPECT_TRUE(aggregator.PublishEventAsync(std::shared_ptr<BaseEvent>()).IsCompletedSuccessfully());
    EXPECT_TRUE(calls.empty());
    // An empty handler is not subscribed and gives a null token, and removing a null token answers
    // false instead of throwing.
    EXPECT_EQ(aggregator.AddSubscriber<BaseEvent>(EventHandler<BaseEvent>()), nullptr);
    EXPECT_FALSE(aggregator.RemoveSubscriber(std::shared_ptr<ISubscriptionToken>()));
}

// Handlers built from the same object and method compare equal, and equal ones are held once. Each
// call still returns a token of its own, but both stand for the one subscription.
TEST_F(EventAggregatorTest, EqualSubscriptionsAreOne) {
    struct Owner {
        int calls = 0;
        engine::Task<> On(std::shared_ptr<BaseEvent>) {
            ++calls;
            return engine::Task<>::CompletedTask();
        }
    } owner;
    auto first = aggregator.AddSubscriber<BaseEvent>(EventHandler<BaseEvent>(&owner, &Owner::On));
    auto second = aggregator.AddSubscriber<BaseEvent>(EventHandler<BaseEvent>(&owner, &Owner::On));
    EXPECT_NE(first, second);
    EXPECT_EQ(aggregator.SubscribersCount(), 1);
    aggregator.PublishEventAsync(std::make_shared<BaseEvent>());
    EXPECT_EQ(owner.calls, 1);
    // A freshly built equal handler is enough to remove it; no token is needed. The first token
    // then has nothing left to remove and gives false.
    EXPECT_TRUE(aggregator.RemoveSubscriber<BaseEvent>(EventHandler<BaseEvent>(&owner, &Owner::On)));
    EXPECT_EQ(aggregator.SubscribersCount(), 0);
    EXPECT_FALSE(aggregator.RemoveSubscriber(first));
}

// A subscription for one type answers only when the event is published as exactly that type,
// whatever the object really is. A whole object is matched against the types it handles, bases
// included.
TEST_F(EventAggregatorTest, RoutingFollowsThePublishedTypeExceptForWholeObjects) {
    auto listener = std::make_shared<Listener>();
    aggregator.AddSubscriber(listener);  // whole: every event type it handles, bases included
    aggregator.AddSubscriber<BaseEvent>(std::shared_ptr<IEventSubscriber<BaseEvent>>(listener));  // exactly BaseEvent
    aggregator.AddSubscriber<BaseEvent>(Recorder("delegate for base"));
    EXPECT_EQ(aggregator.SubscribersCount(), 3);

    struct Case {
        const char* what;
        std::function<void()> publish;
        std::vector<std::string> seen;
        std::vector<std::string> calls;
    };
    // Texts d and b show which object arrived, independent of the type it was published as.
    auto derived = std::make_shared<DerivedEvent>();
    derived->text = "d";
    auto base = std::make_shared<BaseEvent>();
    base->text = "b";
    // Listener is subscribed twice, as a whole and for BaseEvent. Published as BaseEvent, the
    // event reaches it through both and the delegate once. Published as DerivedEvent, it comes
    // only through the whole object, so there is one entry and no delegate call.
    const Case cases[] = {
        {"published as the base",
         [&] { aggregator.PublishEventAsync(base); },
         {"base:b", "base:b"},
         {"delegate for base"}},
        {"published as the derived type", [&] { aggregator.PublishEventAsync(derived); }, {"base:d"}, {}},
        {"a derived object published as the base",
         [&] { aggregator.PublishEventAsync<BaseEvent>(derived); },
         {"base:d", "base:d"},
         {"delegate for base"}},
        {"another type", [&] { aggregator.PublishEventAsync(std::make_shared<OtherEvent>()); }, {"other"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The listener and the calls are shared by the cases, so what the previous one recorded is
        // cleared first.
        listener->seen.clear();
        calls.clear();
        c.publish();
        EXPECT_EQ(listener->seen, c.seen);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(EventAggregatorTest, HandlersChangingSubscriptionsAffectTheNextPublication) {
    // Captured by reference, because the first handler is written before either token exists. Both
    // are set by the time an event is published.
    std::shared_ptr<ISubscriptionToken> self, victim;
    self = aggregator.AddSubscriber<BaseEvent>([&](std::shared_ptr<BaseEvent>) {
        calls.push_back("self");
        aggregator.RemoveSubscriber(self);
        aggregator.RemoveSubscriber(victim);
        aggregator.AddSubscriber<BaseEvent>(Recorder("late"));
        return engine::Task<>::CompletedTask();
    });
    victim = aggregator.AddSubscriber<BaseEvent>(Recorder("victim"));
    EXPECT_TRUE(aggregator.PublishEventAsync(std::make_shared<BaseEvent>()).IsCompletedSuccessfully());
    // The victim still runs although it was removed a moment earlier, and the handler added on the
    // way does not: the publication works on the list as it stood at the start.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "victim"}));
    calls.clear();
    aggregator.PublishEventAsync(std::make_shared<BaseEvent>());
    // Only now do the changes show. The first handler and the victim are gone, and the late one
    // was added once.
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

// A handler can fail in two ways. A faulted task is collected, the later handlers still run and
// the joined task is faulted. An exception thrown before a task is returned leaves
// PublishEventAsync at once and the later handlers are skipped.
TEST_F(EventAggregatorTest, FailuresBeforeAndAfterAHandlerReturns) {
    auto broken = engine::Task<>::FromException(std::make_exception_ptr(std::runtime_error("later")));
    aggregator.AddSubscriber<BaseEvent>([&](std::shared_ptr<BaseEvent>) { return broken; });
    aggregator.AddSubscriber<BaseEvent>(Recorder("after the faulted task"));
    engine::Task<> done = aggregator.PublishEventAsync(std::make_shared<BaseEvent>());
    EXPECT_TRUE(done.IsFaulted());
    EXPECT_EQ(calls, (std::vector<std::string>{"after the faulted task"}));

    // A second aggregator keeps the faulting handler above out of this half.
    EventAggregator other;
    other.AddSubscriber<OtherEvent>(
        [](std::shared_ptr<OtherEvent>) -> engine::Task<> { throw std::logic_error("at once"); });
    bool afterRan = false;
    other.AddSubscriber<OtherEvent>([&](std::shared_ptr<OtherEvent>) {
        afterRan = true;
        return engine::Task<>::CompletedTask();
    });
    EXPECT_THROW(other.PublishEventAsync(std::make_shared<OtherEvent>()), std::logic_error);
    EXPECT_FALSE(afterRan);
    // The lock was released: subscribing still works.
    EXPECT_NE(other.AddSubscriber<OtherEvent>([](std::shared_ptr<OtherEvent>) { return engine::Task<>(); }), nullptr);
}

TEST_F(EventAggregatorTest, DisposingAScopeRemovesWhatWentThroughIt) {
    auto listener = std::make_shared<Listener>();
    aggregator.AddSubscriber(listener);
    aggregator.AddSubscriber<BaseEvent>(Recorder("direct"));
    auto scope = aggregator.CreateScope();
    scope->AddSubscriber<BaseEvent>(Recorder("scoped"));
    // Though already held directly, the listener is now also on the scope's list, so disposing the
    // scope removes it. The aggregator counts three: the listener, direct and scoped. The scope
    // counts two of them.
    scope->AddSubscriber(listener);  // already subscribed directly: held once
    EXPECT_EQ(aggregator.SubscribersCount(), 3);
    EXPECT_EQ(scope->SubscribersCount(), 2);

    scope->Dispose();
    EXPECT_EQ(scope->SubscribersCount(), 0);
    // Only the direct recorder is left. The listener is gone as well, because its direct
    // subscription and the scope's were one and the same.
    EXPECT_EQ(aggregator.SubscribersCount(), 1);
    aggregator.PublishEventAsync(std::make_shared<BaseEvent>());
    EXPECT_EQ(calls, (std::vector<std::string>{"direct"}));
    EXPECT_TRUE(listener->seen.empty());

    // Still usable; removing through the scope reaches direct subscriptions too.
    scope->AddSubscriber<BaseEvent>(Recorder("again"));
    aggregator.AddSubscriber(listener);
    EXPECT_TRUE(scope->RemoveSubscriber(listener));
    // The first call already took the listener out, so nothing is left to find. What remains is
    // direct and again, hence the two below.
    EXPECT_FALSE(scope->RemoveSubscriber(listener));
    EXPECT_EQ(aggregator.SubscribersCount(), 2);
    scope->Dispose();
    // Disposing a scope a second time works as the first time did and removes what was added
    // since, here the recorder named again.
    EXPECT_EQ(aggregator.SubscribersCount(), 1);
}

// Handlers must run with no lock held. Disposing the scope on the worker changes the aggregator,
// so if publishing kept its lock, the worker would wait for the handler and the handler for the
// worker.
TEST_F(EventAggregatorTest, AHandlerMayWaitForAThreadThatDisposesAScope) {
    auto scope = aggregator.CreateScope();
    scope->AddSubscriber<OtherEvent>([](std::shared_ptr<OtherEvent>) { return engine::Task<>::CompletedTask(); });
    aggregator.AddSubscriber<BaseEvent>([&](std::shared_ptr<BaseEvent>) {
        std::thread worker([&] { scope->Dispose(); });
        worker.join();
        return engine::Task<>::CompletedTask();
    });
    aggregator.PublishEventAsync(std::make_shared<BaseEvent>());
    EXPECT_EQ(scope->SubscribersCount(), 0);
    // The handler for BaseEvent remains, as it was subscribed directly and not through the scope.
    EXPECT_EQ(aggregator.SubscribersCount(), 1);
}

// Each Subscribe wraps the action in a new handler, so the same action counts twice here, whereas
// the aggregator merges equal handlers.
TEST_F(EventAggregatorTest, TheDispatcherWrapsEachActionAnew) {
    int runs = 0;
    engine::Action<std::shared_ptr<BaseEvent>> action([&](std::shared_ptr<BaseEvent>) { ++runs; });
    auto one = EventDispatcher::Subscribe<BaseEvent>(action);
    EventDispatcher::Subscribe<BaseEvent>(action);
    EventDispatcher::Dispatch(std::make_shared<BaseEvent>());
    EXPECT_EQ(runs, 2);
    EventDispatcher::Unsubscribe(one);
    EventDispatcher::Dispatch(std::make_shared<BaseEvent>());
    // Unsubscribing takes away only the subscription its argument came from. The other still runs,
    // which adds one to the two runs before.
    EXPECT_EQ(runs, 3);

    EventDispatcher::Subscribe<OtherEvent>([](std::shared_ptr<OtherEvent>) { throw std::runtime_error("action"); });
    bool after = false;
    EventDispatcher::Subscribe<OtherEvent>([&](std::shared_ptr<OtherEvent>) { after = true; });
    // An exception from an action comes straight out of Dispatch, and the action subscribed after
    // it is not reached.
    EXPECT_THROW(EventDispatcher::Dispatch(std::make_shared<OtherEvent>()), std::runtime_error);
    EXPECT_FALSE(after);
}

}  // namespace
