#pragma once
#include <memory>
#include <optional>
#include <string>

#include "host/Serialization/ISerializer.h"
#include "host/Storage/DataSource.h"
#include "host/Storage/IFileSystemStorage.h"

namespace Modules::Trellis::Storage {

namespace detail {
// The file work of FileSystemDataSource<T>, the same for every model type.
class FileStore {
public:
    FileStore(const std::string& path, std::shared_ptr<IFileSystemStorage> storage,
              std::shared_ptr<Serialization::ISerializer> serializer, StorageScope scope,
              DataSourceBackupMode backupMode);

    std::string GetPath(DataSourceFileKind kind);
    bool IsExists();
    bool Exists(DataSourceFileKind kind);
    void Delete(DataSourceFileKind kind);
    void DeleteAll();
    // The newest whole model: the actual file, else the temp file, else the
    // backup. False when a file could not be read (logged).
    bool LoadModel(const Serialization::SerializableType& type, Serialization::SerializedObject& model);
    Serialization::SerializedObject LoadModel(const Serialization::SerializableType& type);
    bool SaveModel(const Serialization::SerializedObject& model);
    enum class ReadStatus { Missing, Loaded, Undecodable, Unreadable };
    // Reads one file; errors are logged.
    ReadStatus Read(const std::string& path, const Serialization::SerializableType& type,
                    Serialization::SerializedObject& model);
    // Reads one file; errors are logged and give none.
    Serialization::SerializedObject Load(const std::string& path, const Serialization::SerializableType& type);
    bool Save(const std::string& path, const Serialization::SerializedObject& model);

    std::string path;
    StorageScope scope;
    DataSourceBackupMode backupMode;
    std::shared_ptr<Serialization::ISerializer> serializer;
    std::shared_ptr<IFileSystemStorage> storage;

private:
    const std::string& AbsolutePath();
    void CheckMode() const;
    bool PrepareActual(const Serialization::SerializableType& type);

    std::optional<std::string> absolutePath_;
    // The actual file is known to hold a whole model (loaded from it or
    // written by the last save); otherwise a save checks it first.
    bool actualWhole_ = false;
};
}  // namespace detail

// Keeps a model in one file under a storage scope. With KeepPreviousCopy a
// save writes a temp file first and keeps the file it replaces as a backup
// ("Progress.dat", "Progress_tmp.dat", "Progress_bak.dat"), and a load falls
// back to the temp file, then the backup, when the file itself is missing or
// does not decode: at every moment one of the three holds a complete model.
// A file that does not decode is never moved to the backup name, and a file
// that could not be read leaves the source unloaded.
template <DataModelType T>
class FileSystemDataSource : public DataSource<T> {
public:
    FileSystemDataSource(const std::string& identifier, const std::string& path,
                         std::shared_ptr<IFileSystemStorage> storage,
                         std::shared_ptr<Serialization::ISerializer> serializer,
                         StorageScope scope = StorageScope::Roaming,
                         DataSourceBackupMode backupMode = DataSourceBackupMode::KeepPreviousCopy)
        : DataSource<T>(identifier), store_(path, std::move(storage), std::move(serializer), scope, backupMode) {}
    FileSystemDataSource(const std::string& path, std::shared_ptr<IFileSystemStorage> storage,
                         std::shared_ptr<Serialization::ISerializer> serializer,
                         StorageScope scope = StorageScope::Roaming,
                         DataSourceBackupMode backupMode = DataSourceBackupMode::KeepPreviousCopy)
        : FileSystemDataSource(std::string(), path, std::move(storage), std::move(serializer), scope, backupMode) {}

    const std::string& Path() const { return store_.path; }
    StorageScope Scope() const { return store_.scope; }
    DataSourceBackupMode BackupMode() const { return store_.backupMode; }
    const std::shared_ptr<Serialization::ISerializer>& Serializer() const { return store_.serializer; }
    const std::shared_ptr<IFileSystemStorage>& Storage() const { return store_.storage; }

    bool IsExists() const override { return store_.IsExists(); }
    void Delete() override { store_.DeleteAll(); }

    std::string GetPath(DataSourceFileKind kind) const { return store_.GetPath(kind); }
    bool Exists(DataSourceFileKind kind) const { return store_.Exists(kind); }
    void Delete(DataSourceFileKind kind) { store_.Delete(kind); }
    // The model stored in the file of that kind, not held.
    std::shared_ptr<T> Peek(DataSourceFileKind kind) const {
        auto model = DataSourceUtilities::ConvertToDataModel<T>(store_.Load(store_.GetPath(kind), this->ModelType()));
        if (model) model->OnAfterLoad();
        return model;
    }

protected:
    Serialization::SerializedObject LoadDataModel() override { return store_.LoadModel(this->ModelType()); }
    bool TryLoadDataModel(Serialization::SerializedObject& stored) override {
        return store_.LoadModel(this->ModelType(), stored);
    }
    bool SaveDataModel(const T& model) override {
        return store_.SaveModel(Serialization::SerializedObject::Ref(model));
    }

private:
    // Paths are resolved on first use.
    mutable detail::FileStore store_;
};

}  // namespace Modules::Trellis::Storage
