#pragma once
#include <memory>

#include "host/Storage/IDataSource.h"

namespace Modules::Trellis::Storage {

// A plain object kept by a data source. Derived models describe their
// stored fields with `template <class V> void Fields(V& v)`.
class DataModel {
public:
    virtual ~DataModel() = default;

    // The source that loaded it; none for a model made by hand (or once the
    // source is gone).
    std::shared_ptr<IDataSource> DataSource() const { return dataSource_.lock(); }
    void SetDataSource(const std::shared_ptr<IDataSource>& source) { dataSource_ = source; }

    virtual void OnAfterLoad() {}
    virtual void OnBeforeSave() {}
    // Saves through the source and drops the model there.
    virtual void Close();
    // False when the model has no source.
    bool Save();

private:
    std::weak_ptr<IDataSource> dataSource_;
};

}  // namespace Modules::Trellis::Storage
