#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// True for a name that is one plain file-name component: not empty, not
// starting with '.', with no separator or control character. Names that
// come from data are checked with this before they are joined under a
// folder, so data can never point a loader outside it.
inline bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

// The whole content of a regular file, or none when it cannot be read. A
// read error or a read that ends before the file's size is a failure, with
// its reason in `error`.
std::optional<std::string> ReadAllText(const std::string& path);
std::optional<std::string> ReadAllText(const std::string& path, std::string& error);

// The first `limit` bytes of a regular file (all of it when shorter), with
// the whole file's size in `total`; fails as ReadAllText does.
std::optional<std::string> ReadFileHead(const std::string& path, std::size_t limit, std::size_t& total,
                                        std::string& error);

// The read() the readers above call; tests swap it to inject device faults.
// Null restores the system's. Returns the one it replaces.
using ReadFunction = long (*)(int fd, void* buffer, std::size_t size);
ReadFunction SetReadFunction(ReadFunction read);

// Durable writes. Each returns an empty text, or what went wrong.
//
// Writes the bytes to a new file next to `path`, syncs it, renames it over
// `path` and syncs the folder, so a crash leaves either the old file or the
// new one, never a half-written one. On failure the old file is untouched.
// Missing folders are created.
std::string WriteAtomically(const std::string& path, std::string_view bytes);
// Makes the entries of a folder (new names, renames, removals) durable.
std::string SyncFolder(const std::string& folder);

}  // namespace engine
