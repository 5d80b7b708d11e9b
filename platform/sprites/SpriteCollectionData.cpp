#include "platform/sprites/SpriteCollectionData.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/Texture2D.h"
#include "platform/serialization/Files.h"

namespace engine {

Event<SpriteCollectionData*> SpriteCollectionData::OnSpriteCollectionInitialize;
Event<SpriteCollectionData*> SpriteCollectionData::OnSpriteCollectionReset;

namespace {

using nlohmann::json;

// name -> collection; a failed read is kept as null so it is reported once.
std::map<std::string, std::shared_ptr<SpriteCollectionData>, std::less<>> g_cache;
StaticReset reset_{"engine::SpriteCollectionData", [] {
                       g_cache.clear();
                       SpriteCollectionData::OnSpriteCollectionInitialize.Clear();
                       SpriteCollectionData::OnSpriteCollectionReset.Clear();
                   }};

// A data error: where in the file, and what is wrong.
struct DataError : std::runtime_error {
    DataError(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

void CheckKeys(const json& obj, std::initializer_list<std::string_view> known, const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool found = false;
        for (auto k : known) found = found || it.key() == k;
        if (!found) throw DataError(where + "." + it.key(), "unknown field");
    }
}

float ReadNumber(const json& v, const std::string& where) {
    if (!v.is_number()) throw DataError(where, "expected a number");
    return v.get<float>();
}

Vector2 ReadVector2(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        throw DataError(where, "expected [x, y]");
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

Vector2 ReadSize(const json& v, const std::string& where) {
    Vector2 s = ReadVector2(v, where);
    if (s.x < 0.0f || s.y < 0.0f) throw DataError(where, "sizes cannot be negative");
    return s;
}

SpriteDefinition ReadSprite(const json& s, const std::string& where) {
    if (!s.is_object()) throw DataError(where, "expected an object");
    CheckKeys(s, {"name", "size", "untrimmedSize", "trimOffset", "anchor", "uv", "flipped", "border"}, where);
    SpriteDefinition d;
    if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
        throw DataError(where + ".name", "expected a non-empty text");
    }
    d.name = s["name"].get<std::string>();
    if (!s.contains("size")) throw DataError(where + ".size", "missing");
    d.size = ReadSize(s["size"], where + ".size");
    d.untrimmedSize = s.contains("untrimmedSize") ? ReadSize(s["untrimmedSize"], where + ".untrimmedSize") : d.size;
    if (s.contains("trimOffset")) d.trimOffset = ReadVector2(s["trimOffset"], where + ".trimOffset");
    if (s.contains("anchor")) d.anchor = ReadVector2(s["anchor"], where + ".anchor");
    if (s.contains("uv")) {
        const json& uv = s["uv"];
        if (!uv.is_array() || uv.size() != 4) throw DataError(where + ".uv", "expected [u, v, width, height]");
        std::string w = where + ".uv";
        d.uv = {ReadNumber(uv[0], w), ReadNumber(uv[1], w), ReadNumber(uv[2], w), ReadNumber(uv[3], w)};
    }
    if (s.contains("flipped")) {
        if (!s["flipped"].is_boolean()) throw DataError(where + ".flipped", "expected true or false");
        d.flipped = s["flipped"].get<bool>();
    }
    if (s.contains("border")) {
        const json& b = s["border"];
        std::string w = where + ".border";
        if (!b.is_array() || b.size() != 4) throw DataError(w, "expected [left, right, top, bottom]");
        d.borderLeft = ReadNumber(b[0], w);
        d.borderRight = ReadNumber(b[1], w);
        d.borderTop = ReadNumber(b[2], w);
        d.borderBottom = ReadNumber(b[3], w);
        if (d.borderLeft < 0 || d.borderRight < 0 || d.borderTop < 0 || d.borderBottom < 0) {
            throw DataError(w, "borders cannot be negative");
        }
    }
    return d;
}

}  // namespace

Rect SpriteDefinition::untrimmedBounds() const {
    return {-anchor.x * untrimmedSize.x, -anchor.y * untrimmedSize.y, untrimmedSize.x, untrimmedSize.y};
}

Rect SpriteDefinition::bounds() const {
    Rect u = untrimmedBounds();
    return {u.x + trimOffset.x, u.y + trimOffset.y, size.x, size.y};
}

std::shared_ptr<SpriteCollectionData> SpriteCollectionData::Parse(std::string_view text, std::string name,
                                                                  const std::string& source) {
    const std::string label = name;
    try {
        json root = json::parse(text.begin(), text.end());
        if (!root.is_object()) throw DataError("(root)", "expected an object");
        CheckKeys(root, {"texture", "transient", "sprites"}, "(root)");
        auto data = std::make_shared<SpriteCollectionData>();
        data->name_ = std::move(name);
        if (root.contains("texture")) {
            const json& t = root["texture"];
            if (!t.is_object()) throw DataError("texture", "expected an object");
            CheckKeys(t, {"name", "size"}, "texture");
            if (t.contains("name")) {
                if (!t["name"].is_string()) throw DataError("texture.name", "expected a text");
                data->textureName_ = t["name"].get<std::string>();
            }
            if (t.contains("size")) data->textureSize_ = ReadSize(t["size"], "texture.size");
        }
        if (root.contains("transient")) {
            if (!root["transient"].is_boolean()) throw DataError("transient", "expected true or false");
            data->transient_ = root["transient"].get<bool>();
        }
        if (!root.contains("sprites") || !root["sprites"].is_array()) throw DataError("sprites", "expected a list");
        const json& list = root["sprites"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = "sprites[" + std::to_string(i) + "]";
            SpriteDefinition d = ReadSprite(list[i], where);
            if (data->HasSprite(d.name)) throw DataError(where + ".name", "duplicate sprite name '" + d.name + "'");
            data->sprites_.push_back(std::move(d));
        }
        return data;
    } catch (const std::exception& e) {
        Debug::LogError("Sprite collection '" + label + "' (" + source + "): " + e.what());
        return nullptr;
    }
}

std::shared_ptr<SpriteCollectionData> SpriteCollectionData::Find(std::string_view name) {
    auto it = g_cache.find(name);
    return it != g_cache.end() ? it->second : nullptr;
}

std::shared_ptr<SpriteCollectionData> SpriteCollectionData::Load(std::string_view name) {
    if (auto it = g_cache.find(name); it != g_cache.end()) return it->second;
    std::shared_ptr<SpriteCollectionData> data;
    if (!IsPlainFileName(name)) {
        Debug::LogError("Sprite collection name '" + std::string(name) + "' is not a plain file name");
    } else {
        std::string path = Application::dataPath() + "/sprites/" + std::string(name) + ".json";
        if (std::optional<std::string> text = ReadAllText(path)) {
            data = Parse(*text, std::string(name), path);
        } else {
            Debug::LogError("Sprite collection '" + std::string(name) + "' not found: " + path);
        }
    }
    g_cache.emplace(std::string(name), data);
    return data;
}

int SpriteCollectionData::GetSpriteIdByName(std::string_view name) const {
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        if (sprites_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const SpriteDefinition* SpriteCollectionData::GetSprite(int id) const {
    return IsValidSpriteId(id) ? &sprites_[static_cast<std::size_t>(id)] : nullptr;
}

void SpriteCollectionData::InitPlatformData() {
    if (platformDataLoaded_) return;
    platformDataLoaded_ = true;
    if (!textureName_.empty()) {
        if (!IsPlainFileName(textureName_)) {
            Debug::LogError("Sprite collection '" + name_ + "': sheet name '" + textureName_ +
                            "' is not a plain file name");
        } else {
            texture_ = Texture2D::LoadFile(Application::dataPath() + "/sprites/" + textureName_, textureName_);
            if (texture_) texture_->SetHideFlags(HideFlags::DontSave);
        }
    }
    OnSpriteCollectionInitialize.Invoke(this);
}

void SpriteCollectionData::ResetPlatformData() {
    if (!platformDataLoaded_) return;
    platformDataLoaded_ = false;
    texture_.reset();
    OnSpriteCollectionReset.Invoke(this);
}

void SpriteCollectionData::AddRetainCount(const void* sender) {
    if (renderRefs_.insert(sender).second) ++retainCount_;
}

void SpriteCollectionData::RemoveRetainCount(const void* sender) {
    if (renderRefs_.erase(sender) > 0) --retainCount_;
}

}  // namespace engine
