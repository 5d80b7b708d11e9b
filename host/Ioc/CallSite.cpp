/*
 * Turns service registrations into call sites and runs them to make objects. The factory picks a
 * source for the object, chooses a constructor where one is needed, and wraps the result by
 * lifetime; a chain of types under examination travels with it to catch cycles. The resolver looks
 * up the registrations of a type, gets their call sites from the engine and visits them.
 * Constructor arguments go back through the engine with the same scope, so a whole dependency
 * graph is made by recursion. Cached objects live in the scope, not in the call site.
 */
#include "host/Ioc/CallSite.h"

#include <algorithm>
#include <unordered_set>

#include "host/Ioc/ServiceProviderEngine.h"
#include "host/Ioc/ServiceProviderUtilities.h"
#include "host/TypeNameHelper.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Ioc {

using U = ServiceProviderUtilities;

// [SECTION] Chain

void CallSiteChain::Add(Type implementationType) {
    // Meeting a type again while it is still being examined means that its constructor depends on
    // itself, directly or through others.
    if (services.count(implementationType)) {
        throw engine::InvalidOperationException(CreateCircularDependencyExceptionMessage(implementationType));
    }
    services.emplace(implementationType, order++);
}

// The counter order is not turned back, so types added later still get higher numbers and sort
// behind the ones that stayed.
bool CallSiteChain::Remove(Type implementationType) { return services.erase(implementationType) > 0; }

