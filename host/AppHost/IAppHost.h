#pragma once
#include <memory>

#include "host/AppHost/AppHostPluginsHub.h"
#include "host/AppHost/AppLifecycleDispatcher.h"
#include "host/Ioc/EventAggregator.h"
#include "host/Ioc/IServiceContainer.h"
#include "platform/tasks/Task.h"

namespace Modules::Trellis {

namespace Storage {
class IStorageService;
}

// The framework's composition root, made by an IAppHostBuilder.
class IAppHost {
public:
    virtual ~IAppHost() = default;
    virtual std::shared_ptr<Ioc::IServiceContainer> ServiceContainer() const = 0;
    virtual std::shared_ptr<Ioc::IEventAggregator> EventAggregator() const = 0;
    virtual std::shared_ptr<IAppLifecycleDispatcher> AppLifecycleDispatcher() const = 0;
    virtual std::shared_ptr<Storage::IStorageService> StorageService() const = 0;
    virtual engine::Task<> RunAsync() = 0;
};

// Collects what a host is made of. The setters and adders return the
// builder so calls chain.
class IAppHostBuilder {
public:
    virtual ~IAppHostBuilder() = default;
    virtual std::shared_ptr<Ioc::IServiceContainer> ServiceContainer() = 0;
    virtual IAppHostBuilder& SetServiceContainer(std::shared_ptr<Ioc::IServiceContainer> container) = 0;
    virtual IAppHostBuilder& AddAppLifecycleHandler(std::shared_ptr<IAppLifecycleHandler> handler) = 0;
    virtual IAppHostBuilder& AddPlugin(AppHostPluginPtr plugin) = 0;
    // The plug-in whose concrete type is exactly T, or null.
    template <class T>
    std::shared_ptr<T> GetPlugin() {
        return std::static_pointer_cast<T>(GetPlugin(typeid(T)));
    }
    virtual AppHostPluginPtr GetPlugin(std::type_index type) = 0;
    virtual std::shared_ptr<IAppHost> Build() = 0;
};

inline auto DescribeType(TypeTag<IAppHost>) { return TypeSpec<IAppHost>("Modules.Trellis", "IAppHost"); }

}  // namespace Modules::Trellis
