/*
 * Builds, trims and escapes path text, and searches the data folder for an entry that fits a
 * pattern. The search first normalises the pattern, splits it into a name part and a folder part,
 * then walks the tree and keeps entries that pass both checks. Nothing is stored between calls. A
 * search that fails or finds nothing returns the empty text, so callers must test for that.
 */
#include "framework/utilities/PathUtils.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "framework/CustomDebug.h"
#include "platform/core/Application.h"
#include "platform/format/Format.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFilePrefix = "file://";
constexpr std::string_view kJarPrefix = "jar:";

std::string Prefixed(std::string_view str, std::string_view prefix) {
    if (str.find(prefix) != std::string_view::npos) return std::string(str);
    return std::string(prefix) + std::string(str);
}

// The text before the last `mark`, searched from the second-to-last
// character; empty when the mark is missing or only at index 0.
std::string BeforeLast(std::string_view str, char mark) {
    // Shorter texts must leave here, since size() - 2 would wrap around. Starting there skips a
    // trailing mark: "/a/b/" is cut at index 2 and gives "/a".
    if (str.size() <= 1) return {};
    std::size_t found = str.rfind(mark, str.size() - 2);
    if (found == std::string_view::npos || found == 0) return {};
    return std::string(str.substr(0, found));
}

// Keeps empty parts: "a//b" gives three, and an empty text gives one empty part. The parts are
// views into s, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = s.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, end - start));
        start = end + 1;
    }
}

// File-name wildcards: * any run of characters, ? any one character.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // star remembers the latest * in the pattern, and resume the index in name where the text
    // after that * is currently being tried.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The * first stands for no characters at all; the fallback below lengthens its run
            // when needed.
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the latest * takes one more character and matching restarts just
            // behind it. For "*.png" and "a.b.png" the try at the first dot fails on 'b', and the
            // run grows to "a.b" before the rest fits.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up here, so a match needs the pattern used up too, apart from trailing
    // stars.
    return p == pattern.size();
}

}  // namespace

std::string PathUtils::GetDataRoot() { return engine::Application::streamingAssetsPath(); }

std::string PathUtils::AppendPathComponent(std::string_view str, std::string_view pathComponent) {
    if (pathComponent.empty()) return std::string(str);
    // Both sides are non-empty after this line, which the back() call below depends on.
    if (str.empty() || pathComponent.front() == DirectorySeparator) return std::string(pathComponent);
    std::string out(str);
    if (out.back() != DirectorySeparator) out += DirectorySeparator;
    out += pathComponent;
    return out;
}

std::string PathUtils::AppendPathExtension(std::string_view str, std::string_view pathExtension) {
    return engine::Format("{0}.{1}", str, pathExtension);
}

std::string PathUtils::GetStreamingAssetsFile(std::string_view fileName, std::optional<std::string_view> extension) {
    std::string path = AppendPathComponent(engine::Application::streamingAssetsPath(), fileName);
    // Only a missing extension leaves the path as it is; a present but empty one still adds the
    // dot.
    return extension ? AppendPathExtension(path, *extension) : path;
}

std::string PathUtils::GetStreamingAssetsCsv(std::string_view fileName) {
    return GetStreamingAssetsFile(fileName, "csv");
}
std::string PathUtils::GetStreamingAssetsPng(std::string_view fileName) {
    return GetStreamingAssetsFile(fileName, "png");
}
std::string PathUtils::GetStreamingAssetsCaf(std::string_view fileName) {
    return GetStreamingAssetsFile(fileName, "caf");
}

std::string PathUtils::AppendWwwFilePrefix(std::string_view str) { return Prefixed(str, kFilePrefix); }
std::string PathUtils::AppendWwwJarPrefix(std::string_view str) { return Prefixed(str, kJarPrefix); }

std::string PathUtils::RemovePathExtension(std::string_view str) { return BeforeLast(str, '.'); }
std::string PathUtils::RemoveLastPathComponent(std::string_view str) { return BeforeLast(str, DirectorySeparator); }

