/*
 * Holds the hub and factory that RunAsync takes from the config, and has the hub save its sources
 * when the application pauses. A helper joins a root path with the folder of a scope.
 */
#include "host/Storage/StorageServiceBase.h"

#include <filesystem>

#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Storage {
namespace {

namespace fs = std::filesystem;

}  // namespace

void StorageServiceBase::OnAppPause() {
    // The hub is null until RunAsync has been called, so an earlier pause does nothing.
    if (dataSources_) dataSources_->SaveAll();
}

engine::Task<void> StorageServiceBase::RunAsync(const StorageServiceConfig& config) {
    dataSources_ = config.DataSources();
    // The pointer is copied here, so a factory set on the config later doesn't reach this service.
    dataSourceFactory_ = config.DataSourceFactory();
    return engine::Task<void>::CompletedTask();
}

void StorageServiceBase::ThrowUnknownScope(StorageScope scope) {
    throw engine::NotImplementedException("Unable to determine a root path for storage scope '$" + ToString(scope) +
                                          "'");
}

std::string StorageServiceBase::GetScopeDefaultLocation(const std::string& rootPath, StorageScope scope) {
    switch (scope) {
        case StorageScope::Roaming:
            return (fs::path(rootPath) / RoamingDirectory).string();
        case StorageScope::Local:
            return (fs::path(rootPath) / LocalDirectory).string();
        case StorageScope::Cache:
            return (fs::path(rootPath) / CacheDirectory).string();
        default:
            ThrowUnknownScope(scope);
    }
}

}  // namespace Modules::Trellis::Storage
