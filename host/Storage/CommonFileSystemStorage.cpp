/*
 * Carries out file and folder operations on the device's file system. A created file is collected
 * in memory and reaches the disk when its stream is closed, while an opened file is read whole
 * before its stream is handed out. File deletions and moves change the folder entry first and sync
 * afterwards, so an exception from the sync means the change was made but may not survive a crash.
 */
#include "host/Storage/CommonFileSystemStorage.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/Storage/IStorageService.h"
#include "host/Storage/StorageServicePlugin.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/Files.h"

namespace Modules::Trellis::Storage {
namespace {

namespace fs = std::filesystem;

// A bare name such as "save.dat" has no parent path; "." then names the working directory, so
// there is still a folder to sync.
std::string FolderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

void Sync(const std::string& folder) {
    if (std::string error = engine::SyncFolder(folder); !error.empty()) throw engine::IOException(error);
}

// Collects the bytes and writes them durably on Close.
class DurableFileStream : public engine::MemoryStream {
public:
    explicit DurableFileStream(std::string path) : path_(std::move(path)) {}
    bool CanRead() const override { return false; }
    bool CanSeek() const override { return false; }
    int Read(std::uint8_t*, int, int) override {
        throw engine::NotSupportedException("Stream does not support reading.");
    }
    // The file is written only here, so a stream destroyed without Close leaves the disk
    // untouched. A failed write surfaces as an exception from Close, not from the earlier writes.
    void Close() override {
        if (IsClosed()) return;
        engine::MemoryStream::Close();
        std::string error = engine::WriteAtomically(path_, ToString());
        if (!error.empty()) throw engine::IOException(error);
    }

private:
    std::string path_;
};

}  // namespace

std::string CommonFileSystemStorage::GetRootPath(StorageScope scope) {
    return ActiveStorageService::Get()->GetScopeLocation(scope);
}

bool CommonFileSystemStorage::FileExists(const std::string& path) {
    // The error code overload turns a failed lookup into false instead of an exception. Folders
    // also give false.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::unique_ptr<engine::Stream> CommonFileSystemStorage::CreateFile(const std::string& path) {
    return std::make_unique<DurableFileStream>(path);
}

std::unique_ptr<engine::Stream> CommonFileSystemStorage::OpenFile(const std::string& path) {
    std::string error;
    auto bytes = engine::ReadAllText(path, error);
    if (!bytes) throw engine::IOException("Could not read file '" + path + "': " + error);
    return std::make_unique<engine::MemoryStream>(*bytes, false);
}

void CommonFileSystemStorage::DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        // A file that is already gone counts as deleted, and no folder entry changed that would
        // need a sync.
        if (errno == ENOENT) return;
        throw engine::IOException("Cannot delete '" + path + "': " + std::strerror(errno));
    }
    Sync(FolderOf(path));
}

void CommonFileSystemStorage::CopyFile(const std::string& source, const std::string& destination) {
    // FileExists follows links and symlink_status does not, so a folder or a dangling link at the
    // destination also stops the copy.
    if (FileExists(destination) || fs::exists(fs::symlink_status(destination))) {
        throw engine::IOException("The file '" + destination + "' already exists.");
    }
    std::string error;
    auto bytes = engine::ReadAllText(source, error);
    // The source is read in full before the destination is written, so an unreadable source
    // creates no file.
    if (!bytes) throw engine::IOException("Could not read file '" + source + "': " + error);
    error = engine::WriteAtomically(destination, *bytes);
    if (!error.empty()) throw engine::IOException(error);
}

void CommonFileSystemStorage::MoveFile(const std::string& source, const std::string& destination) {
    // The kernel refuses to replace the destination, so a check cannot race.
    int result = ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE);
    // Some file systems reject the no-replace flag with EINVAL, and kernels without the call give
    // ENOSYS. Only then is the destination checked by hand and a plain rename used.
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(destination, ec))) {
            // Sets the error the kernel would have given; result is still nonzero, so the shared
            // handling below reports the existing file.
            errno = EEXIST;
        } else {
            result = ::rename(source.c_str(), destination.c_str());
        }
    }
    if (result != 0) {
        if (errno == EEXIST) throw engine::IOException("The file '" + destination + "' already exists.");
        throw engine::IOException("Cannot move '" + source + "' to '" + destination + "': " + std::strerror(errno));
    }
    // The new name is made durable before the removal of the old one. Moving "a/x" to "b/x" syncs
    // b, then a; moving it to "a/y" syncs a once.
    Sync(FolderOf(destination));
    if (FolderOf(source) != FolderOf(destination)) Sync(FolderOf(source));
}

bool CommonFileSystemStorage::DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void CommonFileSystemStorage::CreateDirectory(const std::string& path) {
    std::error_code ec;
    // Missing parents are created too, and a folder that already exists is no error.
    fs::create_directories(path, ec);
    if (ec) throw engine::IOException("Cannot create folder '" + path + "': " + ec.message());
}

void CommonFileSystemStorage::DeleteDirectory(const std::string& path) {
    std::error_code ec;
    // Removes the whole tree; a missing path is no error. A failure partway can leave some of the
    // contents already deleted.
    fs::remove_all(path, ec);
    if (ec) throw engine::IOException("Cannot delete folder '" + path + "': " + ec.message());
}

}  // namespace Modules::Trellis::Storage
