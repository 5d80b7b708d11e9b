/*
 * Moves a provider between not loaded, loading and loaded, while subclasses decide where the
 * texture comes from. LoadAsync registers the callback and calls StartLoad; the subclass reports
 * back through Complete, which stores the texture and calls everyone waiting on that path.
 * Complete acts only in the loading state, so a result arriving after StopLoading is ignored. The
 * shared `alive` flag lets a late result notice that its provider is gone.
 */
#include "guikit/textures/TextureProvider.h"

#include <map>
#include <vector>

#include "platform/core/StaticState.h"

namespace {

// Callbacks waiting on each path, shared by the providers.
std::map<std::string, std::vector<TextureProvider::Callback>>& callbacks() {
    static std::map<std::string, std::vector<TextureProvider::Callback>> cache;
    // Declared after the map, so it is destroyed before it.
    static engine::StaticReset reset{"TextureProvider", [] { cache.clear(); }};
    return cache;
}

}  // namespace

// CancelLoad is not called here: the subclass part is already destroyed, and the function is pure
// in this class.
TextureProvider::~TextureProvider() {
    *alive = false;
    // Its pending load will never complete: nobody is left to call.
    if (state == TextureState::Loading) callbacks().erase(url);
}

std::shared_ptr<engine::Texture2D> TextureProvider::Load(const std::string& path, engine::TextureFormat format,
                                                         bool mipmaps) {
    // Callbacks of the interrupted load are dropped without being called.
    if (InProgress()) StopLoading();
    // A loaded provider returns what it holds whatever the path; UnloadTexture has to come first
    // to load another.
    if (IsLoaded()) return texture;
    url = path;
    texture = LoadNow(path, format, mipmaps);
    state = TextureState::Loaded;
    return texture;
}

void TextureProvider::LoadAsync(const std::string& path, engine::TextureFormat format, bool mipmaps,
                                const Callback& callback) {
    if (state == TextureState::Loaded) {
        if (callback) {
            const Callback copy = callback;
            copy(texture);
        }
        return;
    }
    if (state == TextureState::Loading) return;
    // State and callback must be in place before StartLoad, since a subclass may call Complete
    // from inside it.
    state = TextureState::Loading;
    url = path;
    // Without a callback nothing is registered, and if no one else waits on the path, Complete
    // unloads the texture again.
    if (callback) callbacks()[path].push_back(callback);
    StartLoad(path, format, mipmaps);
}

void TextureProvider::Complete(std::shared_ptr<engine::Texture2D> loaded) {
    if (state != TextureState::Loading) return;
    texture = std::move(loaded);
    // Set before the callbacks run, so they see a loaded provider, even when the texture is null
    // after a failure.
    state = TextureState::Loaded;
    // The list is taken out and its entry erased first, so a callback that starts another load on
    // this path fills a new entry, not the list being walked.
    std::vector<Callback> waiting;
    auto it = callbacks().find(url);
    if (it != callbacks().end()) {
        waiting = std::move(it->second);
        callbacks().erase(it);
    }
    const std::shared_ptr<bool> stillAlive = alive;
    for (const Callback& callback : waiting) callback(texture);
    // Nobody took the texture: let it go, and say so in the state.
    if (waiting.empty() && *stillAlive) UnloadTexture();
}

void TextureProvider::StopLoading() {
    if (state != TextureState::Loading) return;
    CancelLoad();
    callbacks().erase(url);
    state = TextureState::NotLoaded;
}

void TextureProvider::UnloadTexture() {
    // Release comes before the reset because an override may still need the texture.
    if (state == TextureState::Loaded && texture) Release();
    if (state == TextureState::Loading) StopLoading();
    texture.reset();
    state = TextureState::NotLoaded;
}

// [SECTION] Resources

std::shared_ptr<engine::Texture2D> TextureProviderResources::LoadNow(const std::string& path, engine::TextureFormat,
                                                                     bool) {
    // Format and mipmap choice are ignored: the texture comes as the engine loads it.
    return engine::Texture2D::Load(path);
}

void TextureProviderResources::StartLoad(const std::string& path, engine::TextureFormat, bool) {
    // The load completes on the next frame, as an engine resource request does.
    std::weak_ptr<bool> owner = alive;
    // Everything is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would die with the lambda when StartLoad returns.
    auto routine = [](TextureProviderResources* self, std::weak_ptr<bool> owner, std::string path) -> engine::Routine {
        co_await engine::NextFrame();
        // `self` is a raw pointer, so it is used only after the owner check.
        if (auto live = owner.lock(); live && *live) self->Complete(engine::Texture2D::Load(path));
    };
    loading = TextureHelper::GetInstance()->StartCoroutine(routine(this, owner, path));
}

void TextureProviderResources::CancelLoad() {
    if (loading) {
        // Looks for an existing helper only, so that cancelling never creates one.
        if (TextureHelper* helper = TextureHelper::InstanceIfExist()) helper->StopCoroutine(loading);
    }
    loading = {};
}

void TextureProviderResources::Release() {}

// [SECTION] Stream

std::shared_ptr<engine::Texture2D> TextureProviderStream::LoadNow(const std::string& path, engine::TextureFormat format,
                                                                  bool mipmaps) {
    return TextureHelper::LoadImageToTexture(path, mipmaps, format);
}

void TextureProviderStream::StartLoad(const std::string& path, engine::TextureFormat format, bool mipmaps) {
    std::weak_ptr<bool> owner = alive;
    // The callback runs before this call returns, so Complete has already finished when the key is
    // assigned.
    loadingKey = TextureHelper::GetInstance()->LoadImageToTextureAsync(
        path,
        [this, owner](std::shared_ptr<engine::Texture2D> loaded) {
            if (auto live = owner.lock(); live && *live) Complete(std::move(loaded));
        },
        mipmaps, format);
}

void TextureProviderStream::CancelLoad() {
    // Erasing a key that has no request does nothing.
    if (TextureHelper* helper = TextureHelper::InstanceIfExist()) helper->CancelLoadAsync(loadingKey);
    loadingKey.clear();
}
