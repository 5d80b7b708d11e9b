/*
 * Stores material properties in a list keyed by integer id, and turns names into those ids through
 * one process-wide table behind a mutex. Getters go through Find and fall back to a default when
 * the id is absent or holds another kind; setters go through Ensure, which adds the entry or
 * changes its kind. The colour and main texture shortcuts pass the two built-in ids to the same
 * calls. The property list itself has no lock.
 */
#include "platform/graphics/Material.h"

#include <map>
#include <mutex>

#include "platform/graphics/Texture2D.h"

namespace engine {
namespace {

struct PropertyIds {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
};

PropertyIds& propertyIds() {
    static PropertyIds table;
    return table;
}

// GetTexture returns a reference, so a missing texture needs a null pointer that outlives the
// call; a temporary would dangle.
const std::shared_ptr<Texture2D>& NoTexture() {
    static const std::shared_ptr<Texture2D> none;
    return none;
}

}  // namespace

int Material::PropertyToID(std::string_view name) {
    auto& t = propertyIds();
    std::lock_guard lock(t.mutex);
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    // Names are never removed, so size plus one is still unused: the first name gets 1, the second
    // 2, and 0 is never handed out.
    const int id = static_cast<int>(t.ids.size()) + 1;
    t.ids.emplace(std::string(name), id);
    return id;
}

int Material::ColorId() {
    static const int id = PropertyToID("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = PropertyToID("_MainTex");
    return id;
}

Material::Material(std::string shaderName) : Object("New Material"), shaderName_(std::move(shaderName)) {
    Ensure(ColorId(), Kind::Color).color = Color::white();
    Ensure(MainTexId(), Kind::Texture);
}

std::shared_ptr<Material> Material::Create(std::string shaderName) {
    return std::make_shared<Material>(std::move(shaderName));
}

std::shared_ptr<Material> Material::CreateInstance() const {
    auto m = Create(shaderName_);
    // Replaces the whole list, including the defaults the constructor added. The queue and flags
    // are not properties, so they are copied separately.
    m->CopyPropertiesFromMaterial(*this);
    m->renderQueue_ = renderQueue_;
    m->hideFlags_ = hideFlags_;
    m->SetName(name() + " (Instance)");
    return m;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other != this) properties_ = other.properties_;
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : properties_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// Changing the kind leaves the entry's other fields as they were. The returned reference lasts
// only until another entry is added, since push_back may move the list.
Material::Property& Material::Ensure(int id, Kind kind) {
    for (Property& p : properties_) {
        if (p.id == id) {
            p.kind = kind;
            return p;
        }
    }
    Property p;
    p.id = id;
    p.kind = kind;
    properties_.push_back(std::move(p));
    return properties_.back();
}

Color Material::GetColor(int id) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::Color ? p->color : Color::clear();
}
void Material::SetColor(int id, Color c) { Ensure(id, Kind::Color).color = c; }

float Material::GetFloat(int id) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::Float ? p->value : 0.0f;
}
void Material::SetFloat(int id, float v) { Ensure(id, Kind::Float).value = v; }

const std::shared_ptr<Texture2D>& Material::GetTexture(int id) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::Texture ? p->texture : NoTexture();
}
void Material::SetTexture(int id, std::shared_ptr<Texture2D> texture) {
    Ensure(id, Kind::Texture).texture = std::move(texture);
}

Vector2 Material::GetTextureOffset(int id) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::Texture ? p->offset : Vector2{0, 0};
}
Vector2 Material::GetTextureScale(int id) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::Texture ? p->scale : Vector2{1, 1};
}
// Works before a texture is set: the entry then holds a null texture with this offset, and a later
// SetTexture keeps the offset.
void Material::SetTextureOffset(int id, Vector2 offset) { Ensure(id, Kind::Texture).offset = offset; }
void Material::SetTextureScale(int id, Vector2 scale) { Ensure(id, Kind::Texture).scale = scale; }

Color Material::color() const { return GetColor(ColorId()); }
void Material::SetColor(Color c) { SetColor(ColorId(), c); }
const std::shared_ptr<Texture2D>& Material::mainTexture() const { return GetTexture(MainTexId()); }
void Material::SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture(MainTexId(), std::move(texture)); }
Vector2 Material::mainTextureOffset() const { return GetTextureOffset(MainTexId()); }
void Material::SetMainTextureOffset(Vector2 offset) { SetTextureOffset(MainTexId(), offset); }
Vector2 Material::mainTextureScale() const { return GetTextureScale(MainTexId()); }
void Material::SetMainTextureScale(Vector2 scale) { SetTextureScale(MainTexId(), scale); }

std::shared_ptr<Material> MaterialData::Build() const {
    auto m = Material::Create(shader);
    // An empty name keeps the constructor's "New Material".
    if (!name.empty()) m->SetName(name);
    m->SetColor(color);
    // A picture that fails to load gives a null texture, which reads the same as none.
    if (!mainTexture.empty()) m->SetMainTexture(Texture2D::Load(mainTexture));
    m->SetMainTextureOffset(mainTextureOffset);
    m->SetMainTextureScale(mainTextureScale);
    m->SetRenderQueue(renderQueue);
    return m;
}

}  // namespace engine
