/*
 * Registers services through fluent builders and one-call helpers, then looks them up to see what
 * the container kept. A builder collects bindings and an instance, factory or reference, and
 * nothing reaches the container until a lifetime call such as AsSingleton ends the chain; errors
 * in the registration surface at that call. Lookups go through the provider extensions, which
 * answer null or, in their required forms, throw. Apart from the engine test, which uses two, each
 * test has one container of its own.
 */
#include <string>

#include "host/Ioc/EngineFluentDescriptor.h"
#include "host/Ioc/ServiceContainer.h"
#include "host/Ioc/ServiceFluentDescriptor.h"
#include "host/Ioc/ServiceProviderExtension.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"
#include "tests/host/TestServices.h"

using namespace Modules::Trellis;
using namespace Modules::Trellis::Ioc;
using namespace Fixture;
using namespace ServiceFluentDescriptorExtensions;
namespace Ext = ServiceProviderExtension;

namespace Fixture {
// A scene component offered as a service.
class Beacon : public engine::Component, public IService {};
// Placed in the namespace of Beacon so that argument-dependent lookup on TypeTag<Beacon> can find
// it. The Implements part is what declares IService as a type that a Beacon can serve.
inline auto DescribeType(TypeTag<Beacon>) { return TypeSpec<Beacon>("Fixture", "Beacon").Implements<IService>(); }
}  // namespace Fixture

