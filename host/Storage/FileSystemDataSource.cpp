/*
 * Loads and saves one model through a storage and a serializer, using up to three sibling files. A
 * load tries the files from newest to oldest and stops at the first that decodes, or at one that
 * cannot be read. A save with backups first makes sure the actual file is worth keeping, then
 * writes the temp file and rotates the names. Both paths share Read and Save, which turn
 * exceptions into a status or false, and the flag actualWhole_, which lets a save skip checking a
 * file already known to be whole.
 */
#include "host/Storage/FileSystemDataSource.h"

#include <filesystem>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Storage::detail {
namespace {

namespace fs = std::filesystem;
using Serialization::IStreamSerializer;
using Serialization::IStringSerializer;
using Serialization::SerializedObject;

// Empty text counts as blank too, since the search then finds no character.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// Separates a file that could not be reached from one whose content is bad. Read maps the first to
// Unreadable, which stops a load or save, and the second to Undecodable, which lets an older copy
// be tried.
bool IsIoError(const std::exception& e) {
    return dynamic_cast<const engine::IOException*>(&e) || dynamic_cast<const fs::filesystem_error*>(&e);
}

void LogWithDetails(const std::string& message, const std::exception& e) {
    engine::Debug::LogError(message);
    engine::Debug::LogException(e);
}

}  // namespace

// Path, storage and serializer are checked here, but the backup mode is not; CheckMode tests it
// when a file operation runs.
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
    // An absolute path overrides the scope passed in, because there is no root to put in front of
    // it. With an undefined scope the path is used exactly as given, even when it is relative.
    if (fs::path(path).is_absolute()) scope = StorageScope::Undefined;
    if (scope == StorageScope::Undefined) absolutePath_ = path;
}

const std::string& FileStore::AbsolutePath() {
    // The storage is asked for its root once, on first use, and the joined path is kept from then
    // on.
    if (!absolutePath_) absolutePath_ = (fs::path(storage->GetRootPath(scope)) / path).string();
    return *absolutePath_;
}

// An enum can carry a value outside its named ones through a cast; a mode of 2 throws here instead
// of being handled as if it kept a copy.
void FileStore::CheckMode() const {
    if (backupMode != DataSourceBackupMode::Disabled && backupMode != DataSourceBackupMode::KeepPreviousCopy) {
        throw engine::NotSupportedException("Backup mode '" + std::to_string(static_cast<int>(backupMode)) +
                                            "' is not supported.");
    }
}

