/*
 * Lets a factory with non-template virtual methods create data sources for model types it does not
 * know. A typed call gets the DataModelKind of T and passes it to the matching virtual method. An
 * implementation can then call the kind's Make methods, whose function pointers lead to code
 * instantiated for T. The result travels back as a plain IDataSource, and the typed wrapper casts
 * it to IDataSourceOf<T>. The free functions at the end are shortcuts that enter the same path.
 */
#pragma once
#include <memory>
#include <string>

#include "host/Storage/FileSystemDataSource.h"
#include "host/Storage/KeyValueDataSource.h"

namespace Modules::Trellis::Storage {

// How to make the data sources of one model type, so a factory can make
// them without knowing the type.
class DataModelKind {
public:
    // Defined below the factory. The reference it returns stays valid for the rest of the program,
    // so it can be stored.
    template <DataModelType T>
    static const DataModelKind& Of();

    // The simple type name, so two models with the same name in different namespaces have separate
    // kinds but equal identifiers.
    const std::string& Identifier() const { return identifier_; }
    // The identifier argument is passed on as it is; the kind's own Identifier() is not put in its
    // place.
    std::shared_ptr<IDataSource> MakeFileSystemDataSource(const std::string& identifier, const std::string& path,
                                                          std::shared_ptr<IFileSystemStorage> storage,
                                                          std::shared_ptr<Serialization::ISerializer> serializer,
                                                          StorageScope scope, DataSourceBackupMode backupMode) const {
        return makeFile_(identifier, path, std::move(storage), std::move(serializer), scope, backupMode);
    }
    std::shared_ptr<IDataSource> MakeKeyValueDataSource(const std::string& identifier, const std::string& key,
                                                        std::shared_ptr<IKeyValueStorage> storage,
                                                        std::shared_ptr<Serialization::ISerializer> serializer) const {
        return makeKeyValue_(identifier, key, std::move(storage), std::move(serializer));
    }

private:
    using MakeFile = std::shared_ptr<IDataSource> (*)(const std::string&, const std::string&,
                                                      std::shared_ptr<IFileSystemStorage>,
                                                      std::shared_ptr<Serialization::ISerializer>, StorageScope,
                                                      DataSourceBackupMode);
    using MakeKeyValue = std::shared_ptr<IDataSource> (*)(const std::string&, const std::string&,
                                                          std::shared_ptr<IKeyValueStorage>,
                                                          std::shared_ptr<Serialization::ISerializer>);
    // Private, so a new kind comes from Of<T>(), which pairs the name and both functions for the
    // same T.
    DataModelKind(std::string identifier, MakeFile makeFile, MakeKeyValue makeKeyValue)
        : identifier_(std::move(identifier)), makeFile_(makeFile), makeKeyValue_(makeKeyValue) {}

    std::string identifier_;
    // Plain function pointers, so the functions behind them can hold no state; whatever a source
    // needs must come in through the arguments.
    MakeFile makeFile_;
    MakeKeyValue makeKeyValue_;
};

// Makes the default data sources. Each returns an IDataSourceOf<T> of the
// kind's model type.
class IDataSourceFactory {
public:
    // A class that overrides one of the virtual methods hides the template of the same name. Make
    // typed calls through IDataSourceFactory, or add a using declaration.
    virtual ~IDataSourceFactory() = default;
    virtual std::shared_ptr<IDataSource> CreateDefaultDataSource(const DataModelKind& kind,
                                                                 const std::string& identifier) = 0;
    virtual std::shared_ptr<IDataSource> CreateDefaultKeyValueDataSource(const DataModelKind& kind,
                                                                         const std::string& identifier,
                                                                         const std::string& key) = 0;
    // The default scope of a virtual call comes from the static type it is made through, so an
    // override should repeat the same default.
    virtual std::shared_ptr<IDataSource> CreateDefaultFileSystemDataSource(
        const DataModelKind& kind, const std::string& identifier, const std::string& path,
        StorageScope scope = StorageScope::Roaming) = 0;

    template <DataModelType T>
    std::shared_ptr<IDataSourceOf<T>> CreateDefaultDataSource(const std::string& identifier = {}) {
        // The inner call cannot pick this template again, because T cannot be deduced from its
        // arguments. The cast is checked: a source of another model type gives null, as does a
        // null result.
        return std::dynamic_pointer_cast<IDataSourceOf<T>>(CreateDefaultDataSource(DataModelKind::Of<T>(), identifier));
    }
    template <DataModelType T>
    std::shared_ptr<IDataSourceOf<T>> CreateDefaultKeyValueDataSource(const std::string& identifier,
                                                                      const std::string& key) {
        return std::dynamic_pointer_cast<IDataSourceOf<T>>(
            CreateDefaultKeyValueDataSource(DataModelKind::Of<T>(), identifier, key));
    }
    template <DataModelType T>
    std::shared_ptr<IDataSourceOf<T>> CreateDefaultFileSystemDataSource(const std::string& identifier,
                                                                        const std::string& path,
                                                                        StorageScope scope = StorageScope::Roaming) {
        return std::dynamic_pointer_cast<IDataSourceOf<T>>(
            CreateDefaultFileSystemDataSource(DataModelKind::Of<T>(), identifier, path, scope));
    }
};

template <DataModelType T>
const DataModelKind& DataModelKind::Of() {
    // One object per model type, built on the first call; C++ makes that initialization
    // thread-safe. The lambdas capture nothing, which lets them convert to function pointers, and
    // they spell out their return type because the conversion needs an exact match, while
    // make_shared returns a pointer to the concrete source.
    static const DataModelKind kind(
        DataSourceUtilities::GetIdentifierFromType<T>(),
        [](const std::string& id, const std::string& path, std::shared_ptr<IFileSystemStorage> storage,
           std::shared_ptr<Serialization::ISerializer> serializer, StorageScope scope,
           DataSourceBackupMode mode) -> std::shared_ptr<IDataSource> {
            return std::make_shared<FileSystemDataSource<T>>(id, path, std::move(storage), std::move(serializer), scope,
                                                             mode);
        },
        [](const std::string& id, const std::string& key, std::shared_ptr<IKeyValueStorage> storage,
           std::shared_ptr<Serialization::ISerializer> serializer) -> std::shared_ptr<IDataSource> {
            return std::make_shared<KeyValueDataSource<T>>(id, key, std::move(storage), std::move(serializer));
        });
    return kind;
}

}  // namespace Modules::Trellis::Storage

namespace Modules::Trellis::Storage::DataSourceFactoryExtensions {

// The factory's operations with an empty identifier.
template <DataModelType T>
std::shared_ptr<IDataSourceOf<T>> CreateDefaultDataSource(IDataSourceFactory& factory) {
    // The explicit T selects the member template, which returns the typed pointer.
    return factory.CreateDefaultDataSource<T>(std::string());
}
template <DataModelType T>
std::shared_ptr<IDataSourceOf<T>> CreateDefaultKeyValueDataSource(IDataSourceFactory& factory, const std::string& key) {
    return factory.CreateDefaultKeyValueDataSource<T>(std::string(), key);
}
template <DataModelType T>
std::shared_ptr<IDataSourceOf<T>> CreateDefaultFileSystemDataSource(IDataSourceFactory& factory,
                                                                    const std::string& path,
                                                                    StorageScope scope = StorageScope::Roaming) {
    // The scope is always passed on, so the default declared on this function applies and not the
    // member's; keep the two equal.
    return factory.CreateDefaultFileSystemDataSource<T>(std::string(), path, scope);
}

}  // namespace Modules::Trellis::Storage::DataSourceFactoryExtensions
