#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "host/Ioc/ServiceDescriptor.h"
#include "platform/tasks/Monitor.h"

namespace Modules::Trellis::Ioc {

class ICallSite;

// One accepted registration. Its call site is built on first use and then
// never changes.
class ServiceEntity final {
public:
    explicit ServiceEntity(const IServiceDescriptor& descriptor);
    ServiceEntity(ServiceLifetime lifetime, Type implementationType, std::vector<ServiceBinding> bindings,
                  ServiceObject implementationInstance, ServiceFactory implementationFactory);
    ~ServiceEntity();
    ServiceEntity(const ServiceEntity&) = delete;
    ServiceEntity& operator=(const ServiceEntity&) = delete;

    ServiceLifetime Lifetime() const { return lifetime_; }
    const std::vector<ServiceBinding>& Bindings() const { return bindings_; }
    Type ImplementationType() const { return implementationType_; }
    const ServiceObject& ImplementationInstance() const { return instance_; }
    const ServiceFactory& ImplementationFactory() const { return factory_; }

    // Null until built; safe to read without the lock.
    const ICallSite* CallSite() const { return callSite_.load(std::memory_order_acquire); }
    // Stores the call site once; later calls are ignored.
    void SetCallSite(std::unique_ptr<ICallSite> callSite);
    // Guards storing the call site (the engine serialises building).
    engine::Monitor& Lock() const { return lock_; }

    bool EqualsTo(const IServiceDescriptor& descriptor) const;
    bool ContainsServiceAbstraction(Type type) const;
    // The binding naming `type`, searched from the last; throws
    // InvalidCastException when there is none.
    const ServiceBinding& GetServiceAbstraction(Type type) const;

private:
    ServiceLifetime lifetime_;
    std::vector<ServiceBinding> bindings_;
    Type implementationType_;
    ServiceObject instance_;
    ServiceFactory factory_;
    std::atomic<const ICallSite*> callSite_{nullptr};
    std::unique_ptr<ICallSite> ownedCallSite_;
    mutable engine::Monitor lock_;
};

// The entities bound to one abstraction, in the order they were added. A
// value never changes once made: Add and Remove return new values, so a copy
// a resolver holds stays valid while the bindings change.
class ServiceEntityCollection {
public:
    using EntityPtr = std::shared_ptr<ServiceEntity>;

    bool Empty() const { return Count() == 0; }
    int Count() const { return entities_ ? static_cast<int>(entities_->size()) : 0; }
    // Throws ArgumentOutOfRangeException outside [0, Count).
    const EntityPtr& Item(int index) const;
    const EntityPtr& Last() const { return Item(Count() - 1); }
    // The options the last entity was added with.
    ServiceBindingOptions Options() const { return serviceBindingOptions_; }

    // Refuses (InvalidOperationException) a binding to an abstraction held
    // exclusively, and an exclusive binding to one that is already bound.
    ServiceEntityCollection CheckAndAdd(const EntityPtr& entity, const ServiceBinding& binding) const;
    ServiceEntityCollection CheckAndAdd(const EntityPtr& entity, Type abstraction) const;
    ServiceEntityCollection Add(const EntityPtr& entity, ServiceBindingOptions options) const;
    ServiceEntityCollection Remove(const ServiceEntity* entity) const;

private:
    std::shared_ptr<const std::vector<EntityPtr>> entities_;
    ServiceBindingOptions serviceBindingOptions_ = ServiceBindingOptions::None;
};

}  // namespace Modules::Trellis::Ioc
