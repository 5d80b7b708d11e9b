/*
 * Stores a load and a fail callback and forwards the native texture reports to them. Init fills
 * the pair and Deinit empties it, while OnTextureLoad and OnTextureFail, registered with
 * NativeEntries at load time, read it. The loader's own queries and loads give empty results and
 * call neither callback.
 */
#include "framework/native/KXTextureManager.h"

#include "platform/android/NativeEntries.h"
#include "platform/core/StaticState.h"

namespace {

// Shared by all KXTextureLoader objects: a later Init on one replaces the callbacks set through
// another, and Deinit on one clears them for all.
struct Statics {
    TextureManager::TextureCallback callbackTextureLoad;
    TextureManager::TextureCallback callbackTextureFail;
};

Statics& statics() {
    static Statics s;
    return s;
}

engine::StaticReset reset_{"KXTextureManager", [] { statics() = Statics{}; }};

[[maybe_unused]] const bool registered_ = [] {
    KXTextureManager::KXTextureManagerDelegate onLoad = &KXTextureManager::OnTextureLoad;
    KXTextureManager::KXTextureManagerDelegate onFail = &KXTextureManager::OnTextureFail;
    // The order counts: both entries have the same function type, so the compiler would accept
    // them swapped.
    engine::android::NativeEntries::SetTextureEntries(onLoad, onFail);
    return true;
}();

}  // namespace

void KXTextureManager::KXTextureLoader::Init(TextureManager::TextureCallback callbackLoad,
                                             TextureManager::TextureCallback callbackFail) {
    statics().callbackTextureLoad = std::move(callbackLoad);
    statics().callbackTextureFail = std::move(callbackFail);
}

TextureManager::TextureInfo KXTextureManager::KXTextureLoader::GetInfo(const std::string&) { return {false, 0, 0}; }

std::intptr_t KXTextureManager::KXTextureLoader::LoadTexture(const std::string&, bool) { return 0; }

// Returns 0 at once and starts no work, so no report follows from this call.
std::intptr_t KXTextureManager::KXTextureLoader::LoadTextureAsync(const std::string&, bool) { return 0; }

// After this a late native report finds empty callbacks and does nothing.
void KXTextureManager::KXTextureLoader::Deinit() { statics() = Statics{}; }

void KXTextureManager::OnTextureLoad(std::intptr_t textureID, std::intptr_t newTexturePointer) {
    // A handler may re-register the loader, which clears the field.
    const TextureManager::TextureCallback callback = statics().callbackTextureLoad;
    if (callback) callback(textureID, newTexturePointer);
}

void KXTextureManager::OnTextureFail(std::intptr_t textureID, std::intptr_t newTexturePointer) {
    // Copied for the same reason as in OnTextureLoad: the running function must outlive a change
    // to the field.
    const TextureManager::TextureCallback callback = statics().callbackTextureFail;
    if (callback) callback(textureID, newTexturePointer);
}
