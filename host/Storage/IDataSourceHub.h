#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Storage/IDataSource.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Storage {

// The open data sources by identifier.
class IDataSourceHub {
public:
    virtual ~IDataSourceHub() = default;
    virtual bool Contains(const std::string& identifier) const = 0;
    virtual bool Remove(const std::string& identifier) = 0;
    // None when missing.
    virtual std::shared_ptr<IDataSource> GetDataSource(const std::string& identifier) const = 0;
    // The indexer: a missing identifier fails with KeyNotFoundException.
    virtual std::shared_ptr<IDataSource> At(const std::string& identifier) const = 0;
    // Each visits every source; errors of single sources are collected and
    // raised together afterwards as one engine::AggregateException.
    virtual void SaveAll() = 0;
    virtual void CloseAll(bool save = true) = 0;
    virtual void DeleteAll() = 0;

    // The collection part.
    virtual int Count() const = 0;
    virtual void Add(std::shared_ptr<IDataSource> dataSource) = 0;
    virtual bool Contains(const std::shared_ptr<IDataSource>& dataSource) const = 0;
    virtual bool Remove(const std::shared_ptr<IDataSource>& dataSource) = 0;
    virtual void Clear() = 0;
    // The sources in identifier order.
    virtual std::vector<std::shared_ptr<IDataSource>> DataSources() const = 0;
};

namespace DataSourceHubExtensions {

// None when the hub has no source of that identifier; fails with
// InvalidCastException when the source holds another model type.
template <class T>
std::shared_ptr<IDataSourceOf<T>> GetDataSource(const IDataSourceHub& hub, const std::string& identifier);

}  // namespace DataSourceHubExtensions

}  // namespace Modules::Trellis::Storage

#include "host/Serialization/SerializableType.h"
#include "host/Storage/DataSourceUtilities.h"

namespace Modules::Trellis::Storage::DataSourceHubExtensions {

template <class T>
std::shared_ptr<IDataSourceOf<T>> GetDataSource(const IDataSourceHub& hub, const std::string& identifier) {
    auto source = hub.GetDataSource(identifier);
    if (!source) return nullptr;
    if (auto typed = std::dynamic_pointer_cast<IDataSourceOf<T>>(source)) return typed;
    const IDataSource& stored = *source;
    throw engine::InvalidCastException("Unable to reinterpret a data source of type " +
                                       Serialization::RuntimeTypeName(typeid(stored)) + " as data source of type " +
                                       Serialization::RuntimeTypeName(typeid(T)));
}

template <class T>
std::shared_ptr<IDataSourceOf<T>> GetDataSource(const IDataSourceHub& hub) {
    return GetDataSource<T>(hub, DataSourceUtilities::GetIdentifierFromType<T>());
}

}  // namespace Modules::Trellis::Storage::DataSourceHubExtensions
