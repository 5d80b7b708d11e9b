/*
 * Finds the storage folders by calling static methods of a Java class through one handle, shared
 * by the whole process and guarded by a mutex. Each service object keeps the paths it was told and
 * reuses them. Static initialization also registers a built-in definition of the same class that
 * answers with the engine's own folders.
 */
#include "host/Storage/StorageServiceAndroid.h"

#include <mutex>
#include <optional>

#include "platform/android/JavaClass.h"
#include "platform/android/JavaRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/StaticState.h"

namespace Modules::Trellis::Storage {
namespace {

// The handle on the Android class, made on first use.
struct AndroidClass {
    std::mutex mutex;
    std::optional<engine::android::JavaClass> handle;
};
// The local static is built on the first call, so its users don't depend on the order of static
// initialization.
AndroidClass& androidClass() {
    static AndroidClass c;
    return c;
}
engine::StaticReset reset_{"Modules::Trellis::Storage::StorageServiceAndroid", [] {
                               auto& c = androidClass();
                               // The next CallAndroid makes a new handle; paths already kept by a
                               // service object stay as they are.
                               std::lock_guard lock(c.mutex);
                               c.handle.reset();
                           }};

std::string CallAndroid(const char* method) {
    auto& c = androidClass();
    // Held through the Java call as well, so a reset can't destroy the handle while it is in use.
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

const std::string& StorageServiceAndroid::InternalStoragePath() {
    // Empty stands for "not asked yet", so an empty answer would be asked for again.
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
            // The cache folder is returned as it is, without the "Cache" subfolder that
            // GetScopeDefaultLocation would add.
            return CacheStoragePath();
        default:
            ThrowUnknownScope(scope);
    }
}

}  // namespace Modules::Trellis::Storage
