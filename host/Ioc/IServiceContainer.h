#pragma once
#include <memory>

#include "host/Ioc/ServiceDescriptor.h"
#include "host/TypeInfo.h"

namespace Modules::Trellis::Ioc {

class IServiceContainer;

class IServiceScope : public IServiceProvider, public IDisposable {
public:
    // The container the scope resolves from.
    virtual IServiceContainer& ServiceContainer() = 0;
};

class IServiceScopeFactory {
public:
    virtual ~IServiceScopeFactory() = default;
    virtual std::shared_ptr<IServiceScope> CreateScope() = 0;
};

class IServiceContainer : public IServiceProvider, public IServiceScopeFactory, public IDisposable {
public:
    virtual int Count() const = 0;
    virtual void AddService(const IServiceDescriptor& descriptor) = 0;
    virtual bool RemoveService(const IServiceDescriptor& descriptor) = 0;
};

enum class ServiceContainerMode : int { RuntimeMultiThread = 0 };

// Read by the engine each time it needs a flag, so changes to the object an
// engine was made with take effect at once.
class ServiceContainerOptions {
public:
    ServiceContainerMode Mode = ServiceContainerMode::RuntimeMultiThread;
    // Scopes also capture, and dispose, the disposable transients they make.
    bool CaptureDisposableTransientServices = false;
    // Constructor parameters nothing is registered for receive none (or the
    // value type's default) instead of making the constructor unusable.
    bool AllowToInjectDefaults = false;

    // Shared by every container made without options.
    static const std::shared_ptr<ServiceContainerOptions>& Default();
};

inline auto DescribeType(TypeTag<IServiceProvider>) {
    return TypeSpec<IServiceProvider>("Modules.Trellis.Ioc", "IServiceProvider");
}
inline auto DescribeType(TypeTag<IServiceScopeFactory>) {
    return TypeSpec<IServiceScopeFactory>("Modules.Trellis.Ioc", "IServiceScopeFactory");
}
inline auto DescribeType(TypeTag<IServiceScope>) {
    return TypeSpec<IServiceScope>("Modules.Trellis.Ioc", "IServiceScope").Implements<IServiceProvider>();
}
inline auto DescribeType(TypeTag<IServiceContainer>) {
    return TypeSpec<IServiceContainer>("Modules.Trellis.Ioc", "IServiceContainer")
        .Implements<IServiceProvider, IServiceScopeFactory>();
}

}  // namespace Modules::Trellis::Ioc
