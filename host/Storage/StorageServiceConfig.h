#pragma once
#include <memory>

#include "host/Storage/DataSourceFactory.h"
#include "host/Storage/DataSourceHub.h"

namespace Modules::Trellis::Storage {

// What the storage service takes over when the host runs it: sources added
// to this hub before the run are saved with the others.
class StorageServiceConfig {
public:
    const std::shared_ptr<IDataSourceHub>& DataSources() const { return dataSources_; }
    const std::shared_ptr<IDataSourceFactory>& DataSourceFactory() const { return dataSourceFactory_; }
    void SetDataSourceFactory(std::shared_ptr<IDataSourceFactory> factory) { dataSourceFactory_ = std::move(factory); }

private:
    std::shared_ptr<IDataSourceHub> dataSources_ = std::make_shared<DataSourceHub>();
    std::shared_ptr<IDataSourceFactory> dataSourceFactory_ = std::make_shared<Storage::DataSourceFactory>();
};

}  // namespace Modules::Trellis::Storage
