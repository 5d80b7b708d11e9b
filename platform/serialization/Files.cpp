/*
 * Reads regular files whole or up to a limit, and replaces files through a synced temporary one.
 * The readers share one routine, whose reads go through a replaceable function pointer, while
 * writes call the system directly. Failures come back as text, and an empty text means success.
 * The writer's order matters: write, sync, close, rename, then sync the folder.
 */
#include "platform/serialization/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/core/StaticState.h"

namespace engine {

namespace {

ReadFunction g_read = nullptr;  // null: the system's read()
StaticReset reset_{"engine::Files", [] { g_read = nullptr; }};

ssize_t CallRead(int fd, void* buffer, std::size_t size) {
    return g_read ? g_read(fd, buffer, size) : ::read(fd, buffer, size);
}

}  // namespace

ReadFunction SetReadFunction(ReadFunction read) {
    ReadFunction previous = g_read;
    g_read = read;
    return previous;
}

namespace {

// A `limit` of SIZE_MAX asks for the whole file. `total` may be null; it is set before the first
// read, so it can hold a size even when the read then fails.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, std::size_t* total,
                                           std::string& error) {
    // An empty `error` is the success test further down, so text left by the caller would turn a
    // good read into a failure.
    error.clear();
    // Non-blocking, so a named pipe at the path cannot stall the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::string bytes;
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
    } else {
        const auto size = static_cast<std::size_t>(info.st_size);
        if (total) *total = size;
        const std::size_t wanted = std::min(size, limit);
        bytes.reserve(wanted);
        char chunk[64 * 1024];
        // A head stops once it has its bytes; a whole file reads to its end,
        // so a file that grew is read whole.
        while (limit == SIZE_MAX || bytes.size() < wanted) {
            // A head never asks for more than it still lacks: for 100,000 wanted bytes the first
            // request is 65,536 and the next 34,464, if the first is filled.
            const std::size_t ask = limit == SIZE_MAX ? sizeof chunk : std::min(sizeof chunk, wanted - bytes.size());
            ssize_t n = CallRead(fd, chunk, ask);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = std::strerror(errno);
                break;
            }
            // End of file. A whole read normally stops here; a head gets here only when the file
            // ended early, which the length check below reports.
            if (n == 0) break;
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        // Less than the file holds is a device fault, never a shorter file:
        // handing it on would look like damaged data.
        if (error.empty() && bytes.size() < wanted) {
            error = "short read: " + std::to_string(bytes.size()) + " of " + std::to_string(wanted) + " bytes";
        }
    }
    ::close(fd);
    // Failures after the open also come through here rather than returning early, so the
    // descriptor is closed on each path.
    if (!error.empty()) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> ReadAllText(const std::string& path, std::string& error) {
    return ReadRegularFile(path, SIZE_MAX, nullptr, error);
}

std::optional<std::string> ReadFileHead(const std::string& path, std::size_t limit, std::size_t& total,
                                        std::string& error) {
    return ReadRegularFile(path, limit, &total, error);
}

std::optional<std::string> ReadAllText(const std::string& path) {
    std::string error;
    return ReadAllText(path, error);
}

namespace {

namespace fs = std::filesystem;

// Call this straight after the failing call, as a later one may overwrite errno.
std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// write() may take fewer bytes than offered: if 4 of 10 are taken, the loop goes on with the
// remaining 6. Empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string SyncFolder(const std::string& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return ErrnoText("cannot open folder " + folder);
    std::string error;
    if (::fsync(dir) != 0) error = ErrnoText("cannot sync folder " + folder);
    ::close(dir);
    return error;
}

std::string WriteAtomically(const std::string& pathText, std::string_view bytes) {
    fs::path path(pathText);
    // A bare name such as "save.json" has no parent path, so the current folder is the one created
    // and synced.
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();
    fs::path temp = path;
    // The temporary file sits beside the target because rename() cannot cross file systems. The
    // process id keeps two processes writing the same path off each other's file.
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return ErrnoText("cannot create " + temp.string());
    std::string error;
    // The data is synced before the rename; otherwise a crash could leave the new name pointing at
    // incomplete contents.
    if (!WriteAll(fd, bytes))
        error = ErrnoText("cannot write " + temp.string());
    else if (::fsync(fd) != 0)
        error = ErrnoText("cannot sync " + temp.string());
    // Closes even after a failed write or sync, but keeps the earlier error, which is the cause.
    if (::close(fd) != 0 && error.empty()) error = ErrnoText("cannot close " + temp.string());
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = ErrnoText("cannot rename " + temp.string() + " to " + path.string());
    }
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename is durable only once the folder itself is synced.
    return SyncFolder(folder.string());
}

}  // namespace engine