std::string FileStore::GetPath(DataSourceFileKind kind) {
    CheckMode();
    const std::string& actual = AbsolutePath();
    // Without backups each kind names the same file, so asking for Temp or Backup yields the
    // actual path.
    if (backupMode == DataSourceBackupMode::Disabled) return actual;
    fs::path p(actual);
    auto sibling = [&](const char* suffix) {
        // The suffix goes between stem and last extension, in the same folder: "saves/a.b.dat"
        // becomes "saves/a.b_tmp.dat", and "saves/slot1" becomes "saves/slot1_bak".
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
    // If the storage throws partway, the files further down are still there: after the first
    // delete, the actual file and the backup remain.
    Delete(DataSourceFileKind::Temp);
    Delete(DataSourceFileKind::Actual);
    Delete(DataSourceFileKind::Backup);
}

bool FileStore::LoadModel(const Serialization::SerializableType& type, SerializedObject& model) {
    CheckMode();
    model = {};
    // Cleared first, so that a model found in the temp file or the backup makes the next save
    // check the actual file again.
    actualWhole_ = false;
    std::vector<DataSourceFileKind> order{DataSourceFileKind::Actual};
    if (backupMode != DataSourceBackupMode::Disabled) {
        // A temp file is complete once it exists (it is written whole) and
        // is newer than the backup: a save stopped mid-rotation left it.
        order.push_back(DataSourceFileKind::Temp);
        order.push_back(DataSourceFileKind::Backup);
    }
    for (auto kind : order) {
        switch (Read(GetPath(kind), type, model)) {
            case ReadStatus::Loaded:
                actualWhole_ = kind == DataSourceFileKind::Actual;
                return true;
            case ReadStatus::Unreadable:
                // Not the same as nothing stored: a fresh model must not be
                // saved over a copy that may still be whole.
                model = {};
                return false;
            case ReadStatus::Missing:
            case ReadStatus::Undecodable:
                break;
        }
    }
    // No file held a usable model. This is still a success, with an empty model, so the caller can
    // tell it from the false given for an unreadable file.
    return true;
}

// Drops the result, so an unreadable file and nothing stored both come back as an empty model.
SerializedObject FileStore::LoadModel(const Serialization::SerializableType& type) {
    SerializedObject model;
    LoadModel(type, model);
    return model;
}

// Gets the actual file ready to become the backup. False means it exists but could not be read,
// and the save must then stop, as the file may still be whole. Called only when backups are kept,
// so the temp path differs from the actual one.
bool FileStore::PrepareActual(const Serialization::SerializableType& type) {
    if (actualWhole_) return true;
    std::string actual = GetPath(DataSourceFileKind::Actual);
    std::string temp = GetPath(DataSourceFileKind::Temp);
    SerializedObject probe;
    switch (Read(actual, type, probe)) {
        case ReadStatus::Loaded:
            actualWhole_ = true;
            return true;
        case ReadStatus::Unreadable:
            return false;
        case ReadStatus::Undecodable:
            // Rotating it would push the last whole copy out of the backup.
            storage->DeleteFile(actual);
            break;
        case ReadStatus::Missing:
            break;
    }
    // A whole temp file left by a stopped save becomes the actual file, so
    // the rotation below keeps it as the backup.
    if (Read(temp, type, probe) == ReadStatus::Loaded) {
        // Reached only when the actual file is missing or has just been deleted, so the move does
        // not replace a whole copy.
        storage->MoveFile(temp, actual);
        actualWhole_ = true;
    }
    return true;
}

// With version 2 in the actual file and version 1 in the backup, saving version 3 writes it to
// temp, deletes version 1, renames version 2 to the backup and renames temp to actual. A failure
// before the rotation returns false and leaves the backup as it was.
bool FileStore::SaveModel(const SerializedObject& model) {
    CheckMode();
    if (backupMode == DataSourceBackupMode::Disabled) return Save(GetPath(DataSourceFileKind::Actual), model);
    std::string temp = GetPath(DataSourceFileKind::Temp);
    std::string actual = GetPath(DataSourceFileKind::Actual);
    std::string backup = GetPath(DataSourceFileKind::Backup);
    bool supported =
        dynamic_cast<IStreamSerializer*>(serializer.get()) || dynamic_cast<IStringSerializer*>(serializer.get());
    // Without a serializer the files cannot be checked, so none is touched.
    if (!supported) return Save(temp, model);
    if (model.Type() && !PrepareActual(*model.Type())) return false;
    if (!Save(temp, model)) return false;
    // The temp file is complete on disk before the rotation starts, and each
    // step below is one rename, so a crash between any two of them leaves
    // the actual file, the temp file or the backup whole.
    actualWhole_ = false;
    // With no actual file the old backup is kept, since it may be the last whole copy.
    if (storage->FileExists(actual)) {
        storage->DeleteFile(backup);
        storage->MoveFile(actual, backup);
    }
    storage->MoveFile(temp, actual);
    actualWhole_ = true;
    return true;
}

SerializedObject FileStore::Load(const std::string& filePath, const Serialization::SerializableType& type) {
    SerializedObject model;
    Read(filePath, type, model);
    return model;
}

// The model is non-empty only when the result is Loaded. Existence is tested before the serializer
// type, so a missing file is reported as Missing without logging. A serializer that offers both
// interfaces is used through its stream one.
FileStore::ReadStatus FileStore::Read(const std::string& filePath, const Serialization::SerializableType& type,
                                      SerializedObject& model) {
    model = {};
    auto* streamSerializer = dynamic_cast<IStreamSerializer*>(serializer.get());
    auto* textSerializer = dynamic_cast<IStringSerializer*>(serializer.get());
    try {
        if (!storage->FileExists(filePath)) return ReadStatus::Missing;
        if (!streamSerializer && !textSerializer) {
            engine::Debug::LogError("Unsupported serializer type: " +
                                    Serialization::RuntimeTypeName(typeid(*serializer)));
            return ReadStatus::Undecodable;
        }
        auto stream = storage->OpenFile(filePath);
        if (streamSerializer) {
            model = streamSerializer->Deserialize(*stream, type);
        } else {
            std::string text = stream->ReadToEnd();
            stream->Close();
            model = textSerializer->Deserialize(text, type);
        }
        // A serializer may return an empty object without throwing; that counts as undecodable, so
        // a load moves on to the next file.
        return model ? ReadStatus::Loaded : ReadStatus::Undecodable;
    } catch (const std::exception& e) {
        model = {};
        if (IsIoError(e)) {
            LogWithDetails("Failed to load file '" + filePath + "'. See below for details.", e);
            return ReadStatus::Unreadable;
        }
        LogWithDetails("Failed to deserialize object from file '" + filePath + "'. See below for details.", e);
        return ReadStatus::Undecodable;
    }
}

bool FileStore::Save(const std::string& filePath, const SerializedObject& model) {
    if (auto* folders = dynamic_cast<IHierarchicalFileSystemStorage*>(storage.get())) {
        std::string folder = fs::path(filePath).parent_path().string();
        // A bare file name has no parent folder, so there is nothing to create.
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
        // Closed inside the try block, so an error while closing also makes the save return false.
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
