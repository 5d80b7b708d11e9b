#include "host/Storage/StorageServiceBase.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/android/JavaClass.h"
#include "platform/android/JavaRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/StaticState.h"
#include "platform/data/Exceptions.h"

namespace Modules::Trellis::Storage {
namespace {

namespace fs = std::filesystem;

// The handle on the Android class, made on first use.
struct AndroidClass {
    std::mutex mutex;
    std::optional<engine::android::JavaClass> handle;
};
AndroidClass& androidClass() {
    static AndroidClass c;
    return c;
}
engine::StaticReset reset_{"Modules::Trellis::Storage::StorageServiceAndroid", [] {
                               auto& c = androidClass();
                               std::lock_guard lock(c.mutex);
                               c.handle.reset();
                           }};

std::string CallAndroid(const char* method) {
    auto& c = androidClass();
    std::lock_guard lock(c.mutex);
    if (!c.handle) c.handle.emplace(StorageServiceAndroid::JavaClassName);
    return c.handle->CallStatic<std::string>(method);
}

// The desktop stand-in of the Android class: the engine's own folders.
const bool standIn_ = [] {
    using namespace engine::android;
    JavaClassDefinition definition(StorageServiceAndroid::JavaClassName);
    definition
        .Static("getInternalStoragePath", {},
                [](const JavaArgs&) { return JavaValue{engine::Application::persistentDataPath()}; })
        .Static("getCacheStoragePath", {},
                [](const JavaArgs&) { return JavaValue{engine::Application::temporaryCachePath()}; });
    JavaRegistry::AddBuiltIn(std::move(definition));
    return true;
}();

}  // namespace

void StorageServiceBase::OnAppPause() {
    if (dataSources_) dataSources_->SaveAll();
}

engine::Task<void> StorageServiceBase::RunAsync(const StorageServiceConfig& config) {
    dataSources_ = config.DataSources();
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

const std::string& StorageServiceAndroid::InternalStoragePath() {
    if (internalStoragePath_.empty()) internalStoragePath_ = CallAndroid("getInternalStoragePath");
    return internalStoragePath_;
}

const std::string& StorageServiceAndroid::CacheStoragePath() {
    if (cacheStoragePath_.empty()) cacheStoragePath_ = CallAndroid("getCacheStoragePath");
    return cacheStoragePath_;
}

std::string StorageServiceAndroid::GetScopeLocation(StorageScope scope) {
    switch (scope) {
        case StorageScope::Roaming:
        case StorageScope::Local:
            return GetScopeDefaultLocation(InternalStoragePath(), scope);
        case StorageScope::Cache:
            return CacheStoragePath();
        default:
            ThrowUnknownScope(scope);
    }
}

std::string StorageServiceGeneric::GetScopeLocation(StorageScope scope) {
    switch (scope) {
        case StorageScope::Roaming:
        case StorageScope::Local:
            return GetScopeDefaultLocation(engine::Application::persistentDataPath(), scope);
        case StorageScope::Cache:
            return engine::Application::temporaryCachePath();
        default:
            ThrowUnknownScope(scope);
    }
}

}  // namespace Modules::Trellis::Storage
