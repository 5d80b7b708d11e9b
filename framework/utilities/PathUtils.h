#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Building and trimming file paths, streaming-assets paths, URL prefixes,
// and a search for files and folders under the application's data folder.
// The directory separator is '/', as on the device.
class PathUtils {
public:
    static constexpr std::string_view PATH_SEPARATORS = "/\\";
    static constexpr char DirectorySeparator = '/';

    enum class PathPatternType : int { File = 1, Directory = 2 };

    // The streaming-assets folder.
    static std::string GetDataRoot();
    // A rooted component replaces str; else one separator between them
    // unless str already ends with one. An empty side gives the other.
    static std::string AppendPathComponent(std::string_view str, std::string_view pathComponent);
    // "str.pathExtension".
    static std::string AppendPathExtension(std::string_view str, std::string_view pathExtension);
    // The streaming-assets folder joined with fileName, plus the extension
    // unless there is none.
    static std::string GetStreamingAssetsFile(std::string_view fileName, std::optional<std::string_view> extension);
    static std::string GetStreamingAssetsCsv(std::string_view fileName);
    static std::string GetStreamingAssetsPng(std::string_view fileName);
    static std::string GetStreamingAssetsCaf(std::string_view fileName);
    // The prefix in front unless str already contains it somewhere.
    static std::string AppendWwwFilePrefix(std::string_view str);
    static std::string AppendWwwJarPrefix(std::string_view str);
    // The text before the last '.' / last separator, where one in the first
    // or last place does not count; the empty text when there is none.
    static std::string RemovePathExtension(std::string_view str);
    static std::string RemoveLastPathComponent(std::string_view str);
    // str as one word of a POSIX shell: in double quotes, with the
    // characters that stay special inside them (\ " $ `) escaped.
    static std::string ShellString(std::string_view str);
    // Split at / and \, empty parts dropped, joined with '/': "//a\\b//c/"
    // gives "a/b/c".
    static std::string ValidatePathSeparators(std::string_view s);

    // The full path of the one folder (or file) under the data folder that
    // the pattern names: its last part is matched with the * and ?
    // wildcards, the parts before it against the parent folders' names. The
    // empty text when nothing matches; with several matches a warning and
    // the first in path order.
    static std::string FindPathByPattern(std::string_view pathPattern, PathPatternType pathPatternType);
    // Whether the folder's name and its parents' names, from the last part
    // of the pattern towards the front, equal the pattern's parts. An empty
    // pattern matches every folder.
    static bool IsDirectoryInDirectoriesPattern(const std::filesystem::path& directoryInfo,
                                                std::string_view directoriesPattern);
};
