#pragma once
#include <string>
#include <string_view>

// The path rules of the asset links, and the check that keeps asset paths
// that come from data inside the folders they name.
class AssetPaths {
public:
    // The part after the last '/': empty when it is the last character, the
    // whole text when there is none.
    static std::string LastPathComponent(std::string_view path);
    // The file name without folder and extension: the part after the last
    // '/' or '\', up to its last '.' (a name that starts with its only '.'
    // gives the empty text).
    static std::string FileNameWithoutExtension(std::string_view path);
    // A rooted component replaces the path; otherwise one '/' between them
    // unless the path already ends with one. An empty side gives the other.
    static std::string AppendPathComponent(std::string_view path, std::string_view component);
    // The prefix in front unless the text already contains it somewhere.
    static std::string AppendWwwFilePrefix(std::string_view path);
    static std::string AppendWwwJarPrefix(std::string_view path);
    // The URL the streaming reads use: "file://" then "jar:" added where
    // missing; the empty text for an empty path.
    static std::string WwwUrl(std::string_view path);

    // Whether a path relative to the resources folder stays inside it: not
    // rooted, and no ".." that climbs out of it.
    static bool IsInsideResources(std::string_view relativePath);
    // Whether a path (optionally as a "file://" or "jar:file://" URL) names
    // something inside the streaming-assets folder.
    static bool IsInsideStreamingAssets(std::string_view path);

    // Both log an error naming the path and give false when it leaves its
    // folder. The error goes to the engine log in every build: a refused
    // path means bad or hostile data.
    static bool CheckResourcePath(std::string_view relativePath);
    static bool CheckStreamingAssetPath(std::string_view path);
};
