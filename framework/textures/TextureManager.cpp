/*
 * Serves textures either from a registered native loader or, without one, from streaming reads;
 * SetUp makes that choice on each load. An asynchronous load files its texture under a native
 * handle, and the completion uses that handle to find the texture, removes the entry and then
 * fills it. Loader completions arrive through OnTextureLoaded, streaming ones through
 * FinishStreamingRead. One lock guards the maps, and pictures are put into pending textures after
 * it is released. Unloading or failure removes the entry, so a late completion finds nothing to
 * fill.
 */
#include "framework/textures/TextureManager.h"

#include <map>
#include <mutex>

#include "framework/assets/AssetStreaming.h"
#include "framework/textures/ITextureLoader.h"
#include "platform/core/HideFlags.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"
#include "platform/net/WebRequest.h"

namespace {

constexpr int kPlaceholderSize = 4;

struct Statics {
    bool initialized = false;
    bool isExistExternalLoader = false;
    std::shared_ptr<ITextureLoader> externalLoader;
    // Pending textures by native handle; held weakly: a caller may drop one
    // before its picture arrives.
    std::map<std::intptr_t, std::weak_ptr<engine::Texture2D>> loadingTextures;
    // Streaming reads in flight, kept until their completion releases them.
    std::map<std::intptr_t, std::shared_ptr<AssetStreaming>> readers;
};

// The loader's handlers may come from its own thread.
std::recursive_mutex& lock() {
    // Recursive because LoadExternal holds it while calling the loader; a handler called back on
    // the same thread would deadlock on a plain mutex.
    static std::recursive_mutex m;
    return m;
}

Statics& statics() {
    static Statics s;
    return s;
}

engine::StaticReset reset_{"TextureManager", [] {
                               // A read posted before the reset finds no reader afterwards and
                               // simply returns.
                               std::lock_guard guard(lock());
                               statics() = Statics{};
                           }};

// Returns the registered loader, or null to select streaming. Init waits for the first load after
// registration, so the handlers are in place before the loader is asked for a picture.
std::shared_ptr<ITextureLoader> SetUp() {
    Statics& s = statics();
    std::shared_ptr<ITextureLoader> loader = s.externalLoader;
    if (!s.initialized) {
        if (loader) {
            s.isExistExternalLoader = true;
            loader->Init(TextureManager::TextureCallback(&TextureManager::OnTextureLoaded),
                         TextureManager::TextureCallback(&TextureManager::OnTextureFailed));
        }
        // Set even without a loader; RegisterLoader clears it, so one registered later still gets
        // its Init.
        s.initialized = true;
    }
    return loader;
}

// Turns a null from either loading path into a 4 x 4 texture, which is how a load avoids returning
// null.
std::shared_ptr<engine::Texture2D> SetupTexture(std::shared_ptr<engine::Texture2D> texture, bool doMipMaps) {
    if (!texture) {
        texture = engine::Texture2D::Create(kPlaceholderSize, kPlaceholderSize, engine::TextureFormat::RGBA32,
                                            doMipMaps, false);
    }
    texture->SetHideFlags(engine::HideFlags::DontSave);
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    return texture;
}

std::shared_ptr<engine::Texture2D> BlackPlaceholder(bool doMipMaps) {
    auto texture =
        engine::Texture2D::Create(kPlaceholderSize, kPlaceholderSize, engine::TextureFormat::RGBA32, doMipMaps, false);
    texture->SetPixels32(engine::Texture2D::blackTexture()->GetPixels32());
    texture->Apply(doMipMaps);
    return texture;
}

// A null request or empty data leaves the texture untouched, so a black placeholder stays black.
void LoadInto(engine::Texture2D& texture, engine::WebRequest* request) {
    if (request && !request->data().empty()) texture.LoadImage(request->data());
}

std::shared_ptr<engine::Texture2D> LoadExternal(ITextureLoader& loader, const std::string& imagePath, bool doMipMaps,
                                                bool async) {
    const TextureManager::TextureInfo info = loader.GetInfo(imagePath);
    if (!info.exist) return nullptr;
    // Held across both the loader call and the map insertion. A completion from the loader's own
    // thread then waits until the handle is recorded; otherwise it could find no entry and the
    // picture would be lost.
    std::lock_guard guard(lock());
    const std::intptr_t handle =
        async ? loader.LoadTextureAsync(imagePath, doMipMaps) : loader.LoadTexture(imagePath, doMipMaps);
    if (handle == 0) return nullptr;
    auto texture = engine::Texture2D::CreateExternalTexture(info.width, info.height, engine::TextureFormat::RGBA32,
                                                            doMipMaps, false, handle);
    if (async) statics().loadingTextures[handle] = texture;
    return texture;
}

// Ends a read whether or not it delivered anything; a null request means no read took place. If
// the texture was unloaded or dropped meanwhile, the data is ignored but the reader is still
// unloaded.
void FinishStreamingRead(std::intptr_t handle, engine::WebRequest* request) {
    std::shared_ptr<engine::Texture2D> texture;
    std::shared_ptr<AssetStreaming> reader;
    {
        std::lock_guard guard(lock());
        Statics& s = statics();
        if (auto it = s.loadingTextures.find(handle); it != s.loadingTextures.end()) {
            if (request) texture = it->second.lock();
            s.loadingTextures.erase(it);
        }
        if (auto it = s.readers.find(handle); it != s.readers.end()) {
            reader = std::move(it->second);
            s.readers.erase(it);
        }
    }
    // Moving the reader out of the map keeps it alive here, and Unload waits until the request's
    // data has been used.
    if (texture) LoadInto(*texture, request);
    if (reader) reader->Unload();
}

void StartStreamingRead(std::intptr_t handle) {
    std::shared_ptr<AssetStreaming> reader;
    {
        std::lock_guard guard(lock());
        auto it = statics().readers.find(handle);
        if (it == statics().readers.end()) return;
        // This copy keeps the reader alive when the completion runs inside GetWWWAsync and erases
        // the map entry.
        reader = it->second;
    }
    // A refused or empty path starts no read, so nothing would ever end the wait.
    if (reader->CachedWWWStreamingAssetPath().empty()) {
        FinishStreamingRead(handle, nullptr);
    } else {
        reader->GetWWWAsync([handle](engine::WebRequest* request) { FinishStreamingRead(handle, request); });
    }
}

std::shared_ptr<engine::Texture2D> LoadStreamingAsync(const std::string& imagePath, bool doMipMaps) {
    const std::shared_ptr<engine::Texture2D> source = BlackPlaceholder(doMipMaps);
    const std::intptr_t handle = source->GetNativeTexturePtr();
    // Zero cannot serve as a key, so no read starts and SetupTexture supplies the placeholder.
    if (handle == 0) return nullptr;
    auto reader = std::make_shared<AssetStreaming>(imagePath);
    std::shared_ptr<engine::Texture2D> texture;
    {
        std::lock_guard guard(lock());
        texture = engine::Texture2D::CreateExternalTexture(kPlaceholderSize, kPlaceholderSize,
                                                           engine::TextureFormat::RGBA32, doMipMaps, false, handle);
        // Both maps use the same handle, so the posted call and the completion need to carry only
        // that number.
        statics().loadingTextures[handle] = texture;
        statics().readers[handle] = reader;
    }
    // Local reads finish inside the call: start on the next frame, so the
    // caller always gets the placeholder first, as with a remote transfer.
    engine::MainThread::Post([handle] { StartStreamingRead(handle); });
    return texture;
}

}  // namespace

