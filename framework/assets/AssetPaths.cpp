/*
 * Cuts, joins and prefixes asset paths as text, and decides whether a path stays below its root
 * folder. The text helpers feed the asset classes and the GUID map, while the Check functions wrap
 * the IsInside tests and log each refusal. Containment is worked out lexically, so the disk is not
 * read and the named file need not exist.
 */
#include "framework/assets/AssetPaths.h"

#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace {

namespace fs = std::filesystem;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A lexically normal path inside its root: not the root itself, not above it.
bool IsBelow(const fs::path& normal) {
    // Normalising "a/.." leaves ".", the root itself. An empty path is what lexically_relative
    // gives when two paths cannot be related, for example one absolute and one relative.
    if (normal.empty() || normal == ".") return false;
    // In a normalised relative path ".." can remain only at the front, so the first part decides:
    // "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and fails.
    return *normal.begin() != "..";
}

}  // namespace

std::string AssetPaths::LastPathComponent(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string AssetPaths::FileNameWithoutExtension(std::string_view path) {
    auto slash = path.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last extension goes: "ui/pack.tar.gz" gives "pack.tar".
    auto dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

std::string AssetPaths::AppendPathComponent(std::string_view path, std::string_view component) {
    if (component.empty()) return std::string(path);
    if (path.empty() || component.front() == '/' || component.front() == '\\') return std::string(component);
    std::string out(path);
    if (out.back() != '/' && out.back() != '\\') out += '/';
    out += component;
    return out;
}

std::string AssetPaths::AppendWwwFilePrefix(std::string_view path) {
    if (path.find("file://") != std::string_view::npos) return std::string(path);
    return "file://" + std::string(path);
}

std::string AssetPaths::AppendWwwJarPrefix(std::string_view path) {
    if (path.find("jar:") != std::string_view::npos) return std::string(path);
    return "jar:" + std::string(path);
}

std::string AssetPaths::WwwUrl(std::string_view path) {
    return path.empty() ? std::string() : AppendWwwJarPrefix(AppendWwwFilePrefix(path));
}

bool AssetPaths::IsInsideResources(std::string_view relativePath) {
    // A null character would end the path early in a C-style file call, so the path opened would
    // differ from the one checked.
    if (relativePath.empty() || relativePath.find('\0') != std::string_view::npos) return false;
    fs::path p{std::string(relativePath)};
    if (p.has_root_path()) return false;
    return IsBelow(p.lexically_normal());
}

bool AssetPaths::IsInsideStreamingAssets(std::string_view path) {
    // The prefixes come off in the reverse of the order WwwUrl adds them, which leaves the plain
    // path to compare.
    if (StartsWith(path, "jar:")) path.remove_prefix(4);
    if (StartsWith(path, "file://")) path.remove_prefix(7);
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    fs::path root = fs::path(engine::Application::streamingAssetsPath()).lexically_normal();
    // A trailing separator leaves an empty file name; dropping it makes "/data/sa/" and "/data/sa"
    // the same root.
    if (!root.has_filename()) root = root.parent_path();
    fs::path target = fs::path(std::string(path)).lexically_normal();
    // With root "/data/sa", "/data/sa/x/y" gives "x/y" and passes. "/data/sa2/x" gives "../sa2/x"
    // and fails, which a plain prefix comparison would have let through.
    return IsBelow(target.lexically_relative(root));
}

bool AssetPaths::CheckResourcePath(std::string_view relativePath) {
    if (IsInsideResources(relativePath)) return true;
    engine::Debug::LogError("Asset path refused, it leaves the resources folder : " + std::string(relativePath));
    return false;
}

bool AssetPaths::CheckStreamingAssetPath(std::string_view path) {
    if (IsInsideStreamingAssets(path)) return true;
    engine::Debug::LogError("Asset path refused, it leaves the streaming assets folder : " + std::string(path));
    return false;
}
