/*
 * Holds the registrations and runs resolution for the container and its scopes. AddService and
 * RemoveService keep two maps in step under implementationsLock_: one from implementation type to
 * entity, one from abstraction to the collection of entities bound to it. GetService passes a type
 * and a scope to the resolver, using the root scope when none is given; entities get their call
 * sites through GetServiceCallSite under a separate lock. Each scope records the disposable
 * services captured in it, disposes them in reverse order, and refuses requests once disposed.
 */
#include "host/Ioc/ServiceProviderEngine.h"

#include "host/Ioc/ServiceProviderUtilities.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"

namespace Modules::Trellis::Ioc {
namespace {

// Assigns new values into the existing object instead of replacing it, so engines already holding
// the default options see the reset too.
engine::StaticReset resetDefaultOptions_{"ServiceContainerOptions.Default",
                                         [] { *ServiceContainerOptions::Default() = ServiceContainerOptions{}; }};

}  // namespace

const std::shared_ptr<ServiceContainerOptions>& ServiceContainerOptions::Default() {
    static const std::shared_ptr<ServiceContainerOptions> instance = std::make_shared<ServiceContainerOptions>();
    return instance;
}

// [SECTION] Scope

ServiceProviderEngineScope::ServiceProviderEngineScope(ServiceProviderEngine& engine,
                                                       std::shared_ptr<ServiceProviderEngine> keepAlive)
    : engine_(engine), keepAlive_(std::move(keepAlive)) {}

ServiceProviderEngineScope::~ServiceProviderEngineScope() = default;

IServiceContainer& ServiceProviderEngineScope::ServiceContainer() { return engine_; }

ServiceObject ServiceProviderEngineScope::GetService(Type serviceType) {
    {
        // The lock covers only the flag test and is released before resolving, so service
        // factories do not run under it and CaptureDisposable can take it in turn.
        engine::Monitor::Scope lock(lock_);
        if (isDisposed) throw engine::ObjectDisposedException("IServiceProvider");
    }
    return engine_.GetService(serviceType, *this);
}

ServiceObject ServiceProviderEngineScope::CaptureDisposable(ServiceObject service) {
    // A scope that resolves to itself must not be recorded, or its list would hold the scope and
    // Dispose() would call itself.
    if (service.Get() == static_cast<const void*>(this)) return service;
    auto disposable = service.As<IDisposable>();
    if (!disposable) return service;
    engine::Monitor::Scope lock(lock_);
    if (!disposables) disposables = std::make_unique<std::vector<std::shared_ptr<IDisposable>>>();
    disposables->push_back(std::move(disposable));
    return service;
}

// Captured services go in reverse order: if A was captured before B, B is disposed first and can
// still use A. The flag is set before the walk, so a later call returns at once.
void ServiceProviderEngineScope::Dispose() {
    engine::Monitor::Scope lock(lock_);
    if (isDisposed) return;
    isDisposed = true;
    if (disposables) {
        // An error stops the walk and leaves the rest undisposed.
        for (auto it = disposables->rbegin(); it != disposables->rend(); ++it) (*it)->Dispose();
        disposables->clear();
    }
    ResolvedServices.clear();
}

// [SECTION] Engine

ServiceProviderEngine::ServiceProviderEngine(std::shared_ptr<ServiceContainerOptions> options)
    : options_(options ? std::move(options) : ServiceContainerOptions::Default()),
      rootScope_(std::make_unique<ServiceProviderEngineScope>(*this, nullptr)) {
    // The engine registers itself under three types, so count_ starts at 3. These bindings are not
    // exclusive, and a later binding to the same type takes precedence.
    AddSelf(TypeOf<IServiceProvider>());
    AddSelf(TypeOf<IServiceContainer>());
    AddSelf(TypeOf<IServiceScopeFactory>());
}

ServiceProviderEngine::~ServiceProviderEngine() = default;

void ServiceProviderEngine::AddSelf(Type abstraction) {
    // The abstraction serves as its own implementation type. The call site is set by hand, so
    // callSiteFactory is never asked to build one. Self() runs at resolution, because
    // weak_from_this() is still empty while the constructor runs.
    auto entity = std::make_shared<ServiceEntity>(
        ServiceLifetime::Singleton, abstraction,
        std::vector<ServiceBinding>{{abstraction, ServiceBindingOptions::None}}, ServiceObject(), ServiceFactory());
    // Each resolution hands out a handle that shares the engine's ownership,
    // so a container kept past its owner's life stays valid. The call site
    // holds no such handle itself: the engine owns it.
    entity->SetCallSite(std::make_unique<FactoryCallSite>(
        ServiceFactory(engine::Func<ServiceObject(IServiceProvider&)>([this](IServiceProvider&) { return Self(); }))));
    engine::Monitor::Scope lock(implementationsLock_);
    ServiceEntityCollection added = ServiceEntityCollection().CheckAndAdd(entity, entity->Bindings().front());
    bindings[abstraction] = std::move(added);
    implementations[abstraction] = std::move(entity);
    count_.store(static_cast<int>(implementations.size()), std::memory_order_release);
}

ServiceObject ServiceProviderEngine::Self() {
    if (auto owned = weak_from_this().lock()) return ServiceObject::Of(std::move(owned));
    // An engine not made through std::make_shared has no shared owner to join.
    return ServiceObject::Of(std::shared_ptr<ServiceProviderEngine>(std::shared_ptr<void>(), this));
}

void ServiceProviderEngine::ThrowIfDisposed() const {
    if (IsDisposed()) throw engine::ObjectDisposedException("IServiceContainer");
}

void ServiceProviderEngine::AddService(const IServiceDescriptor& descriptor) {
    ThrowIfDisposed();
    auto entity = std::make_shared<ServiceEntity>(descriptor);
    Type type = entity->ImplementationType();
    if (!type) throw engine::ArgumentNullException("ImplementationType");

    engine::Monitor::Scope lock(implementationsLock_);
    if (implementations.count(type)) {
        throw engine::InvalidOperationException(
            ServiceProviderUtilities::Format(ServiceProviderUtilities::CannotAddServiceExceptionMessage, type));
    }
    // Every binding is checked before any is stored, so a refusal changes
    // nothing.
    std::vector<std::pair<Type, ServiceEntityCollection>> computed;
    computed.reserve(entity->Bindings().size());
    for (const ServiceBinding& binding : entity->Bindings()) {
        auto it = bindings.find(binding.Type);
        // Starts from the stored collection, not from an earlier result in computed. With [X]
        // stored and the new entity E bound twice to the same abstraction, both passes give [X,
        // E]; the second overwrites the first, so E appears once, with the options of its last
        // binding.
        const ServiceEntityCollection stored = it != bindings.end() ? it->second : ServiceEntityCollection();
        computed.emplace_back(binding.Type, stored.CheckAndAdd(entity, binding));
    }
    for (auto& [abstraction, collection] : computed) bindings[abstraction] = std::move(collection);
    implementations.emplace(type, std::move(entity));
    count_.store(static_cast<int>(implementations.size()), std::memory_order_release);
}

bool ServiceProviderEngine::RemoveService(const IServiceDescriptor& descriptor) {
    ThrowIfDisposed();
    engine::Monitor::Scope lock(implementationsLock_);
    auto found = implementations.find(descriptor.ImplementationType());
    if (found == implementations.end() || !found->second->EqualsTo(descriptor)) return false;
    const std::shared_ptr<ServiceEntity> entity = found->second;
    for (const ServiceBinding& binding : entity->Bindings()) {
        auto it = bindings.find(binding.Type);
        if (it == bindings.end()) continue;
        ServiceEntityCollection rest = it->second.Remove(entity.get());
        // An emptied entry is erased, not stored, because Remove carries the options over: after
        // an exclusive entity is removed, a stored empty collection would still be marked
        // exclusive and refuse the next binding.
        if (rest.Empty()) {
            bindings.erase(it);
        } else {
            it->second = std::move(rest);
        }
    }
    implementations.erase(found);
    count_.store(static_cast<int>(implementations.size()), std::memory_order_release);
    return true;
}

ServiceObject ServiceProviderEngine::GetService(Type serviceType) { return GetService(serviceType, *rootScope_); }

ServiceObject ServiceProviderEngine::GetService(Type serviceType, ServiceProviderEngineScope& scope) {
    ThrowIfDisposed();
    return callSiteResolver.Resolve(serviceType, scope);
}

std::shared_ptr<IServiceScope> ServiceProviderEngine::CreateScope() {
    ThrowIfDisposed();
    // The scope refers to the engine, so it takes a shared handle that keeps the engine alive; the
    // root scope gets none, as the engine owns it and a handle would form a cycle.
    return std::make_shared<ServiceProviderEngineScope>(*this, weak_from_this().lock());
}

void ServiceProviderEngine::Dispose() {
    isDisposed.store(true, std::memory_order_release);
    rootScope_->Dispose();
}

ServiceEntityCollection ServiceProviderEngine::GetServiceEntityCollection(Type abstraction) {
    engine::Monitor::Scope lock(implementationsLock_);
    auto it = bindings.find(abstraction);
    if (it != bindings.end()) return it->second;
    ServiceEntityCollection collection;
    for (const auto& [type, entity] : implementations) {
        if (entity->ContainsServiceAbstraction(abstraction)) collection = collection.CheckAndAdd(entity, abstraction);
    }
    // The result is kept even when empty, so later lookups skip the scan; AddService then extends
    // this entry.
    bindings.emplace(abstraction, collection);
    return collection;
}

const ICallSite& ServiceProviderEngine::GetServiceCallSite(ServiceEntity& entity, ServiceProviderEngineScope& scope,
                                                           CallSiteChain* chain) {
    if (const ICallSite* site = entity.CallSite()) return *site;
    // One lock for every build: a build takes its dependencies' builds in
    // turn, and per-entity locks taken in dependency order deadlock two
    // threads that enter a cycle from different ends.
    engine::Monitor::Scope lock(callSiteLock_);
    // Another thread may have finished this build while this one waited for the lock.
    if (const ICallSite* site = entity.CallSite()) return *site;
    // A failed build stores nothing, so the next request tries again.
    entity.SetCallSite(callSiteFactory.CreateCallSite(entity, scope, chain));
    return *entity.CallSite();
}

}  // namespace Modules::Trellis::Ioc
