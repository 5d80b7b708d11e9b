/*
 * Declares the call sites, the visitor that runs them, and the classes that build and resolve
 * them. A finished site is usually two layers: a lifetime wrapper owning an inner site that makes
 * the object, while a constant stands alone. CallSiteFactory builds the layers with the help of
 * CallSiteChain, and CallSiteResolver walks them from the outside in. Sites hold no made services
 * except a registered constant, so one site can serve many scopes.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Ioc/ServiceDescriptor.h"
#include "host/Ioc/ServiceEntity.h"

namespace Modules::Trellis::Ioc {

class ServiceProviderEngineScope;
class ICallSiteVisitor;

// The first three kinds wrap another site and decide how long its object is kept; the other four
// supply the object.
enum class CallSiteKind : int {
    Transient = 0,
    Scope = 1,
    Singleton = 2,
    Activator = 3,
    Constructor = 4,
    Constant = 5,
    Factory = 6
};

// A recipe for making one service; immutable once made.
class ICallSite {
public:
    // Sites are owned through pointers to this base, so deleting one must reach the derived
    // destructor.
    virtual ~ICallSite() = default;
    // Lets ApplyLifetime recognise a constant, which it returns unwrapped.
    virtual CallSiteKind Kind() const = 0;
    // Each site calls the visitor method for its own type, so the visitor needs no cast or switch
    // on Kind.
    virtual ServiceObject Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const = 0;
};

class ActivatorCallSite;
class ConstructorCallSite;
class ConstantCallSite;
class FactoryCallSite;
class TransientCallSite;
class ScopedCallSite;
class SingletonCallSite;

// A new kind of site needs a method here and in each implementing class, or those classes become
// abstract.
class ICallSiteVisitor {
public:
    virtual ~ICallSiteVisitor() = default;
    virtual ServiceObject VisitTransientCallSite(const TransientCallSite& site, ServiceProviderEngineScope& scope) = 0;
    virtual ServiceObject VisitScopedCallSite(const ScopedCallSite& site, ServiceProviderEngineScope& scope) = 0;
    virtual ServiceObject VisitSingletonCallSite(const SingletonCallSite& site, ServiceProviderEngineScope& scope) = 0;
    virtual ServiceObject VisitActivatorCallSite(const ActivatorCallSite& site, ServiceProviderEngineScope& scope) = 0;
    virtual ServiceObject VisitConstructorCallSite(const ConstructorCallSite& site,
                                                   ServiceProviderEngineScope& scope) = 0;
    virtual ServiceObject VisitConstantCallSite(const ConstantCallSite& site, ServiceProviderEngineScope& scope) = 0;
    virtual ServiceObject VisitFactoryCallSite(const FactoryCallSite& site, ServiceProviderEngineScope& scope) = 0;
};

// Makes an object of a type whose single constructor has no parameters.
class ActivatorCallSite final : public ICallSite {
public:
    explicit ActivatorCallSite(Type implementationType) : implementationType(implementationType) {}
    CallSiteKind Kind() const override { return CallSiteKind::Activator; }
    ServiceObject Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitActivatorCallSite(*this, s);
    }
    const Type implementationType;
};

// Holds the outcome of the constructor choice, so that the search is not repeated for each object
// made.
class ConstructorCallSite final : public ICallSite {
public:
    ConstructorCallSite(const ConstructorInfo* constructorInfo, std::vector<Type> serviceTypes)
        : constructorInfo(constructorInfo), serviceTypes(std::move(serviceTypes)) {}
    CallSiteKind Kind() const override { return CallSiteKind::Constructor; }
    ServiceObject Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitConstructorCallSite(*this, s);
    }
    // Not owned: it points into the list returned by the type's Constructors(), which must outlive
    // this site.
    const ConstructorInfo* const constructorInfo;
    // One type per constructor parameter, in the same order, because the arguments are passed by
    // position.
    const std::vector<Type> serviceTypes;
};

// Supplies an instance given at registration; ApplyLifetime leaves it without a wrapper.
class ConstantCallSite final : public ICallSite {
public:
    explicit ConstantCallSite(ServiceObject implementationInstance)
        : implementationInstance(std::move(implementationInstance)) {}
    CallSiteKind Kind() const override { return CallSiteKind::Constant; }
    ServiceObject Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitConstantCallSite(*this, s);
    }
    const ServiceObject implementationInstance;
};

// Supplies whatever the registered function returns for the scope it is given.
class FactoryCallSite final : public ICallSite {
public:
    explicit FactoryCallSite(ServiceFactory implementationFactory)
        : implementationFactory(std::move(implementationFactory)) {}
    CallSiteKind Kind() const override { return CallSiteKind::Factory; }
    ServiceObject Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitFactoryCallSite(*this, s);
    }
    const ServiceFactory implementationFactory;
};

// Wraps a site whose object is made anew at each request, so it needs no cache key.
class TransientCallSite final : public ICallSite {
public:
    explicit TransientCallSite(std::unique_ptr<ICallSite> inner) : CallSite(std::move(inner)) {}
    CallSiteKind Kind() const override { return CallSiteKind::Transient; }
    ServiceObject Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitTransientCallSite(*this, s);
    }
    // The inner site, owned by this wrapper.
    const std::unique_ptr<ICallSite> CallSite;
};

// Wraps a site whose object is made once per scope and then taken from that scope's cache.
class ScopedCallSite : public ICallSite {
public:
    ScopedCallSite(std::unique_ptr<ICallSite> inner, Type cacheKey) : CallSite(std::move(inner)), CacheKey(cacheKey) {}
    CallSiteKind Kind() const override { return CallSiteKind::Scope; }
    ServiceObject Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitScopedCallSite(*this, s);
    }
    const std::unique_ptr<ICallSite> CallSite;
    // The key in the scope's ResolvedServices. It is the implementation type, not the service type
    // that was asked for.
    const Type CacheKey;
};

// Derives from ScopedCallSite so that ResolveCached can take both. Accept has to be overridden:
// the inherited one would cache the object in the asking scope instead of the root.
class SingletonCallSite final : public ScopedCallSite {
public:
    using ScopedCallSite::ScopedCallSite;
    CallSiteKind Kind() const override { return CallSiteKind::Singleton; }
    ServiceObject Accept(ICallSiteVisitor& v, ServiceProviderEngineScope& s) const override {
        return v.VisitSingletonCallSite(*this, s);
    }
};

// The implementation types whose constructors are being examined in one
// resolution, in the order they were entered.
class CallSiteChain {
public:
    // Throws InvalidOperationException with the whole chain when the type
    // is already in it.
    void Add(Type implementationType);
    // True if the type was in the chain.
    bool Remove(Type implementationType);
    std::string CreateCircularDependencyExceptionMessage(Type type) const;

private:
    // The number for the next type added. It only grows, which keeps the order of entry even after
    // removals.
    int order = 0;
    // Each type with its number; the number matters for the error message, the key for finding a
    // cycle.
    std::unordered_map<Type, int> services;
};

// Builds call sites: chooses constructors and finds cycles on the way.
class CallSiteFactory {
public:
    // The chain may be null at the start of a resolution. Throws InvalidOperationException if the
    // entity has no instance, factory or type.
    std::unique_ptr<ICallSite> CreateCallSite(const ServiceEntity& entity, ServiceProviderEngineScope& scope,
                                              CallSiteChain* chain);
    // Throws if the type has no constructor, none can be used, or the usable ones ask for
    // different services.
    std::unique_ptr<ICallSite> CreateConstructorCallSite(Type implementationType, ServiceProviderEngineScope& scope,
                                                         CallSiteChain* chain);
    // nullopt means that this constructor cannot be used; an empty list means that it has no
    // parameters.
    std::optional<std::vector<Type>> GetServiceTypes(Type clientServiceType, const std::vector<Type>& parameters,
                                                     ServiceProviderEngineScope& scope, CallSiteChain& chain,
                                                     bool requireServiceExistence);
    // Returns whether the service is registered, and throws on a cycle. The client type is there
    // for the error message.
    bool CheckCircularDependency(Type clientServiceType, Type serviceType, ServiceProviderEngineScope& scope,
                                 CallSiteChain& chain, bool throwIfServiceNotFound);
    bool CheckServiceExact(Type serviceType, ServiceProviderEngineScope& scope, CallSiteChain& chain);
    bool CheckServiceCollection(Type serviceType, ServiceProviderEngineScope& scope, CallSiteChain& chain);
    // Takes the site over and returns either the same one or a wrapper that owns it.
    static std::unique_ptr<ICallSite> ApplyLifetime(std::unique_ptr<ICallSite> callSite, Type cacheKey,
                                                    ServiceLifetime descriptorLifetime);
};

// Walks call sites against a scope.
class CallSiteResolver final : public ICallSiteVisitor {
public:
    // Null if the type is neither registered nor a collection of a registered element type.
    ServiceObject Resolve(Type serviceType, ServiceProviderEngineScope& scope);
    ServiceObject TryResolveExact(Type serviceType, ServiceProviderEngineScope& scope);
    ServiceObject TryResolveCollection(Type serviceType, ServiceProviderEngineScope& scope);
    // Takes one given registration, which lets a collection resolve all of its entries and not
    // just the last.
    ServiceObject ResolveServiceImplementation(Type serviceType, ServiceProviderEngineScope& scope,
                                               ServiceEntity& entity);

    ServiceObject VisitTransientCallSite(const TransientCallSite& site, ServiceProviderEngineScope& scope) override;
    ServiceObject VisitScopedCallSite(const ScopedCallSite& site, ServiceProviderEngineScope& scope) override;
    ServiceObject VisitSingletonCallSite(const SingletonCallSite& site, ServiceProviderEngineScope& scope) override;
    ServiceObject VisitActivatorCallSite(const ActivatorCallSite& site, ServiceProviderEngineScope& scope) override;
    ServiceObject VisitConstructorCallSite(const ConstructorCallSite& site, ServiceProviderEngineScope& scope) override;
    ServiceObject VisitConstantCallSite(const ConstantCallSite& site, ServiceProviderEngineScope& scope) override;
    ServiceObject VisitFactoryCallSite(const FactoryCallSite& site, ServiceProviderEngineScope& scope) override;

private:
    // The scope passed in decides where the object is cached: the asking scope for scoped sites,
    // the root for singletons.
    ServiceObject ResolveCached(const ScopedCallSite& site, ServiceProviderEngineScope& scope);
};

}  // namespace Modules::Trellis::Ioc
