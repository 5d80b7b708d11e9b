/*
 * Works out from a link's project path how its asset loads, and passes the work to the loader. The
 * GUID gives the path, the path gives the resource or streaming path, and whichever is not empty
 * decides the kind. The getters hand the link itself to the loader, which calls back into Load or
 * LoadAsync here when nothing is loaded yet.
 */
#include "framework/assets/AssetLink.h"

#include "framework/assets/AssetPaths.h"
#include "framework/assets/GUIDMapper.h"
#include "framework/utilities/PathUtils.h"
#include "platform/core/Application.h"

namespace {

// Returned by reference when no path is known, so it has to outlive every call.
const std::string kEmpty;

// The text after the first occurrence of the folder word, or none.
std::optional<std::string_view> AfterFolder(std::string_view path, std::string_view folder) {
    // The first occurrence counts: "Assets/Resources/UI/Resources/a.png" gives
    // "UI/Resources/a.png".
    auto at = path.find(folder);
    if (at == std::string_view::npos) return std::nullopt;
    return path.substr(at + folder.size());
}

}  // namespace

const std::optional<std::string>& AssetLink::FullPath() const {
    // A link without GUID has nothing to look up.
    if (!fullPath && !assetGUID.empty()) fullPath = GUIDMapper::GUIDToAssetPath(assetGUID);
    return fullPath;
}

bool AssetLink::IsAssetExists() const {
    const auto& path = FullPath();
    return path && !path->empty();
}

// Values derived from the path are kept once the path is known; without a
// path they are empty and computed again later.
const std::string& AssetLink::Name() const {
    if (name) return *name;
    const auto& path = FullPath();
    if (!path) return kEmpty;
    name = AssetPaths::LastPathComponent(PathUtils::RemovePathExtension(*path));
    return *name;
}

const std::string& AssetLink::ResourcePath() const {
    if (resourcePath) return *resourcePath;
    const auto& path = FullPath();
    if (!path) return kEmpty;
    std::string result;
    if (auto rest = AfterFolder(*path, RESOURCE_FOLDER)) {
        result = PathUtils::RemovePathExtension(*rest);
        if (!result.empty() && !AssetPaths::CheckResourcePath(result)) result.clear();
    }
    // An empty result is stored too. It means "not a resource", and a refused path is thus checked
    // and logged only once.
    resourcePath = std::move(result);
    return *resourcePath;
}

const std::string& AssetLink::StreamingAssetPath() const {
    if (streamingAssetPath) return *streamingAssetPath;
    const auto& path = FullPath();
    if (!path) return kEmpty;
    std::string result;
    if (auto rest = AfterFolder(*path, STREAMING_ASSETS_FOLDER)) {
        result = AssetPaths::AppendPathComponent(engine::Application::streamingAssetsPath(), *rest);
        if (!AssetPaths::CheckStreamingAssetPath(result)) result.clear();
    }
    streamingAssetPath = std::move(result);
    return *streamingAssetPath;
}

const std::string& AssetLink::CachedWWWStreamingAssetPath() const {
    if (cachedWWWStreamingAssetPath) return *cachedWWWStreamingAssetPath;
    // Tested here because StreamingAssetPath returns empty both for an unknown path and for
    // another kind of asset. Without the test, a URL made from the unknown path would be kept for
    // good.
    if (!FullPath()) return kEmpty;
    cachedWWWStreamingAssetPath = AssetPaths::WwwUrl(StreamingAssetPath());
    return *cachedWWWStreamingAssetPath;
}

bool AssetLink::IsResource() const { return !ResourcePath().empty(); }
bool AssetLink::IsStreamingAsset() const { return !StreamingAssetPath().empty(); }

bool AssetLink::IsLoaded() const { return loader_.IsLoaded(); }

void AssetLink::Load() {
    if (IsLoaded()) return;
    if (IsResource()) {
        loader_.LoadResource(ResourcePath());
    } else if (IsStreamingAsset()) {
        loader_.LoadStreaming(CachedWWWStreamingAssetPath());
    }
}

void AssetLink::LoadAsync(engine::Action<> callback) {
    // The callback is dropped here, so callers that need an answer for a loaded asset test
    // IsLoaded first, as the loader's asynchronous getters do.
    if (IsLoaded()) return;
    if (IsResource()) {
        loader_.LoadResourceAsync(ResourcePath(), std::move(callback));
    } else if (IsStreamingAsset()) {
        loader_.LoadStreamingAsync(CachedWWWStreamingAssetPath(), std::move(callback));
    }
}

void AssetLink::Unload() { loader_.Unload(); }

// The constructor that takes an object calls this version even for a derived class, because
// virtual calls in a constructor do not reach overrides.
void AssetLink::SetAsset(const engine::Object*) {}

engine::Object* AssetLink::GetAsset() { return loader_.GetAsset(*this); }
engine::GameObject* AssetLink::GetInstance() { return loader_.GetInstance(*this); }
engine::WebRequest* AssetLink::GetWWW() { return loader_.GetWWW(*this); }
void AssetLink::GetAssetAsync(engine::Action<engine::Object*> callback) {
    loader_.GetAssetAsync(*this, std::move(callback));
}
void AssetLink::GetInstanceAsync(engine::Action<engine::GameObject*> callback) {
    loader_.GetInstanceAsync(*this, std::move(callback));
}
void AssetLink::GetWWWAsync(engine::Action<engine::WebRequest*> callback) {
    loader_.GetWWWAsync(*this, std::move(callback));
}

bool ReadJsonValue(const nlohmann::json& j, AssetLink& out, std::string& error) {
    engine::AssetReference reference;
    if (!engine::ReadJsonValue(j, reference, error)) return false;
    // Replaces the whole link, so kept paths and the loaded state of the old one go as well. On a
    // read error the old link stays untouched.
    out = AssetLink(reference);
    return true;
}

// Only the GUID is written; a link made from a path text loses that path in the data.
void WriteJsonValue(nlohmann::json& out, const AssetLink& value) {
    engine::WriteJsonValue(out, engine::AssetReference{value.assetGUID});
}
