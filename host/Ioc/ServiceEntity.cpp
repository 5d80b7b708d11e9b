/*
 * Turns a descriptor into the container's own record of it and keeps the ordered, immutable lists
 * of records bound to an abstraction. The entity copies what it reads from the descriptor,
 * compares itself with a later descriptor for removal, and publishes its call site once. The
 * collection checks exclusivity and then builds a new list, so the engine can compute every change
 * first and store it afterwards.
 */
#include "host/Ioc/ServiceEntity.h"

#include "host/Ioc/CallSite.h"
#include "host/Ioc/ServiceProviderUtilities.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Ioc {

// Each descriptor method is called once here and the results are kept, so the descriptor may be
// gone or changed afterwards.
ServiceEntity::ServiceEntity(const IServiceDescriptor& descriptor)
    : ServiceEntity(descriptor.Lifetime(), descriptor.ImplementationType(), descriptor.Bindings(),
                    descriptor.ImplementationInstance(), descriptor.ImplementationFactory()) {}

ServiceEntity::ServiceEntity(ServiceLifetime lifetime, Type implementationType, std::vector<ServiceBinding> bindings,
                             ServiceObject implementationInstance, ServiceFactory implementationFactory)
    : lifetime_(lifetime),
      bindings_(std::move(bindings)),
      implementationType_(implementationType),
      instance_(std::move(implementationInstance)),
      factory_(std::move(implementationFactory)) {}

ServiceEntity::~ServiceEntity() = default;

void ServiceEntity::SetCallSite(std::unique_ptr<ICallSite> callSite) {
    engine::Monitor::Scope lock(lock_);
    // The first call site stays for the entity's life, so pointers already handed out by
    // CallSite() remain valid; a later one is destroyed unused.
    if (ownedCallSite_) return;
    ownedCallSite_ = std::move(callSite);
    // Published after ownership is in place; the release store pairs with the acquire load in
    // CallSite(), so a reader that sees the pointer also sees the finished object.
    callSite_.store(ownedCallSite_.get(), std::memory_order_release);
}

bool ServiceEntity::EqualsTo(const IServiceDescriptor& descriptor) const {
    if (lifetime_ != descriptor.Lifetime() || implementationType_ != descriptor.ImplementationType()) return false;
    if (!(instance_ == descriptor.ImplementationInstance())) return false;
    if (!(factory_ == descriptor.ImplementationFactory())) return false;
    // Order counts: bindings {A, B} do not match {B, A}.
    return bindings_ == descriptor.Bindings();
}

bool ServiceEntity::ContainsServiceAbstraction(Type type) const {
    for (const ServiceBinding& b : bindings_) {
        if (b.Type == type) return true;
    }
    return false;
}

const ServiceBinding& ServiceEntity::GetServiceAbstraction(Type type) const {
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
        if (it->Type == type) return *it;
    }
    throw engine::InvalidCastException(ServiceProviderUtilities::Format(
        ServiceProviderUtilities::InvalidServiceAbstractionTypeExceptionMessage, implementationType_, type));
}

const ServiceEntityCollection::EntityPtr& ServiceEntityCollection::Item(int index) const {
    // Last() on an empty collection asks for index -1 and so throws here.
    if (index < 0 || index >= Count()) throw engine::ArgumentOutOfRangeException("index");
    return (*entities_)[static_cast<std::size_t>(index)];
}

ServiceEntityCollection ServiceEntityCollection::CheckAndAdd(const EntityPtr& entity,
                                                             const ServiceBinding& binding) const {
    using U = ServiceProviderUtilities;
    // An exclusive entity is added only to an empty collection and nothing may follow it, so the
    // options of the last entity are enough to know the abstraction is held.
    if (HasFlag(serviceBindingOptions_, ServiceBindingOptions::Exclusive)) {
        throw engine::InvalidOperationException(
            U::Format(U::CannotOverrideExclusiveBindingExceptionMessage, entity->ImplementationType(), binding.Type));
    }
    if (HasFlag(binding.Options, ServiceBindingOptions::Exclusive) && !Empty()) {
        throw engine::InvalidOperationException(
            U::Format(U::CannotApplyExclusiveBindingExceptionMessage, entity->ImplementationType(), binding.Type));
    }
    return Add(entity, binding.Options);
}

ServiceEntityCollection ServiceEntityCollection::CheckAndAdd(const EntityPtr& entity, Type abstraction) const {
    return CheckAndAdd(entity, entity->GetServiceAbstraction(abstraction));
}

ServiceEntityCollection ServiceEntityCollection::Add(const EntityPtr& entity, ServiceBindingOptions options) const {
    auto list = std::make_shared<std::vector<EntityPtr>>();
    list->reserve(static_cast<std::size_t>(Count()) + 1);
    if (entities_) *list = *entities_;
    list->push_back(entity);
    ServiceEntityCollection result;
    result.entities_ = std::move(list);
    result.serviceBindingOptions_ = options;
    return result;
}

ServiceEntityCollection ServiceEntityCollection::Remove(const ServiceEntity* entity) const {
    if (!entities_) return *this;
    auto list = std::make_shared<std::vector<EntityPtr>>();
    for (const EntityPtr& e : *entities_) {
        if (e.get() != entity) list->push_back(e);
    }
    if (list->size() == entities_->size()) return *this;
    ServiceEntityCollection result;
    if (!list->empty()) result.entities_ = std::move(list);
    // Lists built through CheckAndAdd never hold an exclusive entity beside another, so whatever
    // remains after a removal was not exclusive.
    result.serviceBindingOptions_ = serviceBindingOptions_;
    return result;
}

}  // namespace Modules::Trellis::Ioc
