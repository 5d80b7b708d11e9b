#pragma once
#include <memory>

#include "host/Ioc/IServiceContainer.h"

namespace Modules::Trellis::Ioc {

class ServiceProviderEngine;

// The framework's inversion-of-control container. A service is resolved by
// any abstraction it was bound to; the one bound last wins, and asking for
// IReadOnlyList<T> (or IReadOnlyCollection<T>, IEnumerable<T>) gives every
// service bound to T, first bound first. Safe to use from any thread.
class ServiceContainer final : public IServiceContainer {
public:
    // Null options mean ServiceContainerOptions::Default(). The object is
    // kept, not copied. A mode other than RuntimeMultiThread throws
    // NotSupportedException("Mode").
    explicit ServiceContainer(std::shared_ptr<ServiceContainerOptions> options = nullptr);
    ~ServiceContainer() override;

    int Count() const override;
    void AddService(const IServiceDescriptor& descriptor) override;
    bool RemoveService(const IServiceDescriptor& descriptor) override;
    ServiceObject GetService(Type serviceType) override;
    std::shared_ptr<IServiceScope> CreateScope() override;
    void Dispose() override;

    ServiceProviderEngine& Engine() const { return *engine_; }

private:
    std::shared_ptr<ServiceProviderEngine> engine_;
};

inline auto DescribeType(TypeTag<ServiceContainer>) {
    return TypeSpec<ServiceContainer>("Modules.Trellis.Ioc", "ServiceContainer").Implements<IServiceContainer>();
}

}  // namespace Modules::Trellis::Ioc
