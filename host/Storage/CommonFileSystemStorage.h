#pragma once
#include "host/Storage/IFileSystemStorage.h"

namespace Modules::Trellis::Storage {

// The device's file system. Writes are durable: a created file is written
// to a new file, synced and renamed into place when its stream is closed,
// and moves and deletions sync their folder, so a crash at any point leaves
// each file either as it was or complete.
class CommonFileSystemStorage : public IFileSystemStorage, public IHierarchicalFileSystemStorage {
public:
    // The running host's storage service's scope folder.
    std::string GetRootPath(StorageScope scope) override;
    bool FileExists(const std::string& path) override;
    std::unique_ptr<engine::Stream> CreateFile(const std::string& path) override;
    std::unique_ptr<engine::Stream> OpenFile(const std::string& path) override;
    void DeleteFile(const std::string& path) override;
    void CopyFile(const std::string& source, const std::string& destination) override;
    void MoveFile(const std::string& source, const std::string& destination) override;

    bool DirectoryExists(const std::string& path) override;
    void CreateDirectory(const std::string& path) override;
    void DeleteDirectory(const std::string& path) override;
};

}  // namespace Modules::Trellis::Storage
