/*
 * Turns a full project path into a resources path on first use and hands loading to the shared
 * loader. The path is checked once and the answer kept, with empty text meaning there is nothing
 * to load. The getters pass this object to the loader, which calls back into its load methods when
 * the content is absent.
 */
#include "framework/assets/AssetResource.h"

#include "framework/assets/AssetPaths.h"
#include "framework/utilities/PathUtils.h"

AssetResource::AssetResource(std::string path) {
    if (path.empty()) return;
    name_ = AssetPaths::FileNameWithoutExtension(path);
    fullPath_ = std::move(path);
}

const std::string& AssetResource::ResourcePath() const {
    if (resourcePath_) return *resourcePath_;
    std::string result = fullPath_;
    // The first occurrence of the folder word counts: "Assets/Resources/ui/icon.png" gives
    // "ui/icon".
    if (auto at = fullPath_.find(RESOURCE_FOLDER); at != std::string::npos) {
        result = PathUtils::RemovePathExtension(
            std::string_view(fullPath_).substr(at + std::string_view(RESOURCE_FOLDER).size()));
    }
    // An empty path skips the check, so an unset asset logs nothing. A refused path is cached as
    // empty, so its error is logged once per object.
    if (!result.empty() && !AssetPaths::CheckResourcePath(result)) result.clear();
    resourcePath_ = std::move(result);
    return *resourcePath_;
}

bool AssetResource::IsLoaded() const { return loader_.HasAsset(); }

void AssetResource::Load() {
    if (IsLoaded() || ResourcePath().empty()) return;
    loader_.LoadResource(ResourcePath());
}

void AssetResource::LoadAsync(engine::Action<> callback) {
    // Neither early return calls the callback; it is passed on only when a load is requested.
    if (IsLoaded() || ResourcePath().empty()) return;
    loader_.LoadResourceAsync(ResourcePath(), std::move(callback));
}

void AssetResource::Unload() { loader_.Unload(); }

engine::Object* AssetResource::GetAsset() { return loader_.GetAsset(*this); }
engine::GameObject* AssetResource::GetInstance() { return loader_.GetInstance(*this); }
void AssetResource::GetAssetAsync(engine::Action<engine::Object*> callback) {
    loader_.GetAssetAsync(*this, std::move(callback));
}
void AssetResource::GetInstanceAsync(engine::Action<engine::GameObject*> callback) {
    loader_.GetInstanceAsync(*this, std::move(callback));
}