// The map has no order of its own, so the entries are sorted by the number Add gave them. With A
// and then B in the chain and A met again, the lines after the heading read "A ->", "B ->", "A".
std::string CallSiteChain::CreateCircularDependencyExceptionMessage(Type type) const {
    std::vector<std::pair<int, Type>> inOrder;
    inOrder.reserve(services.size());
    for (const auto& [t, n] : services) inOrder.emplace_back(n, t);
    std::sort(inOrder.begin(), inOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text = U::Format(U::CircularDependencyExceptionMessageFormat, type) + "\n";
    for (const auto& entry : inOrder) text += TypeNameHelper::GetTypeDisplayName(entry.second) + " ->\n";
    return text + TypeNameHelper::GetTypeDisplayName(type);
}

// [SECTION] Factory

std::unique_ptr<ICallSite> CallSiteFactory::CreateCallSite(const ServiceEntity& entity,
                                                           ServiceProviderEngineScope& scope, CallSiteChain* chain) {
    // An instance takes precedence over a factory, and a factory over a type. Just the last case
    // looks at constructors and uses the chain, so whatever a factory asks for at run time is not
    // covered by the cycle check.
    std::unique_ptr<ICallSite> site;
    if (entity.ImplementationInstance()) {
        site = std::make_unique<ConstantCallSite>(entity.ImplementationInstance());
    } else if (entity.ImplementationFactory()) {
        site = std::make_unique<FactoryCallSite>(entity.ImplementationFactory());
    } else if (entity.ImplementationType()) {
        site = CreateConstructorCallSite(entity.ImplementationType(), scope, chain);
    } else {
        throw engine::InvalidOperationException("Invalid service descriptor.");
    }
    // The implementation type becomes the cache key, so registrations that share it also share one
    // cached object per scope.
    return ApplyLifetime(std::move(site), entity.ImplementationType(), entity.Lifetime());
}

std::unique_ptr<ICallSite> CallSiteFactory::ApplyLifetime(std::unique_ptr<ICallSite> callSite, Type cacheKey,
                                                          ServiceLifetime descriptorLifetime) {
    // A registered instance is never cached, captured or disposed.
    if (callSite->Kind() == CallSiteKind::Constant) return callSite;
    // The wrapper takes ownership of the inner site. A value outside the enum matches no case and
    // ends in the exception below.
    switch (descriptorLifetime) {
        case ServiceLifetime::Singleton:
            return std::make_unique<SingletonCallSite>(std::move(callSite), cacheKey);
        case ServiceLifetime::Scoped:
            return std::make_unique<ScopedCallSite>(std::move(callSite), cacheKey);
        case ServiceLifetime::Transient:
            return std::make_unique<TransientCallSite>(std::move(callSite));
    }
    throw engine::ArgumentOutOfRangeException("descriptorLifetime");
}

std::unique_ptr<ICallSite> CallSiteFactory::CreateConstructorCallSite(Type implementationType,
                                                                      ServiceProviderEngineScope& scope,
                                                                      CallSiteChain* chain) {
    const std::vector<ConstructorInfo>& declared = implementationType->Constructors();
    if (declared.empty()) {
        throw engine::InvalidOperationException(U::Format(U::NoConstructorMatchExceptionMessage, implementationType));
    }
    // A lone parameterless constructor has no dependencies, so there is nothing to choose and no
    // cycle to look for; the chain is left untouched.
    if (declared.size() == 1 && declared.front().ParameterCount() == 0) {
        return std::make_unique<ActivatorCallSite>(implementationType);
    }
    std::vector<const ConstructorInfo*> constructors;
    constructors.reserve(declared.size());
    for (const ConstructorInfo& c : declared) constructors.push_back(&c);
    // The constructors with the most parameters come first. The sort is stable, so those with
    // equal counts keep their declared order. Pointers are sorted because the declared list is
    // const, and they stay valid as that list is held by reference.
    std::stable_sort(constructors.begin(), constructors.end(), [](const ConstructorInfo* a, const ConstructorInfo* b) {
        return a->ParameterCount() > b->ParameterCount();
    });

    CallSiteChain ownChain;
    // A null chain marks the start of a resolution; the local one then serves this call and the
    // calls below it.
    if (!chain) chain = &ownChain;
    // Must precede the look at the parameters: a dependency that leads back to this type is
    // recognised by finding it here.
    chain->Add(implementationType);

    // When defaults may be injected, an unregistered parameter type does not rule a constructor
    // out.
    const bool requireServiceExistence = !scope.Engine().Options().AllowToInjectDefaults;
    const ConstructorInfo* choice = nullptr;
    std::vector<Type> choiceTypes;
    std::unordered_set<Type> choiceSet;
    // Every constructor is examined, so cycles behind any of them are found.
    for (const ConstructorInfo* c : constructors) {
        auto types =
            GetServiceTypes(implementationType, c->GetParameterTypes(), scope, *chain, requireServiceExistence);
        // A constructor with an unregistered parameter is passed over, not reported as an error.
        if (!types) continue;
        // The first usable constructor wins, and by the sort no later one has more parameters.
        if (!choice) {
            choice = c;
            choiceTypes = std::move(*types);
            choiceSet.insert(choiceTypes.begin(), choiceTypes.end());
            continue;
        }
        // A later usable constructor is accepted if it asks for nothing new. After (A, B), a
        // constructor (B) is fine, but (C) throws, since neither would then be the clear choice.
        for (Type t : *types) {
            if (choiceSet.count(t)) continue;
            throw engine::InvalidOperationException(
                U::Format(U::AmbiguousConstructorExceptionMessage, implementationType) + "\n" + choice->ToString() +
                "\n" + c->ToString());
        }
    }
    if (!choice) {
        throw engine::InvalidOperationException(U::Format(U::UnableToActivateTypeExceptionMessage, implementationType));
    }
    // The type leaves the chain once its parameters are done, so that it may appear again on
    // another branch. If A needs B and C, and both need D, D is met twice without being a cycle.
    chain->Remove(implementationType);
    return std::make_unique<ConstructorCallSite>(choice, std::move(choiceTypes));
}

std::optional<std::vector<Type>> CallSiteFactory::GetServiceTypes(Type clientServiceType,
                                                                  const std::vector<Type>& parameters,
                                                                  ServiceProviderEngineScope& scope,
                                                                  CallSiteChain& chain, bool requireServiceExistence) {
    // Returns the parameter types in order, or nullopt at the first one that is unregistered while
    // existence is required. If it is not required, the unregistered type stays in the list.
    std::vector<Type> types;
    types.reserve(parameters.size());
    for (Type parameter : parameters) {
        types.push_back(parameter);
        // The false makes a missing service come back as a result instead of an exception, so the
        // caller can try the next constructor.
        if (!CheckCircularDependency(clientServiceType, parameter, scope, chain, false) && requireServiceExistence) {
            return std::nullopt;
        }
    }
    return types;
}

// The result tells whether the service is registered, directly or as a collection. A cycle is not
// a result: it surfaces as the exception thrown by CallSiteChain::Add.
bool CallSiteFactory::CheckCircularDependency(Type clientServiceType, Type serviceType,
                                              ServiceProviderEngineScope& scope, CallSiteChain& chain,
                                              bool throwIfServiceNotFound) {
    if (CheckServiceExact(serviceType, scope, chain)) return true;
    if (CheckServiceCollection(serviceType, scope, chain)) return true;
    if (throwIfServiceNotFound) {
        throw engine::InvalidOperationException(
            U::Format(U::CannotResolveServiceExceptionMessage, serviceType->Name(), clientServiceType->Name()));
    }
    return false;
}

bool CallSiteFactory::CheckServiceExact(Type serviceType, ServiceProviderEngineScope& scope, CallSiteChain& chain) {
    ServiceProviderEngine& engine = scope.Engine();
    ServiceEntityCollection collection = engine.GetServiceEntityCollection(serviceType);
    if (collection.Empty()) return false;
    // The last registration is the one TryResolveExact would use, so that is the one to check. The
    // site returned is ignored here; the call is made to pass the chain on to it.
    engine.GetServiceCallSite(*collection.Last(), scope, &chain);
    return true;
}

bool CallSiteFactory::CheckServiceCollection(Type serviceType, ServiceProviderEngineScope& scope,
                                             CallSiteChain& chain) {
    Type element = nullptr;
    if (!IsCollectionType(serviceType, &element)) return false;
    ServiceProviderEngine& engine = scope.Engine();
    ServiceEntityCollection collection = engine.GetServiceEntityCollection(element);
    // A collection without registered elements counts as missing, not as an empty collection.
    // TryResolveCollection follows the same rule, and the two must agree.
    if (collection.Empty()) return false;
    // Resolving a collection makes an object for each registration, so a cycle behind any of them
    // matters, not just behind the last.
    for (int i = 0; i < collection.Count(); ++i) engine.GetServiceCallSite(*collection.Item(i), scope, &chain);
    return true;
}

// [SECTION] Resolver

ServiceObject CallSiteResolver::Resolve(Type serviceType, ServiceProviderEngineScope& scope) {
    // A registration of the collection type itself goes before gathering its elements. The result
    // is null when neither way yields an object.
    if (ServiceObject exact = TryResolveExact(serviceType, scope)) return exact;
    return TryResolveCollection(serviceType, scope);
}

ServiceObject CallSiteResolver::TryResolveExact(Type serviceType, ServiceProviderEngineScope& scope) {
    ServiceEntityCollection collection = scope.Engine().GetServiceEntityCollection(serviceType);
    if (collection.Empty()) return nullptr;
    // With several registrations of one type, the last one wins.
    return ResolveServiceImplementation(serviceType, scope, *collection.Last());
}

ServiceObject CallSiteResolver::TryResolveCollection(Type serviceType, ServiceProviderEngineScope& scope) {
    Type element = nullptr;
    if (!IsCollectionType(serviceType, &element)) return nullptr;
    ServiceEntityCollection collection = scope.Engine().GetServiceEntityCollection(element);
    if (collection.Empty()) return nullptr;
    std::vector<ServiceObject> items;
    items.reserve(static_cast<std::size_t>(collection.Count()));
    for (int i = 0; i < collection.Count(); ++i) {
        // Items keep the order of the registrations, and each goes through its own lifetime
        // wrapper, so cached and new objects can stand side by side.
        items.push_back(ResolveServiceImplementation(element, scope, *collection.Item(i)));
    }
    return serviceType->MakeCollection(std::move(items));
}

ServiceObject CallSiteResolver::ResolveServiceImplementation(Type, ServiceProviderEngineScope& scope,
                                                             ServiceEntity& entity) {
    // Every top-level resolution starts a fresh chain.
    const ICallSite& site = scope.Engine().GetServiceCallSite(entity, scope, nullptr);
    // Accept calls back the Visit method for the site's kind; wrappers then call Accept on their
    // inner site.
    return site.Accept(*this, scope);
}

ServiceObject CallSiteResolver::VisitTransientCallSite(const TransientCallSite& site,
                                                       ServiceProviderEngineScope& scope) {
    // Nothing is looked up or stored, so each visit makes a new object. The asking scope captures
    // it just when the option is set.
    ServiceObject service = site.CallSite->Accept(*this, scope);
    if (scope.Engine().Options().CaptureDisposableTransientServices) scope.CaptureDisposable(service);
    return service;
}

// Shared by scoped and singleton sites, which differ in the scope they pass. Dependencies cached
// in the same scope come through here again on the same thread, so the lock has to be reentrant.
ServiceObject CallSiteResolver::ResolveCached(const ScopedCallSite& site, ServiceProviderEngineScope& scope) {
    // Held while the service and its whole dependency graph are made, so a
    // second request on another thread waits for the first.
    engine::Monitor::Scope lock(scope.Lock());
    auto it = scope.ResolvedServices.find(site.CacheKey);
    if (it != scope.ResolvedServices.end()) return it->second;
    // If this throws, nothing has been captured or stored under this key, and the next request
    // tries again.
    ServiceObject service = site.CallSite->Accept(*this, scope);
    // Runs after the inner site is done, so dependencies made for this service in the same scope
    // have been captured before it.
    scope.CaptureDisposable(service);
    scope.ResolvedServices.emplace(site.CacheKey, service);
    return service;
}

ServiceObject CallSiteResolver::VisitScopedCallSite(const ScopedCallSite& site, ServiceProviderEngineScope& scope) {
    return ResolveCached(site, scope);
}

// The root scope is also passed down to the dependencies, so a scoped service needed by a
// singleton is cached in the root scope and not in the asking one.
ServiceObject CallSiteResolver::VisitSingletonCallSite(const SingletonCallSite& site,
                                                       ServiceProviderEngineScope& scope) {
    // Made and cached in the root scope, whichever scope asked.
    return ResolveCached(site, scope.Engine().RootScope());
}

ServiceObject CallSiteResolver::VisitActivatorCallSite(const ActivatorCallSite& site, ServiceProviderEngineScope&) {
    // CreateConstructorCallSite makes this site just for a type whose one constructor takes no
    // parameters, so the loop normally ends at its first step.
    for (const ConstructorInfo& c : site.implementationType->Constructors()) {
        if (c.ParameterCount() == 0) return c.Invoke({});
    }
    throw engine::InvalidOperationException(U::Format(U::NoConstructorMatchExceptionMessage, site.implementationType));
}

ServiceObject CallSiteResolver::VisitConstructorCallSite(const ConstructorCallSite& site,
                                                         ServiceProviderEngineScope& scope) {
    std::vector<ServiceObject> arguments;
    arguments.reserve(site.serviceTypes.size());
    // Arguments are resolved in parameter order, each by its own trip through the engine. The
    // scope passed on is the one given here, which is the root when a singleton is being made.
    for (Type t : site.serviceTypes) arguments.push_back(scope.Engine().GetService(t, scope));
    return site.constructorInfo->Invoke(arguments);
}

ServiceObject CallSiteResolver::VisitConstantCallSite(const ConstantCallSite& site, ServiceProviderEngineScope&) {
    // Each visit hands out the same registered object.
    return site.implementationInstance;
}

ServiceObject CallSiteResolver::VisitFactoryCallSite(const FactoryCallSite& site, ServiceProviderEngineScope& scope) {
    // The factory receives the scope, so it can resolve further services there. Caching and
    // capture are left to the wrapper around this site.
    return site.implementationFactory(scope);
}

}  // namespace Modules::Trellis::Ioc
