#pragma once
#include <functional>
#include <memory>

#include "host/Ioc/IServiceContainer.h"
#include "host/Storage/IStorageService.h"
#include "host/Storage/StorageServiceBase.h"
#include "host/Storage/StorageServiceConfig.h"
#include "platform/tasks/Task.h"

// The storage service's place in the application host. Everything that
// touches the host is in this file.
namespace Modules::Trellis::Storage {

// The storage service of the running host, which data models and the
// common file storage use. The plug-in's run attaches its service here.
class ActiveStorageService {
public:
    // Fails with InvalidOperationException when no host runs one.
    static std::shared_ptr<IStorageService> Get();
    static std::shared_ptr<IStorageService> TryGet();
    static void Attach(std::shared_ptr<IStorageService> service);
    // Only the attached service detaches.
    static void Detach(const std::shared_ptr<IStorageService>& service);
};

// The host plug-in that provides the storage service (layer PostInternal).
class StorageServicePlugin {
public:
    static constexpr int PostInternalLayer = 90;
    static constexpr int HandlerOrder = -1000;
    // Adds a lifecycle handler to the host's dispatcher with a layer and an order.
    using AddLifecycleHandler = std::function<void(std::shared_ptr<StorageServiceBase>, int layer, int order)>;

    explicit StorageServicePlugin(std::shared_ptr<StorageServiceConfig> config) : config_(std::move(config)) {}

    const std::shared_ptr<StorageServiceConfig>& Config() const { return config_; }
    int Layer() const { return PostInternalLayer; }
    template <class Builder>
    void Setup(Builder&) {}
    // Registers StorageServiceAndroid as the exclusive singleton IStorageService.
    engine::Task<void> ConfigureAsync(Ioc::IServiceContainer& container);
    // Resolves the service, adds it as a lifecycle handler (layer 90, order
    // -1000) and hands it the config.
    engine::Task<void> RunAsync(Ioc::IServiceContainer& container, const AddLifecycleHandler& addHandler);

private:
    std::shared_ptr<StorageServiceConfig> config_;
};

namespace StorageServicePluginExtension {

template <class Builder>
Builder& AddStorageService(Builder& builder) {
    auto plugin = std::make_shared<StorageServicePlugin>(std::make_shared<StorageServiceConfig>());
    builder.AddPlugin(plugin);
    return builder;
}

// The plug-in must have been added first.
template <class Builder, class Action>
Builder& ConfigureStorageService(Builder& builder, Action&& action) {
    auto plugin = builder.template GetPlugin<StorageServicePlugin>();
    action(*plugin->Config());
    return builder;
}

}  // namespace StorageServicePluginExtension

}  // namespace Modules::Trellis::Storage
