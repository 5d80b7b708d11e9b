/*
 * Registers services in a ServiceContainer, resolves them from the root or from child scopes, and
 * checks which object comes back, who disposes it and what error text a failure gives. The two
 * helpers in front carry the plain cases: one registers an implementation under an abstraction,
 * the other turns a failed request into its message so that whole texts can be compared. Lifetimes
 * and disposal come first, then instances, factories and constructor choice, then the failures.
 * The tests build their own containers, so registrations do not carry over. The last test resolves
 * one cycle from two threads against a single container.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "host/Ioc/ServiceContainer.h"
#include "host/Ioc/ServiceFluentDescriptor.h"
#include "host/Ioc/ServiceProviderEngine.h"
#include "host/Ioc/ServiceProviderExtension.h"
#include "platform/core/Exceptions.h"
#include "tests/host/TestServices.h"

using namespace Modules::Trellis;
using namespace Modules::Trellis::Ioc;
using namespace Fixture;
namespace Ext = ServiceProviderExtension;

namespace {

// Passes neither a factory nor an instance, so the container has to choose a constructor of
// TImplementation itself. The tests about constructors, collections and cycles depend on that.
template <class TImplementation, class TAbstraction>
void Add(IServiceContainer& c, ServiceLifetime lifetime) {
    c.AddService(
        ServiceDescriptorOf<TImplementation>(lifetime, {{TypeOf<TAbstraction>(), ServiceBindingOptions::None}}));
}

// Only InvalidOperationException becomes text. An exception of an unrelated type leaves this
// function and fails the calling test, which is why the test for an invalid lifetime has its own
// try block.
std::string ErrorOf(IServiceProvider& provider, Type type) {
    try {
        provider.GetService(type);
    } catch (const engine::InvalidOperationException& e) {
        return e.what();
    }
    // A request that succeeds gives this marker, so a comparison with an expected message fails
    // visibly instead of matching an empty string.
    return "(no error)";
}

TEST(CallSiteTest, LifetimesDecideWhereServicesAreShared) {
    // Each flag is the expected result of one identity comparison in the loop below, so a row
    // reads as the sharing rule of its lifetime.
    struct LifetimeCase {
        ServiceLifetime lifetime;
        bool sameInRoot, sameInScope, sameAcrossScopes, rootSharesWithScope;
    };
    // Take the Scoped row: two requests in one scope give the same object, two scopes give
    // different ones, and the root, which acts as a scope of its own, shares with neither.
    // Singleton answers true throughout and Transient false throughout.
    const LifetimeCase cases[] = {
        {ServiceLifetime::Singleton, true, true, true, true},
        {ServiceLifetime::Scoped, true, true, false, false},
        {ServiceLifetime::Transient, false, false, false, false},
    };
    for (const LifetimeCase& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.lifetime));
        ServiceContainer container;
        Add<ServiceA, IService>(container, k.lifetime);
        auto one = container.CreateScope();
        // One scope could not tell Scoped from Singleton, since both repeat the object within a
        // scope. The second scope separates them.
        auto two = container.CreateScope();
        const Type t = TypeOf<IService>();
        // A singleton asked first from a child scope is made in the root.
        ServiceObject inOne = one->GetService(t);
        EXPECT_EQ(inOne == one->GetService(t), k.sameInScope);
        EXPECT_EQ(inOne == two->GetService(t), k.sameAcrossScopes);
        ServiceObject inRoot = container.GetService(t);
        EXPECT_EQ(inRoot == container.GetService(t), k.sameInRoot);
        EXPECT_EQ(inRoot == inOne, k.rootSharesWithScope);
    }
}

// Disposal has to run backwards through creation, so that an object made later, which may use an
// earlier one, goes first. The journal shared by the factories records the order.
TEST(CallSiteTest, AScopeDisposesWhatItMadeInReverseOrderOnce) {
    auto journal = std::make_shared<Journal>();
    ServiceContainer container;
    // The outer lambda fixes the name and returns the factory. Capturing the journal by value
    // gives the factory its own share of it.
    auto make = [journal](const char* name) {
        return [journal, name](IServiceProvider&) { return std::make_shared<TrackedOne>(name, journal); };
    };
    container.AddService(
        ServiceDescriptorOf<TrackedOne>(ServiceLifetime::Scoped, {{TypeOf<TrackedOne>()}}, make("scoped one")));
    container.AddService(ServiceDescriptorOf<TrackedTwo>(
        ServiceLifetime::Scoped, {{TypeOf<TrackedTwo>()}},
        [journal](IServiceProvider&) { return std::make_shared<TrackedTwo>("scoped two", journal); }));
    auto scope = container.CreateScope();
    scope->GetService(TypeOf<TrackedOne>());
    scope->GetService(TypeOf<TrackedTwo>());
    // A repeated request returns the object the scope already holds and must not capture it a
    // second time. Otherwise the journal would hold three entries instead of two.
    scope->GetService(TypeOf<TrackedOne>());
    scope->Dispose();
    EXPECT_EQ(journal->disposed, (std::vector<std::string>{"scoped two", "scoped one"}));
    // The second Dispose must find nothing left to do, so the journal still has two entries.
    scope->Dispose();
    EXPECT_EQ(journal->disposed.size(), 2u);
}

TEST(CallSiteTest, SingletonsAreDisposedWithTheContainerNotTheScope) {
    auto journal = std::make_shared<Journal>();
    ServiceContainer container;
    container.AddService(ServiceDescriptorOf<TrackedOne>(
        ServiceLifetime::Singleton, {{TypeOf<TrackedOne>()}},
        [journal](IServiceProvider&) { return std::make_shared<TrackedOne>("singleton", journal); }));
    auto scope = container.CreateScope();
    // The request goes through the child scope on purpose: the singleton must still belong to the
    // root. Were the asking scope its owner, the journal would be filled before the container is
    // disposed.
    scope->GetService(TypeOf<TrackedOne>());
    scope->Dispose();
    EXPECT_TRUE(journal->disposed.empty());
    container.Dispose();
    EXPECT_EQ(journal->disposed, (std::vector<std::string>{"singleton"}));
}

// A transient that needs disposal is left to its user by default of the option's false setting
// here, and is kept by the scope only when the option is set. One resolved object therefore gives
// zero journal entries in the first round and one in the second.
TEST(CallSiteTest, TransientsAreDisposedOnlyWhenCaptured) {
    for (bool capture : {false, true}) {
        SCOPED_TRACE(capture);
        auto journal = std::make_shared<Journal>();
        auto options = std::make_shared<ServiceContainerOptions>();
        ServiceContainer container(options);
        container.AddService(ServiceDescriptorOf<TrackedOne>(
            ServiceLifetime::Transient, {{TypeOf<TrackedOne>()}},
            [journal](IServiceProvider&) { return std::make_shared<TrackedOne>("transient", journal); }));
        auto scope = container.CreateScope();
        // The options object is read when it is used, not copied.
        options->CaptureDisposableTransientServices = capture;
        // The result is dropped at once. With capture on, the scope must therefore hold the object
        // itself in order to dispose it later.
        scope->GetService(TypeOf<TrackedOne>());
        scope->Dispose();
        EXPECT_EQ(journal->disposed.size(), capture ? 1u : 0u);
    }
}

// The walk runs from the last object made to the first, so the failing object has to be resolved
// second to stand in front of the tracked one.
TEST(CallSiteTest, ADisposalErrorStopsTheWalkAndTheScopeStaysDisposed) {
    struct Failing : IDisposable {
        void Dispose() override { throw std::runtime_error("disposal failed"); }
    };
    auto journal = std::make_shared<Journal>();
    ServiceContainer container;
    container.AddService(ServiceDescriptorOf<TrackedOne>(
        ServiceLifetime::Scoped, {{TypeOf<TrackedOne>()}},
        [journal](IServiceProvider&) { return std::make_shared<TrackedOne>("first", journal); }));
    // The untyped descriptor lets the factory return an object that is not a TrackedTwo, although
    // it is registered as one. The typed helper used above takes a factory for the named type.
    container.AddService(ServiceDescriptor(ServiceLifetime::Scoped, TypeOf<TrackedTwo>(), {{TypeOf<TrackedTwo>()}},
                                           engine::Func<ServiceObject(IServiceProvider&)>([](IServiceProvider&) {
                                               // Any disposable object: the scope captures by disposability.
                                               return ServiceObject::Of(
                                                   std::shared_ptr<IDisposable>(std::make_shared<Failing>()));
                                           })));
    auto scope = container.CreateScope();
    scope->GetService(TypeOf<TrackedOne>());
    scope->GetService(TypeOf<TrackedTwo>());
    // The error reaches the caller unchanged and ends the walk, so the object named first, which
    // was next in line, is never disposed.
    EXPECT_THROW(scope->Dispose(), std::runtime_error);
    EXPECT_TRUE(journal->disposed.empty());
    // A second call neither throws again nor resumes the walk where it stopped. The scope counts
    // as disposed although the first call failed, and the request below is refused for that
    // reason.
    scope->Dispose();
    EXPECT_TRUE(journal->disposed.empty());
    EXPECT_THROW(scope->GetService(TypeOf<TrackedOne>()), engine::ObjectDisposedException);
}

TEST(CallSiteTest, InstancesAndFactories) {
    ServiceContainer container;
    auto instance = std::make_shared<ServiceA>();
    // A registered instance is handed out as it is, whatever the lifetime.
    ServiceFluentDescriptorExtensions::CreateService(container, instance).BindTo<IOther>().AsTransient();
    auto scope = container.CreateScope();
    // Comparing raw pointers shows that the very same object comes back from the root and from the
    // scope, even with AsTransient, which would otherwise mean a new object for each request.
    EXPECT_EQ(Ext::GetService<IOther>(container).get(), instance.get());
    EXPECT_EQ(Ext::GetService<IOther>(*scope).get(), instance.get());

    // Holds the provider passed to each run of the factory, so it gives both the number of runs
    // and the place each one came from.
    std::vector<IServiceProvider*> calls;
    container.AddService(
        ServiceDescriptorOf<ServiceB>(ServiceLifetime::Scoped, {{TypeOf<IService>()}}, [&calls](IServiceProvider& p) {
            calls.push_back(&p);
            return std::make_shared<ServiceB>();
        }));
    auto one = container.CreateScope();
    auto two = container.CreateScope();
    one->GetService(TypeOf<IService>());
    // Served from the object scope one already holds, without running the factory. Three requests
    // therefore give two entries.
    one->GetService(TypeOf<IService>());
    two->GetService(TypeOf<IService>());
    ASSERT_EQ(calls.size(), 2u);
    // A factory receives the scope it was asked from, not the root. Services it resolves through
    // that provider thus follow the same scope.
    EXPECT_EQ(calls[0], one.get());
    EXPECT_EQ(calls[1], two.get());
}

// Unlike a factory, which is handed the current scope, a constructor that takes IServiceProvider
// or IServiceScopeFactory gets the root engine, even when its object is made in a child scope.
TEST(CallSiteTest, ConstructorsGetTheContainerItselfAlsoInAScope) {
    ServiceContainer container;
    Add<ProviderUser, ProviderUser>(container, ServiceLifetime::Scoped);
    auto scope = container.CreateScope();
    auto user = Ext::GetService<ProviderUser>(*scope);
    ASSERT_NE(user, nullptr);
    // The engine is reached through two interfaces whose addresses may differ, so it is cast to
    // the matching one before the pointers are compared.
    EXPECT_EQ(user->provider.get(), static_cast<IServiceProvider*>(&container.Engine()));
    EXPECT_EQ(user->factory.get(), static_cast<IServiceScopeFactory*>(&container.Engine()));
}

TEST(CallSiteTest, ACollectionParameterGetsEveryServiceInOrder) {
    ServiceContainer container;
    Add<Gatherer, Gatherer>(container, ServiceLifetime::Transient);
    // Asked before anything its constructor needs is registered. The same type resolves further
    // down, so this failure must not be remembered once new services have been added.
    EXPECT_EQ(ErrorOf(container, TypeOf<Gatherer>()),
              "No constructor for type 'Fixture.Gatherer' can be instantiated using services from the service "
              "container and default values.");
    // C, A, B is neither alphabetical nor the order of declaration in the names, so the index
    // checks below can only pass if the collection keeps the order of registration.
    Add<ServiceC, IService>(container, ServiceLifetime::Singleton);
    Add<ServiceA, IService>(container, ServiceLifetime::Singleton);
    Add<ServiceB, IService>(container, ServiceLifetime::Singleton);
    container.AddService(ServiceDescriptorOf<int>(std::make_shared<int>(7), {{TypeOf<int>()}}));
    auto gatherer = Ext::GetService<Gatherer>(container);
    ASSERT_NE(gatherer, nullptr);
    EXPECT_EQ(gatherer->number, 7);
    // Stops the test on a wrong size, because the lines below index up to 2.
    ASSERT_EQ(gatherer->all->size(), 3u);
    EXPECT_NE(dynamic_cast<ServiceC*>((*gatherer->all)[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ServiceA*>((*gatherer->all)[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<ServiceB*>((*gatherer->all)[2].get()), nullptr);
}

// A row expects either a constructor or a message: exactly one of made and error is filled, and
// the loop takes an empty error to mean success.
struct SelectionCase {
    const char* what;
    Type type;
    std::vector<Type> registered;
    bool allowDefaults;
    std::string made;   // the constructor used, by its parameters
    std::string error;  // or the error
};

// The constructor with the most resolvable parameters wins if its parameters include those of the
// other usable ones. With DepA and DepB registered, Nested takes (A, B), because (A) is contained
// in it. Disjoint has (A) and (B), neither containing the other, and is refused. Allowing defaults
// makes the (A, B) and (C) constructors of Fallback both usable, which turns a type that could be
// made into an ambiguous one.
TEST(CallSiteTest, ConstructorSelection) {
    const Type a = TypeOf<DepA>(), b = TypeOf<DepB>(), c = TypeOf<DepC>();
    const SelectionCase cases[] = {
        {"most parameters that resolve; nested sets are no ambiguity", TypeOf<Nested>(), {a, b}, false, "AB", ""},
        {"fewer when that is all that resolves", TypeOf<Nested>(), {a}, false, "A", ""},
        {"the only one that resolves", TypeOf<Fallback>(), {c}, false, "C", ""},
        {"disjoint sets are ambiguous",
         TypeOf<Disjoint>(),
         {a, b},
         false,
         "",
         "Unable to activate type 'Fixture.Disjoint'. The following constructors are ambiguous:\n"
         "Fixture.Disjoint(Fixture.DepA)\nFixture.Disjoint(Fixture.DepB)"},
        {"defaults make every constructor usable",
         TypeOf<Fallback>(),
         {},
         true,
         "",
         "Unable to activate type 'Fixture.Fallback'. The following constructors are ambiguous:\n"
         "Fixture.Fallback(Fixture.DepA, Fixture.DepB)\nFixture.Fallback(Fixture.DepC)"},
        {"defaults pass none", TypeOf<Nested>(), {}, true, "AB", ""},
        {"nothing resolves",
         TypeOf<Fallback>(),
         {},
         false,
         "",
         "No constructor for type 'Fixture.Fallback' can be instantiated using services from the service container "
         "and default values."},
        {"no public constructor",
         TypeOf<Unmakeable>(),
         {},
         false,
         "",
         "A suitable constructor for type 'Fixture.Unmakeable' could not be located. Ensure the type is concrete and "
         "services are registered for all parameters of a public constructor."},
    };
    for (const SelectionCase& k : cases) {
        SCOPED_TRACE(k.what);
        auto options = std::make_shared<ServiceContainerOptions>();
        options->AllowToInjectDefaults = k.allowDefaults;
        ServiceContainer container(options);
        // The dependencies are registered as their own implementation. The type under test follows
        // as a transient, so a request has to go through its constructor.
        for (Type t : k.registered) container.AddService(ServiceDescriptor(ServiceLifetime::Singleton, t, {{t}}));
        container.AddService(ServiceDescriptor(ServiceLifetime::Transient, k.type, {{k.type}}));
        if (!k.error.empty()) {
            EXPECT_EQ(ErrorOf(container, k.type), k.error);
            // Nothing was kept: the next request fails the same way.
            EXPECT_EQ(ErrorOf(container, k.type), k.error);
            continue;
        }
        ServiceObject made = container.GetService(k.type);
        // The cast is not checked at run time, so a row that expects success must name a type that
        // really is a Made.
        auto* m = static_cast<const Made*>(made.Get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->by, k.made);
        // The dependency is present only if the chosen constructor takes A and a real service
        // supplied it. For "AB" with both registered it is set, for "C" it is null, and for "AB"
        // chosen through defaults it is null as well.
        EXPECT_EQ(m->a != nullptr, k.made.find('A') != std::string::npos && !k.allowDefaults);
    }
}

// The chain starts at the type that was asked for and ends when that type comes up again, so
// asking from the other end gives another text. Asking twice shows that the first failure leaves
// no state behind that would change the answer.
TEST(CallSiteTest, ACycleIsReportedWithTheChainEveryTime) {
    ServiceContainer container;
    Add<CycleA, CycleA>(container, ServiceLifetime::Transient);
    Add<CycleB, CycleB>(container, ServiceLifetime::Transient);
    const std::string expected =
        "A circular dependency was detected for the service of type 'Fixture.CycleA'.\n"
        "Fixture.CycleA ->\n"
        "Fixture.CycleB ->\n"
        "Fixture.CycleA";
    EXPECT_EQ(ErrorOf(container, TypeOf<CycleA>()), expected);
    EXPECT_EQ(ErrorOf(container, TypeOf<CycleA>()), expected);
    EXPECT_EQ(ErrorOf(container, TypeOf<CycleB>()),
              "A circular dependency was detected for the service of type 'Fixture.CycleB'.\n"
              "Fixture.CycleB ->\nFixture.CycleA ->\nFixture.CycleB");
}

// Registration accepts the value 7, and the refusal comes only when the service is requested. That
// is why AddService stands outside the try block.
TEST(CallSiteTest, ALifetimeOutsideTheEnumerationIsRefused) {
    ServiceContainer container;
    container.AddService(
        ServiceDescriptor(static_cast<ServiceLifetime>(7), TypeOf<ServiceA>(), {{TypeOf<IService>()}}));
    try {
        container.GetService(TypeOf<IService>());
        ADD_FAILURE() << "expected ArgumentOutOfRangeException";
    } catch (const engine::ArgumentOutOfRangeException& e) {
        // The whole message is the name of the offending parameter.
        EXPECT_STREQ(e.what(), "descriptorLifetime");
    }
}

}  // namespace

namespace {

// Two threads that each start the same cycle from a different end must both
// hear of the cycle; building call sites in opposite orders must not lock
// each other out.
TEST(CallSiteTest, ACycleResolvedFromBothEndsAtOnceIsReportedOnBoth) {
    ServiceContainer container;
    Add<CycleA, CycleA>(container, ServiceLifetime::Transient);
    Add<CycleB, CycleB>(container, ServiceLifetime::Transient);
    constexpr int kRounds = 500;
    // Both threads wait here until the other has arrived, which makes their first requests overlap
    // as closely as possible. They pass it once, before the loop.
    std::latch start(2);
    std::atomic<int> reported{0};
    auto resolve = [&](Type type) {
        start.arrive_and_wait();
        for (int i = 0; i < kRounds; ++i) {
            // Only the beginning is compared, because the type named after it differs between the
            // two threads.
            if (ErrorOf(container, type).starts_with("A circular dependency was detected")) ++reported;
        }
    };
    std::thread one(resolve, TypeOf<CycleA>());
    std::thread two(resolve, TypeOf<CycleB>());
    // Should the threads lock each other out, the test hangs in these joins instead of failing an
    // expectation.
    one.join();
    two.join();
    // Each thread must report 500 times, so 1000 in total. A smaller number means that some
    // request ended without the cycle message.
    EXPECT_EQ(reported.load(), 2 * kRounds);
}

}  // namespace