std::string PathUtils::ShellString(std::string_view str) {
    std::string out = "\"";
    for (char c : str) {
        // Escaping in one pass keeps the added backslashes from being escaped again: $HOME becomes
        // "\$HOME" with its quotes.
        if (c == '\\' || c == '"' || c == '$' || c == '`') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string PathUtils::ValidatePathSeparators(std::string_view s) {
    std::string out;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find_first_of(PATH_SEPARATORS, start);
        if (end == std::string_view::npos) end = s.size();
        if (end > start) {
            // Written before a part rather than after it, so the result has no separator at either
            // end. A rooted path therefore comes out relative.
            if (!out.empty()) out += DirectorySeparator;
            out += s.substr(start, end - start);
        }
        start = end + 1;
    }
    return out;
}

std::string PathUtils::FindPathByPattern(std::string_view pathPattern, PathPatternType pathPatternType) {
    const std::string pattern = ValidatePathSeparators(pathPattern);
    if (pattern.empty()) return {};
    if (pathPatternType != PathPatternType::File && pathPatternType != PathPatternType::Directory) {
        CustomDebug::LogWarning("Unknown path pattern type!");
        return {};
    }
    const bool wantFolders = pathPatternType == PathPatternType::Directory;
    // A folder pattern checks the whole pattern on the folder itself; a file
    // pattern its folder part on the file's folder.
    const std::size_t lastSeparator = pattern.rfind(DirectorySeparator);
    const std::string_view namePattern = lastSeparator == std::string::npos
                                             ? std::string_view(pattern)
                                             : std::string_view(pattern).substr(lastSeparator + 1);
    const std::string_view folderPattern =
        lastSeparator == std::string::npos ? std::string_view() : std::string_view(pattern).substr(0, lastSeparator);

    std::error_code ec;
    const fs::path root = fs::absolute(engine::Application::dataPath(), ec);
    if (ec || !fs::is_directory(root, ec)) return {};

    std::vector<std::string> hits;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    // An error while stepping ends the walk, but hits gathered so far still count.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        // Kept apart from ec, which controls the loop: an entry whose kind cannot be read is
        // skipped without ending the walk.
        std::error_code kindError;
        if (wantFolders ? !entry.is_directory(kindError) : !entry.is_regular_file(kindError)) continue;
        if (!WildcardMatch(namePattern, entry.path().filename().string())) continue;
        const bool inFolders = wantFolders ? IsDirectoryInDirectoriesPattern(entry.path(), pattern)
                                           : IsDirectoryInDirectoriesPattern(entry.path().parent_path(), folderPattern);
        if (inFolders) hits.push_back(entry.path().string());
    }
    if (hits.empty()) return {};
    // Directory order differs between file systems; path order does not.
    std::sort(hits.begin(), hits.end());
    if (hits.size() > 1) {
        CustomDebug::LogWarning("Found multiple paths with pattern: " + pattern +
                                ". It may leads to inconsistent results!");
    }
    return hits.front();
}

bool PathUtils::IsDirectoryInDirectoriesPattern(const fs::path& directoryInfo, std::string_view directoriesPattern) {
    if (directoriesPattern.empty()) return true;
    std::error_code ec;
    // Removes "." and ".." first, because the loop below compares plain names.
    fs::path dir = fs::absolute(directoryInfo, ec).lexically_normal();
    if (ec) return false;
    if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();  // "a/b/" names b
    // A leading or doubled separator yields an empty part, which equals no folder name, so the
    // pattern should be normalised beforehand as FindPathByPattern does.
    const std::vector<std::string_view> parts = Split(directoriesPattern, DirectorySeparator);
    // Walks from the innermost folder outwards: "/p/Art/Icons" against "Art/Icons" compares Icons,
    // then Art, and ignores p.
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (!dir.has_relative_path()) return false;  // ran past the root
        if (dir.filename().string() != parts[i]) return false;
        dir = dir.parent_path();
    }
    return true;
}
