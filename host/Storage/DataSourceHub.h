/*
 * An in-memory registry that shares ownership of its data sources: a lookup hands out another
 * owner, and a removal releases just the hub's share.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Storage/IDataSourceHub.h"

namespace Modules::Trellis::Storage {

class DataSourceHub : public IDataSourceHub {
public:
    bool Contains(const std::string& identifier) const override { return dataSources_.count(identifier) > 0; }
    bool Remove(const std::string& identifier) override { return dataSources_.erase(identifier) > 0; }
    std::shared_ptr<IDataSource> GetDataSource(const std::string& identifier) const override;
    std::shared_ptr<IDataSource> At(const std::string& identifier) const override;
    void SaveAll() override;
    void CloseAll(bool save = true) override;
    void DeleteAll() override;

    int Count() const override { return static_cast<int>(dataSources_.size()); }
    bool IsReadOnly() const { return false; }
    // An identifier already present fails with ArgumentException.
    void Add(std::shared_ptr<IDataSource> dataSource) override;
    // True only when the source held under its identifier is this object.
    bool Contains(const std::shared_ptr<IDataSource>& dataSource) const override;
    bool Remove(const std::shared_ptr<IDataSource>& dataSource) override;
    // Drops the hub's references without calling Save or Close on the sources.
    void Clear() override { dataSources_.clear(); }
    std::vector<std::shared_ptr<IDataSource>> DataSources() const override;
    void CopyTo(std::vector<std::shared_ptr<IDataSource>>& array, std::size_t index) const;

private:
    // The body is in the .cpp file, ahead of its callers there; a call from another source file
    // would have no definition to instantiate.
    template <class F>
    void VisitAll(const char* operation, F&& f);

    // Sorted by identifier as text, which sets the order of DataSources and of the bulk visits:
    // "slot10" comes before "slot2".
    std::map<std::string, std::shared_ptr<IDataSource>> dataSources_;
};

}  // namespace Modules::Trellis::Storage
