#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Delegate.h"
#include "platform/graphics/Texture2D.h"

class ITextureLoader;

// Loads picture files into textures. Every load answers at once with a
// texture, never null: a synchronous load fills it before returning, an
// asynchronous one hands out a 4 x 4 placeholder filled when the picture
// arrives. Pictures come through a registered native loader or, without one,
// from the streaming-assets folder.
//
// Native handles are numbers (Texture2D's handle table), never addresses.
class TextureManager {
public:
    struct TextureInfo {
        bool exist = false;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };
    // (texture id handle, new native texture handle).
    using TextureCallback = engine::Action<std::intptr_t, std::intptr_t>;

    TextureManager() = delete;

    // Null is ignored; the active loader is told Deinit and the next load
    // sets the new one up.
    static void RegisterLoader(std::shared_ptr<ITextureLoader> newLoader);

    static std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& imagePath, bool doMipMaps);
    // The preload size is not used: the placeholder is always 4 x 4.
    static std::shared_ptr<engine::Texture2D> LoadTextureAsync(const std::string& imagePath, bool doMipMaps,
                                                               int preloadWidth = 0, int preloadHeight = 0);
    // A pending load no longer fills the texture; the native loader releases
    // its texture. The texture object stays the caller's.
    static void UnloadTexture(const std::shared_ptr<engine::Texture2D>& texture);

    // The loader's handlers; any thread.
    static void OnTextureLoaded(std::intptr_t textureId, std::intptr_t newPointer);
    static void OnTextureFailed(std::intptr_t textureId, std::intptr_t newPointer);

    // Whether a load for this handle is still waiting (for tests and tools).
    static bool IsPending(std::intptr_t handle);
};