namespace {

// Runs f and returns the text of the InvalidOperationException it throws, so that a test can
// compare the message in one line. Other exception types pass through to the test.
template <class F>
std::string MissingText(F f) {
    try {
        f();
    } catch (const engine::InvalidOperationException& e) {
        return e.what();
    }
    // Matches none of the expected messages, so a call that wrongly succeeds shows up as a plain
    // text mismatch.
    return "(no error)";
}

TEST(FluentRegistrationTest, ABuilderRegistersWhatItWasGivenWhenApplied) {
    ServiceContainer container;
    auto builder = CreateService(container, TypeOf<ServiceA>());
    builder.BindTo(TypeOf<IService>()).AsSingleton();
    // Bindings were read when the service was added.
    builder.BindTo<IOther>();
    // The count goes to 4 here and to 5 after one more service, so it is not simply the number of
    // services this test has added.
    EXPECT_EQ(container.Count(), 4);
    auto service = Ext::GetService<IService>(container);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(Ext::GetService<IService>(container), service);
    EXPECT_EQ(Ext::GetService<IOther>(container), nullptr);

    // ServiceB gets no binding, so IService is still answered by the same ServiceA object.
    CreateService(container, TypeOf<ServiceB>()).AsSingleton();
    EXPECT_EQ(container.Count(), 5);
    EXPECT_EQ(Ext::GetService<IService>(container), service);
}

TEST(FluentRegistrationTest, TheImplementationTypeIsCompletedAtBuild) {
    ServiceContainer container;
    // Typed: the type itself, with no binding.
    CreateService<ServiceC>(container).AsTransient();
    EXPECT_EQ(container.Count(), 4);
    // ServiceC is in the container by now, and registering it again is refused even with a binding
    // that the first registration did not have.
    EXPECT_THROW(CreateService<ServiceC>(container).BindTo<IService>().AsTransient(),
                 engine::InvalidOperationException);
    // Untyped with an instance: the instance's runtime type.
    auto b = std::make_shared<ServiceB>();
    CreateService(container, ServiceObject::Of(b)).BindTo<IService>().AsSingleton();
    EXPECT_EQ(Ext::GetService<IService>(container), b);
    // A new ServiceB object is refused as well: its runtime type is already registered through b,
    // and being a different object does not help.
    EXPECT_THROW(CreateService(container, ServiceObject::Of(std::make_shared<ServiceB>())).AsSingleton(),
                 engine::InvalidOperationException);
    // Untyped with a factory alone: no implementation type, refused.
    EXPECT_THROW(CreateService(container)
                     .SetImplementationFactory([](IServiceProvider&) { return ServiceObject(); })
                     .BindTo<IOther>()
                     .AsSingleton(),
                 engine::ArgumentNullException);
    // Only the first ServiceC and the object b were added. The three refused registrations left no
    // entry behind.
    EXPECT_EQ(container.Count(), 5);
}

TEST(FluentRegistrationTest, TypedLookupsAnswerNoneOrFailWithTheMissingText) {
    ServiceContainer container;
    // Bound to an abstraction it does not implement: found, but not an IOther.
    CreateService<ServiceB>(container).BindTo(TypeOf<IOther>()).AsSingleton();
    // The untyped lookup hands back the ServiceB object as it is. The typed one has to turn it
    // into an IOther, which fails, so it answers null, and the required form reports the same case
    // as a missing service.
    EXPECT_TRUE(container.GetService(TypeOf<IOther>()));
    EXPECT_EQ(Ext::GetService<IOther>(container), nullptr);
    EXPECT_EQ(MissingText([&] { Ext::GetRequiredService<IOther>(container); }),
              "There is no service of type 'Fixture.IOther'.");
    EXPECT_EQ(MissingText([&] { Ext::GetRequiredService(container, TypeOf<IService>()); }),
              "There is no service of type 'Fixture.IService'.");

    // With nothing registered for IService the answer is null and not an empty list, so callers
    // must test it before they iterate.
    EXPECT_EQ(Ext::GetServices<IService>(container), nullptr);
    EXPECT_FALSE(Ext::GetServices(container, TypeOf<IService>()));
    EXPECT_EQ(MissingText([&] { Ext::GetRequiredServices<IService>(container); }),
              "There is no service of type 'Fixture.IService'.");
    // The first type argument is the implementation and the second is the abstraction it is bound
    // to. Two services may share IService here, and the list lookups return both, whatever their
    // lifetimes.
    ServiceDescriptorExtensions::AddSingletonService<ServiceA, IService>(container);
    ServiceDescriptorExtensions::AddTransientService<ServiceC, IService>(container);
    auto all = Ext::GetRequiredServices<IService>(container);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ(Ext::GetServices(container, TypeOf<IService>()).As<ReadOnlyList<IService>>()->size(), 2u);
}

TEST(FluentRegistrationTest, OneCallRegistrations) {
    ServiceContainer container;
    auto instance = std::make_shared<ServiceA>();
    ServiceDescriptorExtensions::AddSingletonService<ServiceA, IOther>(container, instance);
    // Counts factory calls. The two lookups in the scope share one ServiceB and the lookup on the
    // container itself makes another, hence 2 for three lookups.
    int made = 0;
    ServiceDescriptorExtensions::AddScopedService<ServiceB, IService>(container, [&made](IServiceProvider&) {
        ++made;
        return std::make_shared<ServiceB>();
    });
    // IService is already bound to ServiceB, so an exclusive binding to it is refused. The extra
    // parentheses keep the comma between the template arguments from splitting the macro argument.
    EXPECT_THROW((ServiceDescriptorExtensions::AddTransientService<ServiceC, IService>(
                     container, ServiceBindingOptions::Exclusive)),
                 engine::InvalidOperationException);
    auto scope = container.CreateScope();
    // A singleton given as an object comes back as that very object, through a scope too.
    EXPECT_EQ(Ext::GetService<IOther>(*scope), instance);
    Ext::GetService<IService>(*scope);
    Ext::GetService<IService>(*scope);
    Ext::GetService<IService>(container);
    EXPECT_EQ(made, 2);
}

// A fixture of its own, because this test creates game objects and components while the others
// need only a container.
class EngineServiceTest : public testsupport::EngineTest {};

TEST_F(EngineServiceTest, AnEngineServiceIsItsInstanceOrItsReferenceAndDiesWithIt) {
    ServiceContainer container;
    auto* go = engine::GameObject::Create("Beacon");
    auto* beacon = go->AddComponent<Beacon>();
    EngineFluentDescriptorExtensions::CreateEngineService<Beacon>(container)
        .BindTo<IService>()
        .SetImplementationInstance(beacon)
        .SetUseInstance()
        .AsSingleton();
    // Beacon has two bases, so its IService part may lie at another address than the Beacon
    // itself. The cast makes both sides point to the same part.
    EXPECT_EQ(Ext::GetService<IService>(container).get(), static_cast<IService*>(beacon));

    auto* other = engine::GameObject::Create("Other")->AddComponent<Beacon>();
    // A second container lets Beacon be registered again with other options, apart from the first
    // registration.
    ServiceContainer second;
    EngineFluentDescriptorExtensions::CreateEngineService<Beacon>(second)
        .BindTo<IService>()
        .SetReferenceToResource(other)
        .SetInstantiateOnDemand(false)
        .AsTransient();
    // The service is the referenced component itself and not a copy, although it is registered as
    // transient.
    EXPECT_EQ(Ext::GetService<IService>(second).get(), static_cast<IService*>(other));

    // Destroying the game object takes its Beacon along. The container must notice this and answer
    // null instead of handing out a pointer to a destroyed component.
    engine::Object::DestroyImmediate(go);
    EXPECT_EQ(Ext::GetService<IService>(container), nullptr);
    // The reference is gone and no resource names a live Beacon.
    engine::Object::DestroyImmediate(other->gameObject());
    EXPECT_EQ(Ext::GetService<IService>(second), nullptr);
}

}  // namespace
