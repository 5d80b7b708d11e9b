#pragma once
#include <cstdint>
#include <string>

#include "framework/textures/TextureManager.h"

// A native texture loader behind the texture manager. Handles are opaque
// numbers; zero means none.
class ITextureLoader {
public:
    virtual ~ITextureLoader() = default;

    virtual void Init(TextureManager::TextureCallback callbackLoad, TextureManager::TextureCallback callbackFail) = 0;
    virtual TextureManager::TextureInfo GetInfo(const std::string& imagePath) = 0;
    virtual std::intptr_t LoadTexture(const std::string& imagePath, bool doMipMaps) = 0;
    // A handle that names the pending texture in the later callback.
    virtual std::intptr_t LoadTextureAsync(const std::string& imagePath, bool doMipMaps) = 0;
    virtual void ReleaseTexture(std::intptr_t texturePointer) = 0;
    virtual void Deinit() = 0;
};
