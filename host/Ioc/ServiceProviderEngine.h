#pragma once
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/Ioc/CallSite.h"
#include "host/Ioc/IServiceContainer.h"
#include "host/Ioc/ServiceEntity.h"
#include "platform/tasks/Monitor.h"

namespace Modules::Trellis::Ioc {

class ServiceProviderEngine;

// Caches the services of caching lifetimes made in it and disposes, in
// reverse order of capture, the disposable ones it made.
class ServiceProviderEngineScope final : public IServiceScope {
public:
    // `keepAlive` holds the engine for scopes made by CreateScope; the root
    // scope belongs to the engine and holds nothing.
    ServiceProviderEngineScope(ServiceProviderEngine& engine, std::shared_ptr<ServiceProviderEngine> keepAlive);
    ~ServiceProviderEngineScope() override;

    IServiceContainer& ServiceContainer() override;
    // Throws ObjectDisposedException("IServiceProvider") once disposed.
    ServiceObject GetService(Type serviceType) override;
    void Dispose() override;

    ServiceProviderEngine& Engine() const { return engine_; }
    // Adds a disposable service to the objects this scope disposes; returns it.
    ServiceObject CaptureDisposable(ServiceObject service);

    // Guards ResolvedServices, the captured list and disposal.
    engine::Monitor& Lock() const { return lock_; }
    std::unordered_map<Type, ServiceObject> ResolvedServices;

private:
    ServiceProviderEngine& engine_;
    std::shared_ptr<ServiceProviderEngine> keepAlive_;
    std::unique_ptr<std::vector<std::shared_ptr<IDisposable>>> disposables;
    bool isDisposed = false;
    mutable engine::Monitor lock_;
};

// Owns the registrations, the bindings cache and the root scope. Make it
// through ServiceContainer (or std::make_shared) so the scopes it creates
// can keep it alive.
class ServiceProviderEngine final : public IServiceContainer,
                                    public std::enable_shared_from_this<ServiceProviderEngine> {
public:
    explicit ServiceProviderEngine(std::shared_ptr<ServiceContainerOptions> options);
    ~ServiceProviderEngine() override;

    int Count() const override { return count_.load(std::memory_order_acquire); }
    void AddService(const IServiceDescriptor& descriptor) override;
    bool RemoveService(const IServiceDescriptor& descriptor) override;
    ServiceObject GetService(Type serviceType) override;
    std::shared_ptr<IServiceScope> CreateScope() override;
    void Dispose() override;

    const ServiceContainerOptions& Options() const { return *options_; }
    ServiceProviderEngineScope& RootScope() { return *rootScope_; }
    bool IsDisposed() const { return isDisposed.load(std::memory_order_acquire); }

    ServiceEntityCollection GetServiceEntityCollection(Type abstraction);
    const ICallSite& GetServiceCallSite(ServiceEntity& entity, ServiceProviderEngineScope& scope, CallSiteChain* chain);
    ServiceObject GetService(Type serviceType, ServiceProviderEngineScope& scope);
    CallSiteResolver& Resolver() { return callSiteResolver; }

private:
    void AddSelf(Type abstraction);
    ServiceObject Self();
    void ThrowIfDisposed() const;

    CallSiteFactory callSiteFactory;
    CallSiteResolver callSiteResolver;
    std::unordered_map<Type, std::shared_ptr<ServiceEntity>> implementations;
    std::unordered_map<Type, ServiceEntityCollection> bindings;
    engine::Monitor implementationsLock_;
    engine::Monitor callSiteLock_;  // taken before implementationsLock_
    std::atomic<int> count_{0};
    std::atomic<bool> isDisposed{false};
    std::shared_ptr<ServiceContainerOptions> options_;
    std::unique_ptr<ServiceProviderEngineScope> rootScope_;
};

inline auto DescribeType(TypeTag<ServiceProviderEngine>) {
    return TypeSpec<ServiceProviderEngine>("Modules.Trellis.Ioc", "ServiceProviderEngine")
        .Implements<IServiceContainer>();
}
inline auto DescribeType(TypeTag<ServiceProviderEngineScope>) {
    return TypeSpec<ServiceProviderEngineScope>("Modules.Trellis.Ioc", "ServiceProviderEngineScope")
        .Implements<IServiceScope>();
}

}  // namespace Modules::Trellis::Ioc
