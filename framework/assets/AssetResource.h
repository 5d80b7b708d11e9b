#pragma once
#include <optional>
#include <string>

#include "framework/assets/Asset.h"
#include "framework/assets/AssetLoader.h"

// An asset of the engine's resources named by its path: the text after
// "Resources/" without extension, or the whole path when it lacks that
// folder word. A path that would leave the resources folder is refused
// (logged) and loads nothing.
class AssetResource : public Asset {
public:
    static constexpr const char* RESOURCE_FOLDER = "Resources/";

    explicit AssetResource(std::string path = {});

    const std::string& Name() const { return name_; }
    const std::string& FullPath() const { return fullPath_; }
    const std::string& ResourcePath() const;

    bool IsLoaded() const override;
    void Load() override;
    void LoadAsync(engine::Action<> callback) override;
    void Unload() override;

    engine::Object* GetAsset();
    engine::GameObject* GetInstance();
    void GetAssetAsync(engine::Action<engine::Object*> callback);
    void GetInstanceAsync(engine::Action<engine::GameObject*> callback);

private:
    std::string name_;
    std::string fullPath_;
    mutable std::optional<std::string> resourcePath_;
    AssetLoader loader_;
};
