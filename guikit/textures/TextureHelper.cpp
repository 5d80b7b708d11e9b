/*
 * Reads picture files into textures, multiplying colour by alpha for the 32-bit formats, and hands
 * them out directly or through a callback. The callback variant does the same work before it
 * returns, so its caller must be ready for the callback during the call. The requests map serves
 * the native callback, which looks its entry up by load key.
 */
#include "guikit/textures/TextureHelper.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "framework/CustomDebug.h"
#include "platform/core/GameObject.h"
#include "platform/core/HideFlags.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TextureHelper);

TextureHelper* TextureHelper::GetInstance() {
    // An existing helper is preferred, so an object is created only when none is found.
    if (TextureHelper* helper = InstanceIfExist()) return helper;
    engine::GameObject* go = engine::GameObject::Create("TextureHelper");
    return go->AddComponent<TextureHelper>();
}

std::shared_ptr<engine::Texture2D> TextureHelper::LoadImageToTexture(const std::string& path, bool mipmaps,
                                                                     engine::TextureFormat format) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        CustomDebug::LogError("File <" + path + "> does not exist");
        CustomDebug::LogError("Image bytes is null");
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        CustomDebug::LogError("Image bytes is null");
        return nullptr;
    }
    auto texture = engine::Texture2D::Create(16, 16, format, mipmaps);
    if (!texture->LoadImage(bytes)) {
        CustomDebug::LogError("Can't load image");
        return nullptr;
    }
    // The test is on the requested format; for other formats the colours stay as loaded. Red 0.8
    // at alpha 0.5 becomes 0.4, and a fully transparent pixel becomes black.
    if (format == engine::TextureFormat::RGBA32 || format == engine::TextureFormat::ARGB32) {
        std::vector<engine::Color> pixels = texture->GetPixels();
        for (engine::Color& c : pixels) {
            c.r *= c.a;
            c.g *= c.a;
            c.b *= c.a;
        }
        texture->SetPixels(pixels);
        texture->Apply(mipmaps);
    }
    texture->SetHideFlags(engine::HideFlags::DontSave);
    // Clamping keeps sampling at an edge from picking up the opposite side.
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    return texture;
}

std::string TextureHelper::LoadImageToTextureAsync(const std::string& path, const Callback& callback, bool mipmaps,
                                                   engine::TextureFormat format) {
    auto texture = LoadImageToTexture(path, mipmaps, format);
    // A failed load calls back as well, with null.
    if (callback) {
        // The copy survives if the call replaces or destroys the caller's own callback object.
        const Callback copy = callback;
        copy(texture);
    }
    return {};
}

int TextureHelper::TextureFormatToInternal(engine::TextureFormat format) {
    switch (format) {
        case engine::TextureFormat::Alpha8:
            return static_cast<int>(Format::Format_A8);
        case engine::TextureFormat::RGB565:
            return static_cast<int>(Format::Format_RGB16);
        // Other formats, ARGB32 among them, map to the RGBA32 value.
        default:
            return static_cast<int>(Format::Format_RGBA32);
    }
}

void TextureHelper::Native_AsyncLoadCallback(const std::string& json) {
    // With exceptions turned off, malformed text yields a discarded value, which the object test
    // rejects.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return;
    AsyncResult result;
    // Types are checked before get, which throws on a mismatch. A missing or negative pointer
    // stays 0 and ends the call below.
    if (j.contains("texturePtr") && j["texturePtr"].is_number_unsigned()) {
        result.texturePtr = j["texturePtr"].get<std::uint64_t>();
    }
    if (j.contains("loadKey") && j["loadKey"].is_string()) result.loadKey = j["loadKey"].get<std::string>();
    if (result.texturePtr == 0) return;
    auto it = requests.find(result.loadKey);
    if (it == requests.end()) return;
    // Copied out because the callback may cancel its own request, which erases the map entry.
    const Callback callback = it->second.callback;
    if (callback) callback(nullptr);
}
