/*
 * Provides two ways to write a registration in code: a chained builder and one-call helpers. A
 * builder collects a lifetime, bindings and an implementation source in FluentDescriptorBase, and
 * Apply() first runs Build() to settle the implementation type and then passes the builder itself
 * to the container as the descriptor. Nothing is registered until Apply() or one of the
 * AsSingleton, AsScoped and AsTransient calls that end in it. The interfaces split the setters by
 * concern, and the untyped and typed builders implement them. The one-call helpers skip the
 * builder and pass a temporary ServiceDescriptorOf.
 */
#pragma once
#include <memory>
#include <vector>

#include "host/Ioc/IServiceContainer.h"
#include "host/Ioc/ServiceDescriptor.h"

namespace Modules::Trellis::Ioc {

// A chained builder that is its own descriptor: Apply() completes it and
// hands it to the container, which reads it once.
class FluentDescriptorBase : public IServiceDescriptor {
public:
    // Keeps only a pointer, so the container must stay alive until Apply() has returned.
    explicit FluentDescriptorBase(IServiceContainer& container) : container(&container) {}

    ServiceLifetime Lifetime() const override { return lifetime; }
    Type ImplementationType() const override { return implementationType; }
    // A copy, so the container keeps the bindings as they were when added.
    std::vector<ServiceBinding> Bindings() const override { return abstractions; }
    ServiceObject ImplementationInstance() const override { return implementationInstance; }
    ServiceFactory ImplementationFactory() const override { return implementationFactory; }

    // Fills in the implementation type when none was set and one can be derived. Both builders
    // here leave a type already set as it is, so a second call changes nothing.
    virtual void Build() = 0;
    // Build(), then the container's AddService (whose errors propagate).
    virtual void Apply() {
        // Must come first: the container reads ImplementationType() during AddService, and the
        // engine refuses a null type with ArgumentNullException.
        Build();
        container->AddService(*this);
    }

protected:
    IServiceContainer* container;
    std::vector<ServiceBinding> abstractions;
    ServiceLifetime lifetime = ServiceLifetime::Singleton;
    Type implementationType = nullptr;
    ServiceObject implementationInstance;
    ServiceFactory implementationFactory;
};

// TFluent is the type each setter returns, so a call chain keeps the full interface instead of
// narrowing to the part that declares the setter.
template <class TFluent>
class IFluentGeneral {
public:
    virtual ~IFluentGeneral() = default;
    virtual TFluent& SetLifetime(ServiceLifetime lifetime) = 0;
    // Appends one binding; the same abstraction may be bound twice.
    virtual TFluent& BindTo(Type abstractionType,
                            ServiceBindingOptions bindingOptions = ServiceBindingOptions::None) = 0;
    virtual void Apply() = 0;

    // SetLifetime, then Apply.
    void AsSingleton() { Finish(ServiceLifetime::Singleton); }
    void AsScoped() { Finish(ServiceLifetime::Scoped); }
    void AsTransient() { Finish(ServiceLifetime::Transient); }

private:
    // The lifetime is set last, so AsScoped() overrides an earlier SetLifetime(Transient) on the
    // same builder.
    void Finish(ServiceLifetime l) {
        SetLifetime(l);
        Apply();
    }
};

template <class TFluent>
class IFluentImplementationType {
public:
    virtual ~IFluentImplementationType() = default;
    virtual TFluent& SetImplementationType(Type type) = 0;
};

template <class TFluent, class TInstance>
class IFluentImplementationInstance {
public:
    virtual ~IFluentImplementationInstance() = default;
    virtual TFluent& SetImplementationInstance(TInstance instance) = 0;
};

template <class TFluent, class TResult>
class IFluentImplementationFactory {
public:
    virtual ~IFluentImplementationFactory() = default;
    virtual TFluent& SetImplementationFactory(engine::Func<TResult(IServiceProvider&)> factory) = 0;
};

class IServiceFluentDescriptor : public IFluentGeneral<IServiceFluentDescriptor>,
                                 public IFluentImplementationType<IServiceFluentDescriptor>,
                                 public IFluentImplementationInstance<IServiceFluentDescriptor, ServiceObject>,
                                 public IFluentImplementationFactory<IServiceFluentDescriptor, ServiceObject> {};

template <class T>
class IServiceFluentDescriptorOf
    : public IFluentGeneral<IServiceFluentDescriptorOf<T>>,
      public IFluentImplementationInstance<IServiceFluentDescriptorOf<T>, std::shared_ptr<T>>,
      public IFluentImplementationFactory<IServiceFluentDescriptorOf<T>, std::shared_ptr<T>> {};

// The untyped builder: at Build() an instance without a type gives its
// runtime type as the implementation type.
class ServiceFluentDescriptor final : public FluentDescriptorBase, public IServiceFluentDescriptor {
public:
    explicit ServiceFluentDescriptor(IServiceContainer& container) : FluentDescriptorBase(container) {}

