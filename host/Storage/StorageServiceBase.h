#pragma once
#include <memory>
#include <string>

#include "host/Storage/IStorageService.h"
#include "host/Storage/StorageServiceConfig.h"
#include "platform/tasks/Task.h"

namespace Modules::Trellis::Storage {

// The storage service: the hub and factory of its config once run, scope
// folders under a platform root, and a save of every source on each
// application pause. Its four lifecycle steps are those of the host's
// lifecycle handlers.
class StorageServiceBase : public IStorageService {
public:
    static constexpr const char* RoamingDirectory = "Roaming";
    static constexpr const char* LocalDirectory = "Local";
    static constexpr const char* CacheDirectory = "Cache";

    std::shared_ptr<IDataSourceHub> DataSources() const override { return dataSources_; }
    std::shared_ptr<IDataSourceFactory> DataSourceFactory() const override { return dataSourceFactory_; }

    virtual void OnAppLaunch() {}
    virtual void OnAppResume() {}
    virtual void OnAppPause();
    virtual void OnAppQuit() {}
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

// Scope folders under the application's internal storage folder (Roaming,
// Local) and its cache folder, as the Android class tells them.
class StorageServiceAndroid : public StorageServiceBase {
public:
    static constexpr const char* JavaClassName = "org.trellis.foundation.storage.StorageService";
    std::string GetScopeLocation(StorageScope scope) override;

private:
    const std::string& InternalStoragePath();
    const std::string& CacheStoragePath();

    std::string internalStoragePath_;
    std::string cacheStoragePath_;
};

// Scope folders under the engine's persistent data folder and its cache.
class StorageServiceGeneric : public StorageServiceBase {
public:
    std::string GetScopeLocation(StorageScope scope) override;
};

inline auto DescribeType(TypeTag<StorageServiceAndroid>) {
    return TypeSpec<StorageServiceAndroid>("Modules.Trellis.Storage", "StorageServiceAndroid")
        .Implements<IStorageService>()
        .Constructors<Ctor<>>();
}
inline auto DescribeType(TypeTag<StorageServiceGeneric>) {
    return TypeSpec<StorageServiceGeneric>("Modules.Trellis.Storage", "StorageServiceGeneric")
        .Implements<IStorageService>()
        .Constructors<Ctor<>>();
}

}  // namespace Modules::Trellis::Storage
