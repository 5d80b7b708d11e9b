#pragma once
#include <memory>
#include <string>

#include "host/Storage/IDataSourceFactory.h"

namespace Modules::Trellis::Storage {

// File sources with a BsonStreamSerializer and a backup copy; key-value
// sources over the engine's preferences with a JsonStringSerializer. An
// empty identifier becomes the model type's simple name.
class DataSourceFactory : public IDataSourceFactory {
public:
    using IDataSourceFactory::CreateDefaultDataSource;
    using IDataSourceFactory::CreateDefaultFileSystemDataSource;
    using IDataSourceFactory::CreateDefaultKeyValueDataSource;

    // Kept for configuration; the factory does not consult it.
    bool AllowFallbackToPrefs = false;

    std::shared_ptr<IDataSource> CreateDefaultDataSource(const DataModelKind& kind,
                                                         const std::string& identifier) override;
    std::shared_ptr<IDataSource> CreateDefaultKeyValueDataSource(const DataModelKind& kind,
                                                                 const std::string& identifier,
                                                                 const std::string& key) override;
    std::shared_ptr<IDataSource> CreateDefaultFileSystemDataSource(const DataModelKind& kind,
                                                                   const std::string& identifier,
                                                                   const std::string& path,
                                                                   StorageScope scope = StorageScope::Roaming) override;
};

}  // namespace Modules::Trellis::Storage
