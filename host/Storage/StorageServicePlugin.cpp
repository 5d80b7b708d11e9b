#include "host/Storage/StorageServicePlugin.h"

#include <mutex>

#include "host/Ioc/ServiceFluentDescriptor.h"
#include "host/Ioc/ServiceProviderExtension.h"
#include "host/Storage/StorageServiceAndroid.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"

namespace Modules::Trellis::Storage {
namespace {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<IStorageService> service;
};
Slot& slot() {
    static Slot s;
    return s;
}
engine::StaticReset reset_{"Modules::Trellis::Storage::ActiveStorageService", [] {
                               std::lock_guard lock(slot().mutex);
                               slot().service.reset();
                           }};

}  // namespace

std::shared_ptr<IStorageService> ActiveStorageService::TryGet() {
    std::lock_guard lock(slot().mutex);
    return slot().service;
}

std::shared_ptr<IStorageService> ActiveStorageService::Get() {
    auto service = TryGet();
    if (!service) throw engine::InvalidOperationException("No application host with a storage service is running.");
    return service;
}

void ActiveStorageService::Attach(std::shared_ptr<IStorageService> service) {
    std::lock_guard lock(slot().mutex);
    slot().service = std::move(service);
}

void ActiveStorageService::Detach(const std::shared_ptr<IStorageService>& service) {
    std::lock_guard lock(slot().mutex);
    if (slot().service == service) slot().service.reset();
}

engine::Task<void> StorageServicePlugin::ConfigureAsync(Ioc::IServiceContainer& container) {
    Ioc::ServiceDescriptorExtensions::AddSingletonService<StorageServiceAndroid, IStorageService>(
        container, Ioc::ServiceBindingOptions::Exclusive);
    return engine::Task<void>::CompletedTask();
}

engine::Task<void> StorageServicePlugin::RunAsync(Ioc::IServiceContainer& container,
                                                  const AddLifecycleHandler& addHandler) {
    auto service = Ioc::ServiceProviderExtension::GetRequiredService<IStorageService>(container);
    auto base = std::dynamic_pointer_cast<StorageServiceBase>(service);
    if (!base) throw engine::InvalidCastException("The storage service does not derive from StorageServiceBase.");
    if (addHandler) addHandler(base, PostInternalLayer, HandlerOrder);
    ActiveStorageService::Attach(service);
    return base->RunAsync(*config_);
}

}  // namespace Modules::Trellis::Storage
