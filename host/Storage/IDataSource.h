#pragma once
#include <memory>
#include <string>
#include <typeinfo>

namespace Modules::Trellis::Storage {

class DataModel;

enum class DataSourceBackupMode : int { Disabled = 0, KeepPreviousCopy = 1 };
enum class DataSourceFileKind : int { Actual = 0, Backup = 1, Temp = 2 };

// One data model kept in one place of persistent storage. Sources are
// shared objects (make them with std::make_shared) so the models they load
// can refer back to them.
class IDataSource : public std::enable_shared_from_this<IDataSource> {
public:
    virtual ~IDataSource() = default;
    virtual const std::string& Identifier() const = 0;
    // The model held, as its base type; null until loaded.
    virtual std::shared_ptr<DataModel> DataModelObject() const = 0;
    virtual const std::type_info& DataModelType() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool IsExists() const = 0;
    virtual void Load() = 0;
    virtual bool Save() = 0;
    virtual void Delete() = 0;
    virtual void Close(bool save = true) = 0;
};

// The interface with the model typed as T.
template <class T>
class IDataSourceOf : public IDataSource {
public:
    virtual std::shared_ptr<T> DataModel() const = 0;
};

}  // namespace Modules::Trellis::Storage
