#include "platform/serialization/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadAllText(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

namespace {

namespace fs = std::filesystem;

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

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
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return ErrnoText("cannot create " + temp.string());
    std::string error;
    if (!WriteAll(fd, bytes))
        error = ErrnoText("cannot write " + temp.string());
    else if (::fsync(fd) != 0)
        error = ErrnoText("cannot sync " + temp.string());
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