    void Build() override {
        // A type set by hand wins over the instance's. With only a factory there is nothing to
        // derive a type from: implementationType stays null and the engine's AddService throws
        // ArgumentNullException, so a factory needs SetImplementationType as well.
        if (!implementationType && implementationInstance) implementationType = implementationInstance.RuntimeType();
    }
    // Apply() is declared by both bases; this one override answers for both, so AsSingleton()
    // reaches the shared step that builds and then adds.
    void Apply() override { FluentDescriptorBase::Apply(); }

    // Returns the concrete builder, a covariant override, so the template forms of BindTo and
    // SetImplementationType stay reachable along the chain.
    ServiceFluentDescriptor& SetLifetime(ServiceLifetime l) override {
        lifetime = l;
        return *this;
    }
    ServiceFluentDescriptor& BindTo(Type abstractionType,
                                    ServiceBindingOptions options = ServiceBindingOptions::None) override {
        // The list keeps call order, and order matters later: removal compares bindings in order,
        // and for a repeated abstraction the options given last are the ones in force.
        abstractions.push_back({abstractionType, options});
        return *this;
    }
    // Unlike the typed builder, this makes no compile-time check against the implementation, whose
    // type is a run-time value here.
    template <class TAbstraction>
    ServiceFluentDescriptor& BindTo(ServiceBindingOptions options = ServiceBindingOptions::None) {
        return BindTo(TypeOf<TAbstraction>(), options);
    }
    ServiceFluentDescriptor& SetImplementationType(Type type) override {
        implementationType = type;
        return *this;
    }
    template <class TImplementation>
    ServiceFluentDescriptor& SetImplementationType() {
        return SetImplementationType(TypeOf<TImplementation>());
    }
    ServiceFluentDescriptor& SetImplementationInstance(ServiceObject instance) override {
        // Only stored here; its runtime type is read at Build(), so the order of this call and
        // SetImplementationType does not matter.
        implementationInstance = std::move(instance);
        return *this;
    }
    ServiceFluentDescriptor& SetImplementationFactory(engine::Func<ServiceObject(IServiceProvider&)> factory) override {
        implementationFactory = ServiceFactory(std::move(factory));
        return *this;
    }
};

// The typed builder: the implementation type is T unless one was set.
template <class T>
class ServiceFluentDescriptorOf final : public FluentDescriptorBase, public IServiceFluentDescriptorOf<T> {
public:
    explicit ServiceFluentDescriptorOf(IServiceContainer& container) : FluentDescriptorBase(container) {}

    void Build() override {
        // Uses T even when the instance is of a derived class: a Derived object given to a builder
        // of Base is registered under Base, where the untyped builder would use the object's
        // runtime type.
        if (!implementationType) implementationType = TypeOf<T>();
    }
    void Apply() override { FluentDescriptorBase::Apply(); }

