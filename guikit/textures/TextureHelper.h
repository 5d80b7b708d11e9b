#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Delegate.h"
#include "platform/graphics/Texture2D.h"

// Loads pictures from files into textures for the stream providers.
class TextureHelper : public SingletonBehaviour<TextureHelper> {
public:
    enum class Format : int { Format_RGBA32 = 0, Format_RGB16 = 8, Format_A8 = 16 };

    // The native side's pointer is an opaque number: never dereferenced.
    struct LoadResult {
        std::uint64_t texturePtr = 0;
        int width = 0;
        int height = 0;
    };
    struct AsyncResult {
        std::uint64_t texturePtr = 0;
        int width = 0;
        int height = 0;
        std::string loadKey;
    };
    using Callback = engine::Action<std::shared_ptr<engine::Texture2D>>;
    struct AsyncRequest {
        Callback callback;
        bool doMipMaps = false;
        engine::TextureFormat textureFormat = engine::TextureFormat::RGBA32;
        std::string path;
    };

    // The registered helper, or a hidden one made for the purpose.
    static TextureHelper* GetInstance();

    // Null, with the reason logged, when the file is missing or unreadable.
    static std::shared_ptr<engine::Texture2D> LoadImageToTexture(const std::string& path, bool mipmaps,
                                                                 engine::TextureFormat format);
    // Loads at once and calls back; the key is empty.
    std::string LoadImageToTextureAsync(const std::string& path, const Callback& callback, bool mipmaps,
                                        engine::TextureFormat format);
    void CancelLoadAsync(const std::string& key) { requests.erase(key); }
    static void UnloadTexture(const std::shared_ptr<engine::Texture2D>&) {}
    static int TextureFormatToInternal(engine::TextureFormat format);
    void Native_AsyncLoadCallback(const std::string& json);

    std::map<std::string, AsyncRequest> requests;
};
