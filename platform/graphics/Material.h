#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/HideFlags.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {

class Texture2D;

// What a renderer draws with: a shader name, named properties (colours,
// floats, textures with their offset and scale), a render queue and hide
// flags. A new material has "_Color" (white) and "_MainTex" (none); other
// properties exist once they are set. Properties are found by id
// (PropertyToID) or by name.
//
// Materials are shared through std::shared_ptr; a renderer's `material()`
// is its own copy, made from the shared one on first use.
class Material : public Object {
public:
    static constexpr const char* kDefaultShader = "Sprites/Default";
    static constexpr int kDefaultRenderQueue = 3000;  // the transparent queue: everything here blends

    explicit Material(std::string shaderName = kDefaultShader);
    static std::shared_ptr<Material> Create(std::string shaderName = kDefaultShader);
    // A copy with the same shader, properties and queue, named "<name> (Instance)".
    std::shared_ptr<Material> CreateInstance() const;
    void CopyPropertiesFromMaterial(const Material& other);

    // The same name gives the same id for the life of the process (the
    // table describes names, not state, and is never reset).
    static int PropertyToID(std::string_view name);

    const std::string& shaderName() const { return shaderName_; }
    void SetShaderName(std::string name) { shaderName_ = std::move(name); }
    // Lower queues draw first among renderers of one sorting place.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }
    // Missing properties read as clear, 0, none, offset (0, 0) and scale (1, 1).
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
    void SetColor(int id, Color c);
    void SetColor(std::string_view name, Color c) { SetColor(PropertyToID(name), c); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    void SetFloat(int id, float v);
    void SetFloat(std::string_view name, float v) { SetFloat(PropertyToID(name), v); }
    const std::shared_ptr<Texture2D>& GetTexture(int id) const;
    const std::shared_ptr<Texture2D>& GetTexture(std::string_view name) const { return GetTexture(PropertyToID(name)); }
    void SetTexture(int id, std::shared_ptr<Texture2D> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
        SetTexture(PropertyToID(name), std::move(t));
    }
    Vector2 GetTextureOffset(int id) const;
    Vector2 GetTextureScale(int id) const;
    void SetTextureOffset(int id, Vector2 offset);
    void SetTextureScale(int id, Vector2 scale);
    void SetTextureOffset(std::string_view name, Vector2 v) { SetTextureOffset(PropertyToID(name), v); }
    void SetTextureScale(std::string_view name, Vector2 v) { SetTextureScale(PropertyToID(name), v); }

    // "_Color" and "_MainTex".
    Color color() const;
    void SetColor(Color c);
    const std::shared_ptr<Texture2D>& mainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture2D> texture);
    Vector2 mainTextureOffset() const;
    void SetMainTextureOffset(Vector2 offset);
    Vector2 mainTextureScale() const;
    void SetMainTextureScale(Vector2 scale);

    static int ColorId();
    static int MainTexId();

private:
    enum class Kind { Color, Float, Texture };
    struct Property {
        int id = 0;
        Kind kind = Kind::Color;
        Color color;
        float value = 0.0f;
        std::shared_ptr<Texture2D> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const Property* Find(int id) const;
    Property& Ensure(int id, Kind kind);

    std::string shaderName_;
    int renderQueue_ = kDefaultRenderQueue;
    HideFlags hideFlags_ = HideFlags::None;
    std::vector<Property> properties_;
};

// A material as templates write it (a renderer's "material" field).
struct MaterialData {
    std::string name;
    std::string shader = Material::kDefaultShader;
    Color color = Color::white();
    std::string mainTexture;  // a picture of assets/textures/ by name; empty for none
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    int renderQueue = Material::kDefaultRenderQueue;

    // The material it describes (its texture loaded by name).
    std::shared_ptr<Material> Build() const;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("shader", shader);
        v("color", color);
        v("mainTexture", mainTexture);
        v("mainTextureOffset", mainTextureOffset);
        v("mainTextureScale", mainTextureScale);
        v("renderQueue", renderQueue);
    }
};

}  // namespace engine
