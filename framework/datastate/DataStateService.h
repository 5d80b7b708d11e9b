#pragma once
#include <memory>

#include "framework/datastate/IDataStateService.h"
#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"

namespace Modules::General {

// The data state tree as a start-up queue service. Main thread only.
class DataStateService final : public IDataStateService,
                               public ServicesInitialization::IInitializableService,
                               public std::enable_shared_from_this<DataStateService> {
public:
    // The cached instance; else the locator's; else a new one, registered
    // in the locator's container.
    static std::shared_ptr<IDataStateService> Instance();

    // Becomes the cached instance when the container holds no other.
    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onComplete,
                          ErrorCallback onError) override;

    // Deletes the stored setting (without flushing) and the tree's path.
    void Remove(std::string_view path) override;
    void AddListener(std::string_view valueName, DataState::Callback callback) override;
    void RemoveListener(std::string_view valueName) override;

    DataState& State() { return state; }

protected:
    std::any GetValue(std::string_view path, std::any defaultValue, const DataValueType& type) override;
    bool TryGetValue(std::string_view path, const DataValueType& type, std::any& value) override;
    void SetValue(std::string_view path, std::any value, const DataValueType& type, bool writeToPrefs) override;

private:
    DataState state;
};

inline auto DescribeType(Trellis::TypeTag<DataStateService>) {
    return Trellis::TypeSpec<DataStateService>("Modules.General", "DataStateService").Implements<IDataStateService>();
}
inline InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<DataStateService>) {
    return InitializationQueue::InitQueueServiceAttribute(-667, Trellis::TypeOf<IDataStateService>(), {});
}

}  // namespace Modules::General
