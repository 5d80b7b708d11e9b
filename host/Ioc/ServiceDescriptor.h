/*
 * Describes a registration as plain data: a lifetime, an implementation type, the abstractions it
 * is bound to, and optionally a ready instance or a factory. IServiceDescriptor is the form the
 * container reads; ServiceDescriptor takes the implementation type at run time and
 * ServiceDescriptorOf fixes it at compile time. Both pass delegates through ServiceFactory, which
 * hides the delegate's result type behind one call that gives a ServiceObject. The equality
 * operators on bindings and factories let a second descriptor with the same content find the
 * registration again for removal.
 */
#pragma once
#include <memory>
#include <vector>

#include "host/TypeInfo.h"
#include "platform/core/Delegate.h"

namespace Modules::Trellis::Ioc {

enum class ServiceLifetime : int { Singleton = 0, Scoped = 1, Transient = 2 };

// The values are bits tested with HasFlag. Exclusive refuses to share an abstraction: the binding
// must be the first one to it and no other may follow.
enum class ServiceBindingOptions : int { None = 0, Exclusive = 1, Default = None };

// Testing for None is false for every value, since value & 0 is 0; compare with == to ask for no
// options.
constexpr bool HasFlag(ServiceBindingOptions value, ServiceBindingOptions flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

// One abstraction a service can be resolved by.
struct ServiceBinding {
    // Qualified because the field has the same name as the type and would hide it inside this
    // struct.
    Trellis::Type Type = nullptr;
    ServiceBindingOptions Options = ServiceBindingOptions::None;

    // Compares the type and the options, so a binding to the same abstraction with other options
    // is a different binding.
    friend bool operator==(const ServiceBinding&, const ServiceBinding&) = default;
};

class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;
    // The service, or none when nothing is bound to the type.
    virtual ServiceObject GetService(Type serviceType) = 0;
};

// A function that makes a service from a provider. Factories compare equal
// when they wrap equal delegates (same function, same target) of the same
// result type, so a registration can be matched again for removal.
class ServiceFactory {
public:
    ServiceFactory() = default;
    ServiceFactory(std::nullptr_t) {}
    ServiceFactory(engine::Func<ServiceObject(IServiceProvider&)> factory) {
        // An empty delegate leaves impl_ null, so the bool conversion reports it as no factory and
        // it compares equal to a default-made one.
        if (factory) impl_ = std::make_shared<Model<ServiceObject>>(std::move(factory));
    }
    template <class T>
    ServiceFactory(engine::Func<std::shared_ptr<T>(IServiceProvider&)> factory) {
        if (factory) impl_ = std::make_shared<Model<std::shared_ptr<T>>>(std::move(factory));
    }

    explicit operator bool() const { return static_cast<bool>(impl_); }
    // Precondition: the factory is not empty, since impl_ is used without a test.
    ServiceObject operator()(IServiceProvider& provider) const { return impl_->Invoke(provider); }

    friend bool operator==(const ServiceFactory& a, const ServiceFactory& b) {
        // Two empty factories are equal and an empty one never equals a filled one; past this line
        // both pointers can be followed.
        if (!a.impl_ || !b.impl_) return !a.impl_ && !b.impl_;
        return a.impl_->Equals(*b.impl_);
    }

private:
    struct Concept {
        virtual ~Concept() = default;
        virtual ServiceObject Invoke(IServiceProvider& provider) const = 0;
        virtual bool Equals(const Concept& other) const = 0;
    };
    template <class R>
    struct Model final : Concept {
        explicit Model(engine::Func<R(IServiceProvider&)> f) : fn(std::move(f)) {}
        ServiceObject Invoke(IServiceProvider& provider) const override {
            if constexpr (std::is_same_v<R, ServiceObject>) {
                return fn(provider);
            } else {
                return ServiceObject::Of(fn(provider));
            }
        }
        bool Equals(const Concept& other) const override {
            // The cast fails for a model of another result type, so a factory returning a shared
            // pointer never equals one returning ServiceObject.
            auto* o = dynamic_cast<const Model*>(&other);
            return o && o->fn == fn;
        }
        engine::Func<R(IServiceProvider&)> fn;
    };

    std::shared_ptr<const Concept> impl_;
};

// One registration request, read once when it is added.
class IServiceDescriptor {
public:
    virtual ~IServiceDescriptor() = default;
    virtual ServiceLifetime Lifetime() const = 0;
    virtual Type ImplementationType() const = 0;
    virtual std::vector<ServiceBinding> Bindings() const = 0;
    virtual ServiceObject ImplementationInstance() const = 0;
    virtual ServiceFactory ImplementationFactory() const = 0;
};

class ServiceDescriptor final : public IServiceDescriptor {
public:
    ServiceDescriptor(ServiceLifetime lifetime, Type implementationType, std::vector<ServiceBinding> bindings)
        : lifetime_(lifetime), type_(implementationType), bindings_(std::move(bindings)) {}
    ServiceDescriptor(ServiceLifetime lifetime, Type implementationType, std::vector<ServiceBinding> bindings,
                      ServiceFactory factory)
        : lifetime_(lifetime),
          type_(implementationType),
          bindings_(std::move(bindings)),
          factory_(std::move(factory)) {}
    // A singleton of the instance's own runtime type.
    ServiceDescriptor(ServiceObject instance, std::vector<ServiceBinding> bindings)
        : lifetime_(ServiceLifetime::Singleton),
          type_(instance.RuntimeType()),
          bindings_(std::move(bindings)),
          instance_(std::move(instance)) {}

    ServiceLifetime Lifetime() const override { return lifetime_; }
    Type ImplementationType() const override { return type_; }
    std::vector<ServiceBinding> Bindings() const override { return bindings_; }
    ServiceObject ImplementationInstance() const override { return instance_; }
    ServiceFactory ImplementationFactory() const override { return factory_; }

private:
    ServiceLifetime lifetime_;
    // Declared before instance_, and members are initialised in that order: the instance
    // constructor reads RuntimeType() before the instance is moved away.
    Type type_;
    std::vector<ServiceBinding> bindings_;
    ServiceObject instance_;
    ServiceFactory factory_;
};

// The typed twin: the implementation type is always TImplementation.
template <class TImplementation>
class ServiceDescriptorOf final : public IServiceDescriptor {
public:
    using Factory = engine::Func<std::shared_ptr<TImplementation>(IServiceProvider&)>;

    ServiceDescriptorOf(ServiceLifetime lifetime, std::vector<ServiceBinding> bindings)
        : lifetime_(lifetime), bindings_(std::move(bindings)) {}
    ServiceDescriptorOf(ServiceLifetime lifetime, std::vector<ServiceBinding> bindings, Factory factory)
        : lifetime_(lifetime), bindings_(std::move(bindings)), factory_(std::move(factory)) {}
    ServiceDescriptorOf(std::shared_ptr<TImplementation> instance, std::vector<ServiceBinding> bindings)
        : lifetime_(ServiceLifetime::Singleton),
          bindings_(std::move(bindings)),
          instance_(ServiceObject::Of(std::move(instance))) {}

    ServiceLifetime Lifetime() const override { return lifetime_; }
    Type ImplementationType() const override { return TypeOf<TImplementation>(); }
    std::vector<ServiceBinding> Bindings() const override { return bindings_; }
    ServiceObject ImplementationInstance() const override { return instance_; }
    ServiceFactory ImplementationFactory() const override { return factory_; }

private:
    ServiceLifetime lifetime_;
    std::vector<ServiceBinding> bindings_;
    ServiceObject instance_;
    ServiceFactory factory_;
};

}  // namespace Modules::Trellis::Ioc
