/*
 * Exercises the service container: what an abstraction resolves to, when adding or removing is
 * refused, and what still works once the owner is gone or disposed. Descriptors, mostly built by
 * Singleton, go into a new container, which is then questioned through GetService, ListOf and
 * Count. A container starts with three entries for itself, so an expected count is three plus the
 * registrations that succeeded. Refusals are checked by their full text or by the name of the
 * disposed object, and the last test works directly on the entity and its collection beneath the
 * container.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/Ioc/ServiceContainer.h"
#include "host/Ioc/ServiceProviderEngine.h"
#include "host/TypeNameHelper.h"
#include "platform/core/Exceptions.h"
#include "tests/host/TestServices.h"

using namespace Modules::Trellis;
using namespace Modules::Trellis::Ioc;
using Fixture::IOther;
using Fixture::IService;
using Fixture::ServiceA;
using Fixture::ServiceB;
using Fixture::ServiceC;

namespace {

constexpr auto None = ServiceBindingOptions::None;
// An exclusive binding needs an abstraction no other service is bound to, and afterwards keeps
// other services off it.
constexpr auto Exclusive = ServiceBindingOptions::Exclusive;

// Removal compares descriptors by value, so calling this again with the same arguments yields one
// that matches an earlier registration.
ServiceDescriptor Singleton(Type implementation, std::vector<ServiceBinding> bindings) {
    return ServiceDescriptor(ServiceLifetime::Singleton, implementation, std::move(bindings));
}

// Names the class of the object itself, not the abstraction it was asked for: resolving IService
// may give "Fixture.ServiceA".
std::string NameOf(const ServiceObject& o) { return TypeNameHelper::GetTypeDisplayName(o.RuntimeType()); }

// The runtime types of a resolved collection; nullopt for none.
std::optional<std::vector<std::string>> ListOf(IServiceProvider& provider) {
    // The collection is asked for by its interface and then cast to the concrete list. An empty
    // result becomes nullopt, which keeps "no collection at all" apart from an empty one when the
    // expectations are compared.
    auto list = provider.GetService(TypeOf<IReadOnlyList<IService>>()).As<ReadOnlyList<IService>>();
    if (!list) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& s : *list) {
        // The elements are known only as IService, so casting tells the classes apart. The names
        // come out in list order, which the tests compare too.
        if (dynamic_cast<ServiceA*>(s.get())) names.push_back("A");
        if (dynamic_cast<ServiceB*>(s.get())) names.push_back("B");
        if (dynamic_cast<ServiceC*>(s.get())) names.push_back("C");
    }
    return names;
}

TEST(ServiceContainerTest, AFreshContainerHoldsAndResolvesItself) {
    ServiceContainer container;
    // The three entries are the provider, the container and the scope factory looped over below.
    EXPECT_EQ(container.Count(), 3);
    auto scope = container.CreateScope();
    for (Type t : {TypeOf<IServiceProvider>(), TypeOf<IServiceContainer>(), TypeOf<IServiceScopeFactory>()}) {
        EXPECT_EQ(container.GetService(t).Get(), &container.Engine()) << TypeNameHelper::GetTypeDisplayName(t);
        // A scope hands out the container's engine for these types as well, not itself.
        EXPECT_EQ(scope->GetService(t).Get(), &container.Engine()) << TypeNameHelper::GetTypeDisplayName(t);
    }
}

TEST(ServiceContainerTest, AResolvedContainerKeptPastItsOwnerStaysUsable) {
    std::shared_ptr<IServiceContainer> container;
    std::shared_ptr<IServiceProvider> provider;
    std::shared_ptr<IServiceScopeFactory> factory;
    {
        // Destroyed at the end of the block, so what was resolved from it has to keep the engine
        // alive alone.
        ServiceContainer owner;
        owner.AddService(Singleton(TypeOf<ServiceA>(), {{TypeOf<IService>(), ServiceBindingOptions::None}}));
        container = owner.GetService(TypeOf<IServiceContainer>()).As<IServiceContainer>();
        provider = owner.GetService(TypeOf<IServiceProvider>()).As<IServiceProvider>();
        // The scope is a temporary here, so the factory must outlast it as well as the owner.
        factory = owner.CreateScope()->GetService(TypeOf<IServiceScopeFactory>()).As<IServiceScopeFactory>();
    }
    ASSERT_TRUE(container && provider && factory);
    // Three built-in entries plus ServiceA. The calls below would throw if losing the owner had
    // disposed the engine.
    EXPECT_EQ(container->Count(), 4);
    EXPECT_TRUE(provider->GetService(TypeOf<IService>()));
    EXPECT_TRUE(factory->CreateScope()->GetService(TypeOf<IService>()));
}

// One AddService call together with the outcome expected of it.
struct Add {
    Type implementation;
    std::vector<ServiceBinding> bindings;
    std::string error;  // empty when the add succeeds
};

// The expectations describe the container after all the adds of the row, the refused ones
// included.
struct AddCase {
    const char* what;
    std::vector<Add> adds;
    const char* exact;                             // what IService resolves to, or nullptr
    std::optional<std::vector<std::string>> list;  // IReadOnlyList<IService>
    bool otherResolves;                            // whether IOther resolves
    // Includes the container's own three entries.
    int count;
};

TEST(ServiceContainerTest, AddingAndResolvingFollowsTheBindings) {
    const Type a = TypeOf<ServiceA>(), b = TypeOf<ServiceB>(), c = TypeOf<ServiceC>();
    const Type service = TypeOf<IService>(), other = TypeOf<IOther>();
    // These texts are compared in full and carry fixed type names, so a row that uses one has to
    // provoke the refusal with just those types.
    const std::string cannotOverride =
        "Unable to make a binding between a service of type 'Fixture.ServiceB' and a service abstraction of type "
        "'Fixture.IService' because the abstraction is already reserved by another service and marked as exclusive.";
    const std::string cannotApply =
        "Unable to make an exclusive binding between a service of type 'Fixture.ServiceB' and a service abstraction "
        "of type 'Fixture.IService' because the abstraction is already reserved by other services.";
    const std::string cannotAdd =
        "Unable to add a new service of type 'Fixture.ServiceA'. The service container already contains a service "
        "with the same type.";
    // Adding is all or nothing. In the fourth row ServiceB asks for IOther, which is free, and
    // then exclusively for IService, which ServiceA holds: the add fails, IOther stays unresolved
    // and the count stays at 4. In the last row IService is bound twice by one service, yet the
    // list is just "A".
    const AddCase cases[] = {
        {"nothing bound", {}, nullptr, std::nullopt, false, 3},
        {"last wins, list keeps order",
         {{a, {{service, None}}, ""}, {b, {{service, None}}, ""}, {c, {{service, None}}, ""}},
         "Fixture.ServiceC",
         std::vector<std::string>{"A", "B", "C"},
         false,
         6},
        {"exclusive holds the abstraction",
         {{a, {{service, Exclusive}}, ""}, {b, {{service, None}}, cannotOverride}},
         "Fixture.ServiceA",
         std::vector<std::string>{"A"},
         false,
         4},
        {"exclusive needs a free abstraction; the other bindings are not made",
         {{a, {{service, None}}, ""}, {b, {{other, None}, {service, Exclusive}}, cannotApply}},
         "Fixture.ServiceA",
         std::vector<std::string>{"A"},
         false,
         4},
        {"one registration per implementation type",
         {{a, {{service, None}}, ""}, {a, {{other, None}}, cannotAdd}},
         "Fixture.ServiceA",
         std::vector<std::string>{"A"},
         false,
         4},
        {"no bindings: counted, never resolved", {{a, {}, ""}}, nullptr, std::nullopt, false, 4},
        {"the same abstraction twice lists the service once",
         {{a, {{service, None}, {other, None}, {service, None}}, ""}},
         "Fixture.ServiceA",
         std::vector<std::string>{"A"},
         true,
         4},
    };
    for (const AddCase& k : cases) {
        SCOPED_TRACE(k.what);
        // A new container for each row, so no registration leaks into the next.
        ServiceContainer container;
        for (const Add& add : k.adds) {
            // Added outside the try block: an unexpected exception then fails the test by itself.
            if (add.error.empty()) {
                container.AddService(Singleton(add.implementation, add.bindings));
                continue;
            }
            try {
                container.AddService(Singleton(add.implementation, add.bindings));
                // Reached only when the add went through although a refusal was expected.
                ADD_FAILURE() << "expected: " << add.error;
            } catch (const engine::InvalidOperationException& e) {
                EXPECT_EQ(e.what(), add.error);
            }
        }
        ServiceObject exact = container.GetService(service);
        if (k.exact) {
            EXPECT_EQ(NameOf(exact), k.exact);
        } else {
            EXPECT_FALSE(exact);
        }
        // Two optionals are equal when both are empty or both hold the same names in the same
        // order.
        EXPECT_EQ(ListOf(container), k.list);
        EXPECT_EQ(static_cast<bool>(container.GetService(other)), k.otherResolves);
        EXPECT_EQ(container.Count(), k.count);
    }
}

TEST(ServiceContainerTest, RemovingNeedsAnEqualDescriptor) {
    const Type a = TypeOf<ServiceA>(), service = TypeOf<IService>(), other = TypeOf<IOther>();
    // The order counts, as the second row below shows by swapping the two.
    const std::vector<ServiceBinding> bindings{{service, None}, {other, None}};
    struct RemoveCase {
        const char* what;
        ServiceDescriptor descriptor;
        bool removed;
    };
    // Each row but the last departs from the registered descriptor in one respect, and that is
    // enough for nothing to be removed.
    const RemoveCase cases[] = {
        {"other lifetime", ServiceDescriptor(ServiceLifetime::Scoped, a, bindings), false},
        {"other binding order", Singleton(a, {{other, None}, {service, None}}), false},
        {"other binding options", Singleton(a, {{service, Exclusive}, {other, None}}), false},
        {"fewer bindings", Singleton(a, {{service, None}}), false},
        {"other implementation", Singleton(TypeOf<ServiceB>(), bindings), false},
        {"equal", Singleton(a, bindings), true},
    };
    for (const RemoveCase& k : cases) {
        SCOPED_TRACE(k.what);
        ServiceContainer container;
        container.AddService(Singleton(a, bindings));
        EXPECT_EQ(container.RemoveService(k.descriptor), k.removed);
        // Both abstractions are asked for, since a removal has to withdraw all bindings of the
        // service, not just the first.
        EXPECT_EQ(static_cast<bool>(container.GetService(service)), !k.removed);
        EXPECT_EQ(static_cast<bool>(container.GetService(other)), !k.removed);
        EXPECT_EQ(container.Count(), k.removed ? 3 : 4);
    }
}

TEST(ServiceContainerTest, RemovingTheLastBoundFallsBackToTheEarlierOne) {
    ServiceContainer container;
    const Type service = TypeOf<IService>();
    // Both services share the abstraction. The later one answers while it is there, and the
    // earlier one stays behind it.
    container.AddService(Singleton(TypeOf<ServiceA>(), {{service, None}}));
    container.AddService(Singleton(TypeOf<ServiceB>(), {{service, None}}));
    EXPECT_EQ(NameOf(container.GetService(service)), "Fixture.ServiceB");
    // This descriptor is built anew, so a match comes from equal contents and not from being the
    // same object.
    EXPECT_TRUE(container.RemoveService(Singleton(TypeOf<ServiceB>(), {{service, None}})));
    EXPECT_EQ(NameOf(container.GetService(service)), "Fixture.ServiceA");
    EXPECT_EQ(ListOf(container), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(container.RemoveService(Singleton(TypeOf<ServiceA>(), {{service, None}})));
    EXPECT_FALSE(container.GetService(service));
    // With its last service gone the abstraction has no collection, rather than an empty one.
    EXPECT_EQ(ListOf(container), std::nullopt);
    // The abstraction is free again, also for an exclusive binding.
    container.AddService(Singleton(TypeOf<ServiceC>(), {{service, Exclusive}}));
    EXPECT_EQ(NameOf(container.GetService(service)), "Fixture.ServiceC");
}

TEST(ServiceContainerTest, ADescriptorWithoutImplementationTypeIsRefused) {
    ServiceContainer container;
    // The refusal has to come before anything is recorded: the count stays at three and IService
    // stays unbound.
    EXPECT_THROW(container.AddService(Singleton(nullptr, {{TypeOf<IService>(), None}})), engine::ArgumentNullException);
    EXPECT_EQ(container.Count(), 3);
    EXPECT_FALSE(container.GetService(TypeOf<IService>()));
}

TEST(ServiceContainerTest, OnlyTheMultiThreadModeIsSupported) {
    auto options = std::make_shared<ServiceContainerOptions>();
    options->Mode = static_cast<ServiceContainerMode>(1);
    try {
        // The mode is checked on construction, and the exception text is merely the name of the
        // option.
        ServiceContainer container(options);
        ADD_FAILURE() << "expected NotSupportedException";
    } catch (const engine::NotSupportedException& e) {
        EXPECT_STREQ(e.what(), "Mode");
    }
}

// Runs the call and returns the object name carried by the disposal error, or a marker if the call
// went through. Other exceptions pass on and fail the test.
template <class F>
std::string DisposedName(F f) {
    try {
        f();
    } catch (const engine::ObjectDisposedException& e) {
        return e.ObjectName();
    }
    return "(no error)";
}

TEST(ServiceContainerTest, ADisposedContainerRefusesEverythingButCount) {
    ServiceContainer container;
    container.AddService(Singleton(TypeOf<ServiceA>(), {{TypeOf<IService>(), None}}));
    // Opened before the container is disposed, to show that disposal also reaches scopes that
    // already exist.
    auto early = container.CreateScope();
    auto disposedScope = container.CreateScope();
    disposedScope->Dispose();
    // A scope disposed by itself reports IServiceProvider, while the container is still in use.
    EXPECT_EQ(DisposedName([&] { disposedScope->GetService(TypeOf<IService>()); }), "IServiceProvider");

    // The second call has to do nothing: disposing twice is no error.
    container.Dispose();
    container.Dispose();
    // Three built-in entries and ServiceA: counting neither throws nor drops to zero.
    EXPECT_EQ(container.Count(), 4);
    EXPECT_EQ(DisposedName([&] { container.AddService(Singleton(TypeOf<ServiceB>(), {})); }), "IServiceContainer");
    // This descriptor lacks the binding ServiceA was added with. A live container would simply
    // return false for it, so the error shows that disposal is looked at first.
    EXPECT_EQ(DisposedName([&] { container.RemoveService(Singleton(TypeOf<ServiceA>(), {})); }), "IServiceContainer");
    EXPECT_EQ(DisposedName([&] { container.GetService(TypeOf<IService>()); }), "IServiceContainer");
    EXPECT_EQ(DisposedName([&] { container.CreateScope(); }), "IServiceContainer");
    // This scope was not disposed itself, so the error names the container.
    EXPECT_EQ(DisposedName([&] { early->GetService(TypeOf<IService>()); }), "IServiceContainer");
}

}  // namespace

namespace {

TEST(ServiceEntityTest, AnAbstractionTheEntityDoesNotBindIsAnInvalidCast) {
    // Binds IService twice with different options to show which binding wins. The instance and
    // factory can stay empty because nothing is resolved here.
    auto entity = std::make_shared<ServiceEntity>(
        ServiceLifetime::Singleton, TypeOf<ServiceA>(),
        std::vector<ServiceBinding>{{TypeOf<IService>(), None}, {TypeOf<IService>(), Exclusive}}, ServiceObject(),
        ServiceFactory());
    // Searched from the last binding.
    EXPECT_EQ(entity->GetServiceAbstraction(TypeOf<IService>()).Options, Exclusive);
    try {
        // The collection is empty, so the refusal comes from the entity: IOther is not among its
        // bindings.
        ServiceEntityCollection().CheckAndAdd(entity, TypeOf<IOther>());
        ADD_FAILURE() << "expected InvalidCastException";
    } catch (const engine::InvalidCastException& e) {
        EXPECT_STREQ(e.what(),
                     "A service of type 'Fixture.ServiceA' cannot be resolved by type 'Fixture.IOther'. Ensure the "
                     "service of type 'Fixture.ServiceA' inherits all required abstractions.");
    }
    // CheckAndAdd hands back the resulting collection, so its result has to be kept. Its options
    // are those of the last IService binding.
    ServiceEntityCollection one = ServiceEntityCollection().CheckAndAdd(entity, TypeOf<IService>());
    EXPECT_EQ(one.Options(), Exclusive);
    // With one entity, index 1 is just past the end.
    EXPECT_THROW(one.Item(1), engine::ArgumentOutOfRangeException);
    // Like CheckAndAdd, Remove returns the resulting collection.
    EXPECT_TRUE(one.Remove(entity.get()).Empty());
}

}  // namespace
