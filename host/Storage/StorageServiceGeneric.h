#pragma once
#include <string>

#include "host/Storage/StorageServiceBase.h"

namespace Modules::Trellis::Storage {

// Scope folders under the engine's persistent data folder and its cache.
class StorageServiceGeneric : public StorageServiceBase {
public:
    std::string GetScopeLocation(StorageScope scope) override;
};

inline auto DescribeType(TypeTag<StorageServiceGeneric>) {
    return TypeSpec<StorageServiceGeneric>("Modules.Trellis.Storage", "StorageServiceGeneric")
        .Implements<IStorageService>()
        .Constructors<Ctor<>>();
}

}  // namespace Modules::Trellis::Storage
