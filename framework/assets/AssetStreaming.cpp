/*
 * Resolves a project path to a file in the streaming-assets folder, then to a URL, and reads it
 * through the shared loader. Each step is worked out on first use and cached, the URL from the
 * checked path. An empty result at either step means there is nothing to load.
 */
#include "framework/assets/AssetStreaming.h"

#include "framework/assets/AssetPaths.h"
#include "platform/core/Application.h"

AssetStreaming::AssetStreaming(std::string path) {
    if (path.empty()) return;
    name_ = AssetPaths::FileNameWithoutExtension(path);
    fullPath_ = std::move(path);
}

const std::string& AssetStreaming::StreamingAssetPath() const {
    if (streamingAssetPath_) return *streamingAssetPath_;
    std::string result = fullPath_;
    if (auto at = fullPath_.find(STREAMING_ASSETS_FOLDER); at != std::string::npos) {
        // With the folder at "/data/sa", "Assets/StreamingAssets/cfg/a.json" becomes
        // "/data/sa/cfg/a.json".
        result = AssetPaths::AppendPathComponent(
            engine::Application::streamingAssetsPath(),
            std::string_view(fullPath_).substr(at + std::string_view(STREAMING_ASSETS_FOLDER).size()));
    }
    // A path without the folder word arrives here unchanged, so it passes only if it already
    // points into the streaming-assets folder.
    if (!result.empty() && !AssetPaths::CheckStreamingAssetPath(result)) result.clear();
    streamingAssetPath_ = std::move(result);
    return *streamingAssetPath_;
}

const std::string& AssetStreaming::CachedWWWStreamingAssetPath() const {
    if (cachedWWWStreamingAssetPath_) return *cachedWWWStreamingAssetPath_;
    // WwwUrl keeps empty text empty, so a refused path never turns into a bare prefix that Load
    // would take for a URL.
    cachedWWWStreamingAssetPath_ = AssetPaths::WwwUrl(StreamingAssetPath());
    return *cachedWWWStreamingAssetPath_;
}

bool AssetStreaming::IsLoaded() const { return loader_.HasWWW(); }

void AssetStreaming::Load() {
    if (IsLoaded() || CachedWWWStreamingAssetPath().empty()) return;
    loader_.LoadStreaming(CachedWWWStreamingAssetPath());
}

void AssetStreaming::LoadAsync(engine::Action<> callback) {
    // As in Load, an empty URL stops here; the callback is not called on this return.
    if (IsLoaded() || CachedWWWStreamingAssetPath().empty()) return;
    loader_.LoadStreamingAsync(CachedWWWStreamingAssetPath(), std::move(callback));
}

void AssetStreaming::Unload() { loader_.Unload(); }

engine::WebRequest* AssetStreaming::GetWWW() { return loader_.GetWWW(*this); }
void AssetStreaming::GetWWWAsync(engine::Action<engine::WebRequest*> callback) {
    loader_.GetWWWAsync(*this, std::move(callback));
}