    ServiceFluentDescriptorOf& SetLifetime(ServiceLifetime l) override {
        lifetime = l;
        return *this;
    }
    ServiceFluentDescriptorOf& BindTo(Type abstractionType,
                                      ServiceBindingOptions options = ServiceBindingOptions::None) override {
        abstractions.push_back({abstractionType, options});
        return *this;
    }
    template <class TAbstraction>
    ServiceFluentDescriptorOf& BindTo(ServiceBindingOptions options = ServiceBindingOptions::None) {
        static_assert(RegistersBase<T, TAbstraction>,
                      "the implementation does not register the abstraction among its bases");
        return BindTo(TypeOf<TAbstraction>(), options);
    }
    ServiceFluentDescriptorOf& SetImplementationInstance(std::shared_ptr<T> instance) override {
        implementationInstance = ServiceObject::Of(std::move(instance));
        return *this;
    }
    ServiceFluentDescriptorOf& SetImplementationFactory(
        engine::Func<std::shared_ptr<T>(IServiceProvider&)> factory) override {
        // The factory is stored with its shared-pointer result type, which is part of its
        // equality: a descriptor used for removal must wrap the same delegate type, not one
        // returning ServiceObject.
        implementationFactory = ServiceFactory(std::move(factory));
        return *this;
    }
};

namespace ServiceFluentDescriptorExtensions {

inline ServiceFluentDescriptor CreateService(IServiceContainer& container) {
    return ServiceFluentDescriptor(container);
}
inline ServiceFluentDescriptor CreateService(IServiceContainer& container, Type implementationType) {
    ServiceFluentDescriptor d(container);
    d.SetImplementationType(implementationType);
    return d;
}
// Leaves the type unset, so Build() takes the runtime type of the instance unless the caller sets
// another.
inline ServiceFluentDescriptor CreateService(IServiceContainer& container, ServiceObject implementationInstance) {
    ServiceFluentDescriptor d(container);
    d.SetImplementationInstance(std::move(implementationInstance));
    return d;
}
template <class T>
ServiceFluentDescriptorOf<T> CreateService(IServiceContainer& container) {
    return ServiceFluentDescriptorOf<T>(container);
}
// T is deduced from the pointer's static type, so a shared pointer to Base that holds a Derived
// registers Base as the implementation type.
template <class T>
ServiceFluentDescriptorOf<T> CreateService(IServiceContainer& container, std::shared_ptr<T> implementationInstance) {
    ServiceFluentDescriptorOf<T> d(container);
    d.SetImplementationInstance(std::move(implementationInstance));
    return d;
}

}  // namespace ServiceFluentDescriptorExtensions

// One-call registrations: one binding of TImplementation to TAbstraction.
namespace ServiceDescriptorExtensions {

// The engine accepts one registration per implementation type, so a second call for the same
// TImplementation throws InvalidOperationException even with another TAbstraction. To bind Foo to
// both IA and IB, use one builder with two BindTo calls.
template <class TImplementation, class TAbstraction>
void AddService(IServiceContainer& container, ServiceLifetime lifetime, ServiceBindingOptions options,
                typename ServiceDescriptorOf<TImplementation>::Factory factory = nullptr) {
    static_assert(RegistersBase<TImplementation, TAbstraction>,
                  "the implementation does not register the abstraction among its bases");
    std::vector<ServiceBinding> bindings{{TypeOf<TAbstraction>(), options}};
    // Without a factory the descriptor carries neither instance nor factory, and making the object
    // is left to the container.
    if (factory) {
        container.AddService(ServiceDescriptorOf<TImplementation>(lifetime, std::move(bindings), std::move(factory)));
    } else {
        container.AddService(ServiceDescriptorOf<TImplementation>(lifetime, std::move(bindings)));
    }
}

template <class TImplementation, class TAbstraction>
void AddSingletonService(IServiceContainer& container, ServiceBindingOptions options = ServiceBindingOptions::None) {
    AddService<TImplementation, TAbstraction>(container, ServiceLifetime::Singleton, options);
}
// Goes straight to the instance constructor, which fixes the lifetime as Singleton, so the base
// check is repeated here instead of coming from AddService.
template <class TImplementation, class TAbstraction>
void AddSingletonService(IServiceContainer& container, std::shared_ptr<TImplementation> instance,
                         ServiceBindingOptions options = ServiceBindingOptions::None) {
    static_assert(RegistersBase<TImplementation, TAbstraction>,
                  "the implementation does not register the abstraction among its bases");
    container.AddService(ServiceDescriptorOf<TImplementation>(
        std::move(instance), std::vector<ServiceBinding>{{TypeOf<TAbstraction>(), options}}));
}
template <class TImplementation, class TAbstraction>
void AddSingletonService(IServiceContainer& container, typename ServiceDescriptorOf<TImplementation>::Factory factory,
                         ServiceBindingOptions options = ServiceBindingOptions::None) {
    AddService<TImplementation, TAbstraction>(container, ServiceLifetime::Singleton, options, std::move(factory));
}
// Scoped and transient helpers have no instance form: ServiceDescriptorOf accepts a ready instance
// only as a singleton.
template <class TImplementation, class TAbstraction>
void AddScopedService(IServiceContainer& container, ServiceBindingOptions options = ServiceBindingOptions::None) {
    AddService<TImplementation, TAbstraction>(container, ServiceLifetime::Scoped, options);
}
template <class TImplementation, class TAbstraction>
void AddScopedService(IServiceContainer& container, typename ServiceDescriptorOf<TImplementation>::Factory factory,
                      ServiceBindingOptions options = ServiceBindingOptions::None) {
    AddService<TImplementation, TAbstraction>(container, ServiceLifetime::Scoped, options, std::move(factory));
}
template <class TImplementation, class TAbstraction>
void AddTransientService(IServiceContainer& container, ServiceBindingOptions options = ServiceBindingOptions::None) {
    AddService<TImplementation, TAbstraction>(container, ServiceLifetime::Transient, options);
}
template <class TImplementation, class TAbstraction>
void AddTransientService(IServiceContainer& container, typename ServiceDescriptorOf<TImplementation>::Factory factory,
                         ServiceBindingOptions options = ServiceBindingOptions::None) {
    AddService<TImplementation, TAbstraction>(container, ServiceLifetime::Transient, options, std::move(factory));
}

}  // namespace ServiceDescriptorExtensions

}  // namespace Modules::Trellis::Ioc
