#pragma once
#include <functional>
#include <memory>

#include "host/AppHost/IAppHost.h"
#include "host/AppHost/IAppHostPlugin.h"
#include "host/Storage/IStorageService.h"
#include "host/Storage/StorageServiceBase.h"
#include "host/Storage/StorageServiceConfig.h"
#include "platform/tasks/Task.h"

// The storage service's place in the application host. Everything that
// touches the host is in this file.
namespace Modules::Trellis::Storage {

// The storage service of the active host, which data models and the common
// file storage use.
class ActiveStorageService {
public:
    // Fails with InvalidOperationException when no host is active, and with
    // the container's missing-service error when the active host has no
    // storage service.
    static std::shared_ptr<IStorageService> Get();
    // Null in both cases.
    static std::shared_ptr<IStorageService> TryGet();
};

// The host plug-in that provides the storage service.
class StorageServicePlugin final : public IAppHostPlugin {
public:
    // Its place among the host's lifecycle handlers of its layer: ahead of
    // them on launch and resume, after them on pause and quit.
    static constexpr int HandlerOrder = -1000;

    explicit StorageServicePlugin(std::shared_ptr<StorageServiceConfig> config) : config_(std::move(config)) {}

    const std::shared_ptr<StorageServiceConfig>& Config() const { return config_; }
    AppHostLayer Layer() const override { return AppHostLayer::PostInternal; }
    void Setup(IAppHostBuilder&) override {}
    // Registers StorageServiceAndroid as the exclusive singleton
    // IStorageService of the host's container.
    engine::Task<> ConfigureAsync(IAppHost& host) override;
    // Resolves the service, adds it to the host's lifecycle handlers (layer
    // PostInternal, order HandlerOrder) and hands it the config.
    engine::Task<> RunAsync(IAppHost& host) override;

private:
    std::shared_ptr<StorageServiceConfig> config_;
};

namespace StorageServicePluginExtension {

IAppHostBuilder& AddStorageService(IAppHostBuilder& builder);

// Calls the action with the config of the builder's storage plug-in. A
// builder without the plug-in fails with InvalidOperationException and the
// action is not called.
IAppHostBuilder& ConfigureStorageService(IAppHostBuilder& builder,
                                         const std::function<void(StorageServiceConfig&)>& action);

inline constexpr const char* MissingPluginMessage =
    "Failed to configure the storage service because its plugin has not been added. Call AddStorageService first.";

}  // namespace StorageServicePluginExtension

}  // namespace Modules::Trellis::Storage
