#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "framework/assets/Asset.h"
#include "framework/assets/AssetLoader.h"
#include "platform/resources/AssetReference.h"

// A link to a project asset by GUID, as editor-made data writes it
// ({"asset": "<guid>"}). The GUID map gives its project path, and the path
// says how it loads: a path containing "Resources/" through the engine's
// resources, else one containing "StreamingAssets/" as a file of the
// streaming-assets folder; the resource kind wins when both apply. Paths and
// names are computed on first use and kept. A path that would leave its
// folder is refused (logged), so the link is then neither kind.
class AssetLink : public Asset {
public:
    static constexpr const char* RESOURCE_FOLDER = "Resources/";
    static constexpr const char* STREAMING_ASSETS_FOLDER = "StreamingAssets/";

    AssetLink() = default;
    explicit AssetLink(const engine::AssetReference& reference) : assetGUID(reference.guid) {}
    // A link made from an engine object has neither GUID nor path.
    explicit AssetLink(const engine::Object* asset) { SetAsset(asset); }
    // The text is taken as the full path.
    explicit AssetLink(std::string fullPath) : fullPath(std::move(fullPath)) {}

    std::string assetGUID;

    // The project path; none while the GUID is unknown to the map (it is
    // looked up again at the next use) and for a link without GUID.
    const std::optional<std::string>& FullPath() const;
    bool IsAssetExists() const;
    const std::string& Name() const;
    const std::string& ResourcePath() const;
    const std::string& StreamingAssetPath() const;
    const std::string& CachedWWWStreamingAssetPath() const;
    bool IsResource() const;
    bool IsStreamingAsset() const;

    bool IsLoaded() const override;
    void Load() override;
    void LoadAsync(engine::Action<> callback) override;
    void Unload() override;
    // Editor side only: does nothing here.
    virtual void SetAsset(const engine::Object* asset);

    // Loaded object (none for a streaming asset); a new copy of it (for a
    // template or scene object); the finished request (for a streaming
    // asset). Each loads synchronously first when needed.
    engine::Object* GetAsset();
    engine::GameObject* GetInstance();
    engine::WebRequest* GetWWW();
    void GetAssetAsync(engine::Action<engine::Object*> callback);
    void GetInstanceAsync(engine::Action<engine::GameObject*> callback);
    void GetWWWAsync(engine::Action<engine::WebRequest*> callback);

private:
    mutable std::optional<std::string> fullPath;
    mutable std::optional<std::string> resourcePath;
    mutable std::optional<std::string> name;
    mutable std::optional<std::string> streamingAssetPath;
    mutable std::optional<std::string> cachedWWWStreamingAssetPath;
    AssetLoader loader_;
};

// Data form: {"asset": "<guid>"} (null for no link).
bool ReadJsonValue(const nlohmann::json& j, AssetLink& out, std::string& error);
void WriteJsonValue(nlohmann::json& out, const AssetLink& value);
