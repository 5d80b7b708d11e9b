#include "host/Storage/FileSystemDataSource.h"

#include <filesystem>

#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Storage::detail {
namespace {

namespace fs = std::filesystem;
using Serialization::IStreamSerializer;
using Serialization::IStringSerializer;
using Serialization::SerializedObject;

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

bool IsIoError(const std::exception& e) {
    return dynamic_cast<const engine::IOException*>(&e) || dynamic_cast<const fs::filesystem_error*>(&e);
}

void LogWithDetails(const std::string& message, const std::exception& e) {
    engine::Debug::LogError(message);
    engine::Debug::LogException(e);
}

}  // namespace

FileStore::FileStore(const std::string& path_, std::shared_ptr<IFileSystemStorage> storage_,
                     std::shared_ptr<Serialization::ISerializer> serializer_, StorageScope scope_,
                     DataSourceBackupMode backupMode_)
    : path(path_),
      scope(scope_),
      backupMode(backupMode_),
      serializer(std::move(serializer_)),
      storage(std::move(storage_)) {
    if (IsBlank(path)) throw engine::ArgumentNullException("path");
    if (!storage) throw engine::ArgumentNullException("storage");
    if (!serializer) throw engine::ArgumentNullException("serializer");
    if (fs::path(path).is_absolute()) scope = StorageScope::Undefined;
    if (scope == StorageScope::Undefined) absolutePath_ = path;
}

const std::string& FileStore::AbsolutePath() {
    if (!absolutePath_) absolutePath_ = (fs::path(storage->GetRootPath(scope)) / path).string();
    return *absolutePath_;
}

void FileStore::CheckMode() const {
    if (backupMode != DataSourceBackupMode::Disabled && backupMode != DataSourceBackupMode::KeepPreviousCopy) {
        throw engine::NotSupportedException("Backup mode '" + std::to_string(static_cast<int>(backupMode)) +
                                            "' is not supported.");
    }
}

std::string FileStore::GetPath(DataSourceFileKind kind) {
    CheckMode();
    const std::string& actual = AbsolutePath();
    if (backupMode == DataSourceBackupMode::Disabled) return actual;
    fs::path p(actual);
    auto sibling = [&](const char* suffix) {
        return (p.parent_path() / (p.stem().string() + "_" + suffix + p.extension().string())).string();
    };
    switch (kind) {
        case DataSourceFileKind::Actual:
            return actual;
        case DataSourceFileKind::Backup:
            return sibling("bak");
        case DataSourceFileKind::Temp:
            return sibling("tmp");
    }
    throw engine::NotSupportedException("File kind '" + std::to_string(static_cast<int>(kind)) + "' is not supported.");
}

bool FileStore::Exists(DataSourceFileKind kind) { return storage->FileExists(GetPath(kind)); }

void FileStore::Delete(DataSourceFileKind kind) { storage->DeleteFile(GetPath(kind)); }

bool FileStore::IsExists() {
    CheckMode();
    if (backupMode == DataSourceBackupMode::Disabled) return Exists(DataSourceFileKind::Actual);
    return Exists(DataSourceFileKind::Actual) || Exists(DataSourceFileKind::Backup);
}

void FileStore::DeleteAll() {
    CheckMode();
    if (backupMode == DataSourceBackupMode::Disabled) {
        Delete(DataSourceFileKind::Actual);
        return;
    }
    Delete(DataSourceFileKind::Temp);
    Delete(DataSourceFileKind::Actual);
    Delete(DataSourceFileKind::Backup);
}

SerializedObject FileStore::LoadModel(const Serialization::SerializableType& type) {
    CheckMode();
    SerializedObject model = Load(GetPath(DataSourceFileKind::Actual), type);
    if (model || backupMode == DataSourceBackupMode::Disabled) return model;
    return Load(GetPath(DataSourceFileKind::Backup), type);
}

bool FileStore::SaveModel(const SerializedObject& model) {
    CheckMode();
    if (backupMode == DataSourceBackupMode::Disabled) return Save(GetPath(DataSourceFileKind::Actual), model);
    std::string temp = GetPath(DataSourceFileKind::Temp);
    std::string actual = GetPath(DataSourceFileKind::Actual);
    std::string backup = GetPath(DataSourceFileKind::Backup);
    if (!Save(temp, model)) return false;
    // The temp file is complete on disk before the rotation starts, and each
    // step below is one rename, so a crash between any two of them leaves
    // the actual file or the backup whole.
    if (storage->FileExists(actual)) {
        storage->DeleteFile(backup);
        storage->MoveFile(actual, backup);
    }
    storage->MoveFile(temp, actual);
    return true;
}

SerializedObject FileStore::Load(const std::string& filePath, const Serialization::SerializableType& type) {
    auto* streamSerializer = dynamic_cast<IStreamSerializer*>(serializer.get());
    auto* textSerializer = dynamic_cast<IStringSerializer*>(serializer.get());
    try {
        if (!storage->FileExists(filePath)) return {};
        if (!streamSerializer && !textSerializer) {
            engine::Debug::LogError("Unsupported serializer type: " +
                                    Serialization::RuntimeTypeName(typeid(*serializer)));
            return {};
        }
        auto stream = storage->OpenFile(filePath);
        if (streamSerializer) return streamSerializer->Deserialize(*stream, type);
        std::string text = stream->ReadToEnd();
        stream->Close();
        return textSerializer->Deserialize(text, type);
    } catch (const std::exception& e) {
        if (IsIoError(e))
            LogWithDetails("Failed to load file '" + filePath + "'. See below for details.", e);
        else
            LogWithDetails("Failed to deserialize object from file '" + filePath + "'. See below for details.", e);
        return {};
    }
}

bool FileStore::Save(const std::string& filePath, const SerializedObject& model) {
    if (auto* folders = dynamic_cast<IHierarchicalFileSystemStorage*>(storage.get())) {
        std::string folder = fs::path(filePath).parent_path().string();
        if (!folder.empty() && !folders->DirectoryExists(folder)) folders->CreateDirectory(folder);
    }
    auto* streamSerializer = dynamic_cast<IStreamSerializer*>(serializer.get());
    auto* textSerializer = dynamic_cast<IStringSerializer*>(serializer.get());
    if (!streamSerializer && !textSerializer) {
        engine::Debug::LogError("Unsupported serializer type: " + Serialization::RuntimeTypeName(typeid(*serializer)));
        return false;
    }
    try {
        // A stream dropped on an error writes nothing.
        auto stream = storage->CreateFile(filePath);
        if (streamSerializer) {
            streamSerializer->Serialize(*stream, model);
        } else {
            stream->Write(textSerializer->Serialize(model));
        }
        stream->Close();
        return true;
    } catch (const std::exception& e) {
        if (IsIoError(e))
            LogWithDetails("Failed to save file '" + filePath + "'. See below for details.", e);
        else
            LogWithDetails("Failed to serialize object to file '" + filePath + "'. See below for details.", e);
        return false;
    }
}

}  // namespace Modules::Trellis::Storage::detail
