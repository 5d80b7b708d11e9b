#pragma once
#include <memory>
#include <string>

#include "host/Storage/StorageScope.h"
#include "platform/serialization/Stream.h"

namespace Modules::Trellis::Storage {

// Files by path. Failures raise engine::IOException.
class IFileSystemStorage {
public:
    virtual ~IFileSystemStorage() = default;
    virtual std::string GetRootPath(StorageScope scope) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // A stream that writes the file; what it wrote counts only once it is
    // closed (a stream dropped without Close leaves no trace).
    virtual std::unique_ptr<engine::Stream> CreateFile(const std::string& path) = 0;
    virtual std::unique_ptr<engine::Stream> OpenFile(const std::string& path) = 0;
    // A missing file is no error.
    virtual void DeleteFile(const std::string& path) = 0;
    // An existing destination is an error for both.
    virtual void CopyFile(const std::string& source, const std::string& destination) = 0;
    virtual void MoveFile(const std::string& source, const std::string& destination) = 0;
};

class IHierarchicalFileSystemStorage {
public:
    virtual ~IHierarchicalFileSystemStorage() = default;
    virtual bool DirectoryExists(const std::string& path) = 0;
    // With all missing parents.
    virtual void CreateDirectory(const std::string& path) = 0;
    // With everything in it.
    virtual void DeleteDirectory(const std::string& path) = 0;
};

}  // namespace Modules::Trellis::Storage
