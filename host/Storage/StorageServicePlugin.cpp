/*
 * Connects the storage service to the application host. AddStorageService puts a plug-in with a
 * fresh config on the builder, and ConfigureStorageService edits that config. ConfigureAsync then
 * registers the service in the container, and RunAsync resolves it and passes it the config, so a
 * custom factory must be set before that point.
 */
#include "host/Storage/StorageServicePlugin.h"

#include "host/AppHost/AppHost.h"
#include "host/Ioc/ServiceFluentDescriptor.h"
#include "host/Ioc/ServiceProviderExtension.h"
#include "host/Storage/StorageServiceAndroid.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Storage {

std::shared_ptr<IStorageService> ActiveStorageService::TryGet() {
    const auto& host = AppHost::Instance();
    if (!host) return nullptr;
    auto container = host->ServiceContainer();
    // The container is asked first because the host's own accessor raises an error when no storage
    // service is registered, while this method answers null.
    if (!container || !Ioc::ServiceProviderExtension::GetService<IStorageService>(*container)) return nullptr;
    return host->StorageService();
}

std::shared_ptr<IStorageService> ActiveStorageService::Get() {
    const auto& host = AppHost::Instance();
    if (!host) throw engine::InvalidOperationException("No application host with a storage service is running.");
    return host->StorageService();
}

engine::Task<> StorageServicePlugin::ConfigureAsync(IAppHost& host) {
    Ioc::ServiceDescriptorExtensions::AddSingletonService<StorageServiceAndroid, IStorageService>(
        *host.ServiceContainer(), Ioc::ServiceBindingOptions::Exclusive);
    return engine::Task<>::CompletedTask();
}

engine::Task<> StorageServicePlugin::RunAsync(IAppHost& host) {
    auto service = Ioc::ServiceProviderExtension::GetRequiredService<IStorageService>(*host.ServiceContainer());
    // RunAsync and the lifecycle calls belong to the base class, not to IStorageService, so a
    // service with only the interface can't be used here.
    auto base = std::dynamic_pointer_cast<StorageServiceBase>(service);
    if (!base) throw engine::InvalidCastException("The storage service does not derive from StorageServiceBase.");
    // Added before the service has its hub; a pause that came in between would find none and do
    // nothing.
    AppLifecycleDispatcherExtensions::Add(*host.AppLifecycleDispatcher(), base, AppHostLayer::PostInternal,
                                          HandlerOrder);
    return base->RunAsync(*config_);
}

namespace StorageServicePluginExtension {

IAppHostBuilder& AddStorageService(IAppHostBuilder& builder) {
    return builder.AddPlugin(std::make_shared<StorageServicePlugin>(std::make_shared<StorageServiceConfig>()));
}

IAppHostBuilder& ConfigureStorageService(IAppHostBuilder& builder,
                                         const std::function<void(StorageServiceConfig&)>& action) {
    auto plugin = builder.GetPlugin<StorageServicePlugin>();
    if (!plugin) throw engine::InvalidOperationException(MissingPluginMessage);
    // An empty function is accepted and changes nothing, though the plug-in must still be present.
    if (action) action(*plugin->Config());
    return builder;
}

}  // namespace StorageServicePluginExtension

}  // namespace Modules::Trellis::Storage
