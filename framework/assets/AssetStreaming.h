#pragma once
#include <optional>
#include <string>

#include "framework/assets/Asset.h"
#include "framework/assets/AssetLoader.h"

// A file of the streaming-assets folder named by its path: the folder joined
// with the text after "StreamingAssets/", or the whole path when it lacks
// that folder word. It is read through a web request. A path outside the
// streaming-assets folder is refused (logged) and loads nothing.
class AssetStreaming : public Asset {
public:
    static constexpr const char* STREAMING_ASSETS_FOLDER = "StreamingAssets/";

    explicit AssetStreaming(std::string path = {});

    const std::string& Name() const { return name_; }
    const std::string& FullPath() const { return fullPath_; }
    const std::string& StreamingAssetPath() const;
    const std::string& CachedWWWStreamingAssetPath() const;

    bool IsLoaded() const override;
    void Load() override;
    void LoadAsync(engine::Action<> callback) override;
    void Unload() override;

    engine::WebRequest* GetWWW();
    void GetWWWAsync(engine::Action<engine::WebRequest*> callback);

private:
    std::string name_;
    std::string fullPath_;
    mutable std::optional<std::string> streamingAssetPath_;
    mutable std::optional<std::string> cachedWWWStreamingAssetPath_;
    AssetLoader loader_;
};
