/*
 * Keeps typed values in an in-memory tree and mirrors them to the stored settings on request. A
 * read asks the tree first and falls back to the stored setting, whose result then enters the tree
 * for later reads. One shared instance is cached, filled by the start-up queue or by an Instance()
 * call, whichever comes first.
 */
#include "framework/datastate/DataStateService.h"

#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Modules::General {

INIT_QUEUE_REGISTER_SERVICE(DataStateService);

namespace {

std::shared_ptr<IDataStateService>& Cached() {
    static std::shared_ptr<IDataStateService> instance;
    return instance;
}

// Empties the cache on a reset, so the next Instance() call asks the locator again instead of
// returning the old service.
engine::StaticReset reset_{"DataStateService", [] { Cached().reset(); }};

}  // namespace

std::shared_ptr<IDataStateService> DataStateService::Instance() {
    auto& cached = Cached();
    if (cached) return cached;
    cached = Services::GetService<IDataStateService>();
    if (cached) return cached;
    auto made = std::make_shared<DataStateService>();
    Services::CreateServiceSingleton<IDataStateService, DataStateService>(made);
    cached = made;
    return cached;
}

void DataStateService::InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onComplete,
                                        ErrorCallback) {
    if (!Trellis::Ioc::ServiceProviderExtension::GetService<IDataStateService>(container)) {
        // lock() gives null when no shared pointer owns this object; the cache then stays as it
        // was.
        if (auto self = weak_from_this().lock()) Cached() = self;
    }
    if (onComplete) onComplete();
}

std::any DataStateService::GetValue(std::string_view path, std::any defaultValue, const DataValueType& type) {
    std::any value;
    if (state.TryGetValue(path, type, value)) return value;
    // The default must hold exactly the described type, or the reader's any_cast throws
    // std::bad_any_cast. Types from InMemory() have a null reader and must not get here.
    value = type.readFromPrefs(path, defaultValue);
    state.SetValue(path, value, type);
    return value;
}

bool DataStateService::TryGetValue(std::string_view path, const DataValueType& type, std::any& value) {
    return state.TryGetValue(path, type, value);
}

void DataStateService::SetValue(std::string_view path, std::any value, const DataValueType& type, bool writeToPrefs) {
    // Written before the move below empties `value`; if the writer throws, the tree keeps its old
    // value.
    if (writeToPrefs) type.writeToPrefs(path, value);
    state.SetValue(path, std::move(value), type);
}

void DataStateService::Remove(std::string_view path) {
    engine::PlayerPrefs::DeleteKey(path);
    state.Remove(path);
}

void DataStateService::AddListener(std::string_view valueName, DataState::Callback callback) {
    state.AddListener(valueName, std::move(callback));
}

void DataStateService::RemoveListener(std::string_view valueName) { state.RemoveListener(valueName); }

}  // namespace Modules::General