// The old loader gets Deinit before it is replaced. Registering the same loader again therefore
// takes it through Deinit and, on the next load, Init.
void TextureManager::RegisterLoader(std::shared_ptr<ITextureLoader> newLoader) {
    if (!newLoader) return;
    Statics& s = statics();
    if (std::shared_ptr<ITextureLoader> old = s.externalLoader) old->Deinit();
    s.externalLoader = std::move(newLoader);
    s.initialized = false;
}

std::shared_ptr<engine::Texture2D> TextureManager::LoadTexture(const std::string& imagePath, bool doMipMaps) {
    std::shared_ptr<engine::Texture2D> texture;
    if (std::shared_ptr<ITextureLoader> loader = SetUp()) {
        texture = LoadExternal(*loader, imagePath, doMipMaps, false);
    } else {
        texture = BlackPlaceholder(doMipMaps);
        AssetStreaming reader(imagePath);
        try {
            LoadInto(*texture, reader.GetWWW());
        } catch (...) {
            // The reader is unloaded on the error path as well before the exception goes on to the
            // caller.
            reader.Unload();
            throw;
        }
        reader.Unload();
    }
    return SetupTexture(std::move(texture), doMipMaps);
}

std::shared_ptr<engine::Texture2D> TextureManager::LoadTextureAsync(const std::string& imagePath, bool doMipMaps, int,
                                                                    int) {
    std::shared_ptr<engine::Texture2D> texture;
    if (std::shared_ptr<ITextureLoader> loader = SetUp()) {
        texture = LoadExternal(*loader, imagePath, doMipMaps, true);
    } else {
        texture = LoadStreamingAsync(imagePath, doMipMaps);
    }
    return SetupTexture(std::move(texture), doMipMaps);
}

// Only the pending texture is forgotten here. A streaming reader stays in its map so that
// FinishStreamingRead can still unload it. The loader is called after the lock is released.
void TextureManager::UnloadTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return;
    const std::intptr_t handle = texture->GetNativeTexturePtr();
    if (handle == 0) return;
    std::shared_ptr<ITextureLoader> loader;
    {
        std::lock_guard guard(lock());
        statics().loadingTextures.erase(handle);
        loader = statics().externalLoader;
    }
    if (loader) loader->ReleaseTexture(handle);
}

// With id 7 and new pointer 9, entry 7 is removed and its texture switches to handle 9; a second
// call for 7 does nothing. A zero pointer is ignored and leaves the entry waiting.
void TextureManager::OnTextureLoaded(std::intptr_t textureId, std::intptr_t newPointer) {
    std::shared_ptr<engine::Texture2D> texture;
    {
        std::lock_guard guard(lock());
        if (newPointer == 0) return;
        auto& pending = statics().loadingTextures;
        auto it = pending.find(textureId);
        if (it == pending.end()) return;
        texture = it->second.lock();
        pending.erase(it);
    }
    if (texture) texture->UpdateExternalTexture(newPointer);
}

// The texture keeps what it already shows; an unknown id has no effect.
void TextureManager::OnTextureFailed(std::intptr_t textureId, std::intptr_t) {
    std::lock_guard guard(lock());
    statics().loadingTextures.erase(textureId);
}

// Stays true after the caller drops the texture, because an expired weak entry remains until the
// load completes, fails, is unloaded or the state is reset.
bool TextureManager::IsPending(std::intptr_t handle) {
    std::lock_guard guard(lock());
    return statics().loadingTextures.contains(handle);
}
