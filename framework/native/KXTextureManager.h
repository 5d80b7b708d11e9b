#pragma once
#include <cstdint>
#include <string>

#include "framework/textures/ITextureLoader.h"

// The maker's native texture loader. On this platform it answers empty and
// is never registered with the texture manager. Main thread.
class KXTextureManager {
public:
    // The native registration form of the entries.
    using KXTextureManagerDelegate = void (*)(std::intptr_t textureID, std::intptr_t newTexturePointer);

    class KXTextureLoader final : public ITextureLoader {
    public:
        void Init(TextureManager::TextureCallback callbackLoad, TextureManager::TextureCallback callbackFail) override;
        // Always a missing texture of 0 by 0.
        TextureManager::TextureInfo GetInfo(const std::string& imagePath) override;
        std::intptr_t LoadTexture(const std::string& imagePath, bool doMipMaps) override;
        std::intptr_t LoadTextureAsync(const std::string& imagePath, bool doMipMaps) override;
        void ReleaseTexture(std::intptr_t) override {}
        void Deinit() override;
    };

    KXTextureManager() = delete;

    // Registers no loader: there is no native one here.
    static void RuntimeInitialize() {}

    // Native entries: forward to the stored callback when there is one.
    static void OnTextureLoad(std::intptr_t textureID, std::intptr_t newTexturePointer);
    static void OnTextureFail(std::intptr_t textureID, std::intptr_t newTexturePointer);
};
