#pragma once
#include <memory>
#include <string>

#include "host/AppHost/IAppLifecycleHandler.h"
#include "host/Storage/IStorageService.h"
#include "host/Storage/StorageServiceConfig.h"
#include "platform/tasks/Task.h"

namespace Modules::Trellis::Storage {

// The storage service: the hub and factory of its config once run, scope
// folders under a platform root, and a save of every source on each
// application pause; the host tells it of the application's lifecycle
// among its handlers.
class StorageServiceBase : public IStorageService, public IAppLifecycleHandler {
public:
    static constexpr const char* RoamingDirectory = "Roaming";
    static constexpr const char* LocalDirectory = "Local";
    static constexpr const char* CacheDirectory = "Cache";

    std::shared_ptr<IDataSourceHub> DataSources() const override { return dataSources_; }
    std::shared_ptr<IDataSourceFactory> DataSourceFactory() const override { return dataSourceFactory_; }

    void OnAppLaunch() override {}
    void OnAppResume() override {}
    void OnAppPause() override;
    void OnAppQuit() override {}
    virtual engine::Task<void> RunAsync(const StorageServiceConfig& config);

    // rootPath joined with "Roaming", "Local" or "Cache"; any other scope
    // fails with NotImplementedException.
    static std::string GetScopeDefaultLocation(const std::string& rootPath, StorageScope scope);

protected:
    [[noreturn]] static void ThrowUnknownScope(StorageScope scope);

private:
    std::shared_ptr<IDataSourceHub> dataSources_;
    std::shared_ptr<IDataSourceFactory> dataSourceFactory_;
};

}  // namespace Modules::Trellis::Storage
