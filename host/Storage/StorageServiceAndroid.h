#pragma once
#include <string>

#include "host/Storage/StorageServiceBase.h"

namespace Modules::Trellis::Storage {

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

inline auto DescribeType(TypeTag<StorageServiceAndroid>) {
    return TypeSpec<StorageServiceAndroid>("Modules.Trellis.Storage", "StorageServiceAndroid")
        .Implements<IStorageService>()
        .Constructors<Ctor<>>();
}

}  // namespace Modules::Trellis::Storage
