/*
 * The storage service as its users see it: the hub and factory of data sources, plus the root
 * folder that belongs to a scope. The registration at the end makes the interface a key that the
 * service container can resolve.
 */
#pragma once
#include <memory>
#include <string>

#include "host/Storage/IDataSourceFactory.h"
#include "host/Storage/IDataSourceHub.h"
#include "host/Storage/StorageScope.h"
#include "host/TypeInfo.h"

namespace Modules::Trellis::Storage {

class IStorageService {
public:
    virtual ~IStorageService() = default;
    virtual std::shared_ptr<IDataSourceHub> DataSources() const = 0;
    virtual std::shared_ptr<IDataSourceFactory> DataSourceFactory() const = 0;
    // The root folder of the scope.
    virtual std::string GetScopeLocation(StorageScope scope) = 0;
};

inline auto DescribeType(TypeTag<IStorageService>) {
    return TypeSpec<IStorageService>("Modules.Trellis.Storage", "IStorageService");
}

}  // namespace Modules::Trellis::Storage
