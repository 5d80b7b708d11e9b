/*
 * Chooses the storage and serializer behind each default data source and leaves building the typed
 * source to the model kind. The general default is a file source whose path is derived from its
 * identifier. Storage and serializer objects are made anew for each source, so sources do not
 * share them.
 */
#include "host/Storage/DataSourceFactory.h"

#include "host/Serialization/BsonStreamSerializer.h"
#include "host/Serialization/JsonStringSerializer.h"
#include "host/Storage/CommonFileSystemStorage.h"
#include "host/Storage/PrefsStorage.h"

namespace Modules::Trellis::Storage {

std::shared_ptr<IDataSource> DataSourceFactory::CreateDefaultDataSource(const DataModelKind& kind,
                                                                        const std::string& identifier) {
    // Resolved before the call below because the path is derived from it; an empty identifier must
    // not reach GetPathFromIdentifier.
    std::string id = identifier.empty() ? kind.Identifier() : identifier;
    return CreateDefaultFileSystemDataSource(kind, id, DataSourceUtilities::GetPathFromIdentifier(id),
                                             StorageScope::Roaming);
}

std::shared_ptr<IDataSource> DataSourceFactory::CreateDefaultFileSystemDataSource(const DataModelKind& kind,
                                                                                  const std::string& identifier,
                                                                                  const std::string& path,
                                                                                  StorageScope scope) {
    // Serves direct callers; an identifier already filled in by CreateDefaultDataSource passes
    // through unchanged. The path is used as given, with no fallback.
    std::string id = identifier.empty() ? kind.Identifier() : identifier;
    return kind.MakeFileSystemDataSource(id, path, std::make_shared<CommonFileSystemStorage>(),
                                         std::make_shared<Serialization::BsonStreamSerializer>(), scope,
                                         DataSourceBackupMode::KeepPreviousCopy);
}

std::shared_ptr<IDataSource> DataSourceFactory::CreateDefaultKeyValueDataSource(const DataModelKind& kind,
                                                                                const std::string& identifier,
                                                                                const std::string& key) {
    // Only the identifier has a fallback: the key is handed on unchanged, even when empty.
    std::string id = identifier.empty() ? kind.Identifier() : identifier;
    return kind.MakeKeyValueDataSource(id, key, std::make_shared<PrefsStorage>(),
                                       std::make_shared<Serialization::JsonStringSerializer>());
}

}  // namespace Modules::Trellis::Storage
