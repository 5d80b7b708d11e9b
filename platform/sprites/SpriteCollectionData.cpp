/*
 * Turns JSON text into collections of sprite definitions, shares them by name through one cache,
 * and loads or drops the sheet texture apart from the definitions. Load asks the cache, reads the
 * file and hands its text to Parse, which fills plain form structs, then checks and copies them
 * into a collection. InitPlatformData and ResetPlatformData flip one flag and raise the matching
 * static event. The cache has no lock, so a Load must not overlap another Load or a Find on a
 * second thread.
 */
#include "platform/sprites/SpriteCollectionData.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/Texture2D.h"
#include "platform/serialization/Files.h"
#include "platform/serialization/FormReader.h"
#include "platform/serialization/JsonReader.h"

namespace engine {

Event<SpriteCollectionData*> SpriteCollectionData::OnSpriteCollectionInitialize;
Event<SpriteCollectionData*> SpriteCollectionData::OnSpriteCollectionReset;

namespace {

// name -> collection; a failed read is kept as null so it is reported once.
std::map<std::string, std::shared_ptr<SpriteCollectionData>, std::less<>> g_cache;
// Clearing the cache drops only its own share of each collection: one held elsewhere lives on, and
// the next Load of that name reads the file again.
StaticReset reset_{"engine::SpriteCollectionData", [] {
                       g_cache.clear();
                       SpriteCollectionData::OnSpriteCollectionInitialize.Clear();
                       SpriteCollectionData::OnSpriteCollectionReset.Clear();
                   }};

// The file's form, read by the data layer; what the kinds cannot say
// (required fields, signs, unique names) is checked after.
struct TextureForm {
    std::string name;
    Vector2 size;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("size", size);
    }
};

struct SpriteForm {
    std::string name;
    // Optional so that an absent size can be told from a zero one: size is required, while
    // untrimmedSize falls back to size.
    std::optional<Vector2> size;
    std::optional<Vector2> untrimmedSize;
    Vector2 trimOffset;
    Vector2 anchor{0.5f, 0.5f};
    Rect uv{0, 0, 1, 1};
    bool flipped = false;
    Vector4 border;  // left, right, top, bottom

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("size", size);
        v("untrimmedSize", untrimmedSize);
        v("trimOffset", trimOffset);
        v("anchor", anchor);
        v("uv", uv);
        v("flipped", flipped);
        v("border", border);
    }
};

struct CollectionForm {
    TextureForm texture;
    bool transient = false;
    // An absent list is an error, but an empty one is accepted and gives a collection with Count()
    // 0.
    std::optional<std::vector<SpriteForm>> sprites;

    template <class V>
    void Fields(V& v) {
        v("texture", texture);
        v("transient", transient);
        v("sprites", sprites);
    }
};

// Push and Pop must stay paired, or later errors would be reported under the wrong path.
void ErrorAt(ReadContext& ctx, std::string_view field, std::string_view message) {
    ctx.Push(field);
    ctx.Error(message);
    ctx.Pop();
}

void CheckSize(ReadContext& ctx, std::string_view field, Vector2 size) {
    if (size.x < 0.0f || size.y < 0.0f) ErrorAt(ctx, field, "sizes cannot be negative");
}

}  // namespace

// The pivot is the origin: a 100 x 40 box with anchor (0.5, 0.5) gives {-50, -20, 100, 40}.
Rect SpriteDefinition::untrimmedBounds() const {
    return {-anchor.x * untrimmedSize.x, -anchor.y * untrimmedSize.y, untrimmedSize.x, untrimmedSize.y};
}

// Moves the untrimmed corner by the trim offset: with the box at (-50, -20), offset (10, 5) and
// size 60 x 30 the result is {-40, -15, 60, 30}.
Rect SpriteDefinition::bounds() const {
    Rect u = untrimmedBounds();
    return {u.x + trimOffset.x, u.y + trimOffset.y, size.x, size.y};
}

std::shared_ptr<SpriteCollectionData> SpriteCollectionData::Parse(std::string_view text, std::string name,
                                                                  const std::string& source) {
    ReadContext ctx(source);
    CollectionForm form;
    // Good files are read in one pass without a tree; the rest the usual
    // way, which gives their errors.
    bool isObject = true;
    if (!ReadFormQuickly(text, form)) {
        // The failed quick read may have filled some fields, so the slow read starts from a fresh
        // form.
        form = CollectionForm{};
        nlohmann::json root;
        std::string error;
        if (!ParseJson(text, root, error)) {
            Debug::LogError("Data error in '" + source + "': " + error);
            return nullptr;
        }
        ReadFields(root, form, ctx);
        isObject = root.is_object();
    }
    auto data = std::make_shared<SpriteCollectionData>();
    data->name_ = std::move(name);
    data->textureName_ = form.texture.name;
    data->textureSize_ = form.texture.size;
    data->transient_ = form.transient;
    ctx.Push("texture");
    CheckSize(ctx, "size", form.texture.size);
    ctx.Pop();
    if (isObject && !form.sprites) ErrorAt(ctx, "sprites", "missing");
    ctx.Push("sprites");
    // The loop condition also tests the optional, so an absent list means no passes rather than a
    // read of an empty optional.
    for (std::size_t i = 0; form.sprites && i < form.sprites->size(); ++i) {
        const SpriteForm& f = (*form.sprites)[i];
        ctx.PushIndex(i);
        SpriteDefinition d;
        d.name = f.name;
        if (d.name.empty()) ErrorAt(ctx, "name", "expected a non-empty text");
        // The sprite is not in the list yet, so it is compared only with earlier ones: of two
        // equal names, the second is reported, at its own index.
        if (data->HasSprite(d.name)) ErrorAt(ctx, "name", "duplicate sprite name '" + d.name + "'");
        if (!f.size) ErrorAt(ctx, "size", "missing");
        // The fallback lets the checks go on after a missing size, so one run reports as many
        // errors as it can.
        d.size = f.size.value_or(Vector2{});
        // An untrimmed sprite needs only size. A negative size without an untrimmedSize is
        // therefore reported under both fields.
        d.untrimmedSize = f.untrimmedSize.value_or(d.size);
        CheckSize(ctx, "size", d.size);
        CheckSize(ctx, "untrimmedSize", d.untrimmedSize);
        d.trimOffset = f.trimOffset;
        d.anchor = f.anchor;
        d.uv = f.uv;
        d.flipped = f.flipped;
        d.borderLeft = f.border.x;
        d.borderRight = f.border.y;
        d.borderTop = f.border.z;
        d.borderBottom = f.border.w;
        if (d.borderLeft < 0 || d.borderRight < 0 || d.borderTop < 0 || d.borderBottom < 0) {
            ErrorAt(ctx, "border", "borders cannot be negative");
        }
        // Sprites with errors are added too, which keeps later duplicate checks complete; the
        // whole collection is dropped below if anything failed.
        data->sprites_.push_back(std::move(d));
        ctx.Pop();
    }
    ctx.Pop();
    if (!ctx.ok()) {
        ctx.LogErrors();
        return nullptr;
    }
    return data;
}

// Null covers both a name that was never loaded and one whose load failed.
std::shared_ptr<SpriteCollectionData> SpriteCollectionData::Find(std::string_view name) {
    auto it = g_cache.find(name);
    return it != g_cache.end() ? it->second : nullptr;
}

std::shared_ptr<SpriteCollectionData> SpriteCollectionData::Load(std::string_view name) {
    // A cached null counts as a hit, so a failed name is not tried again until the cache is
    // cleared.
    if (auto it = g_cache.find(name); it != g_cache.end()) return it->second;
    std::shared_ptr<SpriteCollectionData> data;
    // Checked before the name becomes part of a path, so that it cannot lead out of the sprites
    // folder.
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

// An id is the index in sprites_, in file order. The scan is linear, so callers that look up often
// do better to keep the id.
int SpriteCollectionData::GetSpriteIdByName(std::string_view name) const {
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        if (sprites_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer goes into sprites_, so it must not outlive the collection.
const SpriteDefinition* SpriteCollectionData::GetSprite(int id) const {
    return IsValidSpriteId(id) ? &sprites_[static_cast<std::size_t>(id)] : nullptr;
}

void SpriteCollectionData::InitPlatformData() {
    if (platformDataLoaded_) return;
    // Set before loading, so a sheet that cannot be read is not retried until ResetPlatformData,
    // and a handler that calls back in here returns at once.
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
    // Raised even when there is no sheet or it failed to load, so handlers must allow for a null
    // texture().
    OnSpriteCollectionInitialize.Invoke(this);
}

void SpriteCollectionData::ResetPlatformData() {
    if (!platformDataLoaded_) return;
    platformDataLoaded_ = false;
    // Released before the event, so handlers already see the unloaded state. The texture itself
    // lives on while others share it.
    texture_.reset();
    OnSpriteCollectionReset.Invoke(this);
}

// The sender serves only as an address to compare and is not dereferenced. Only a new one raises
// the count: the same sender added twice counts 1, and one removal takes it back to 0.
void SpriteCollectionData::AddRetainCount(const void* sender) {
    if (renderRefs_.insert(sender).second) ++retainCount_;
}

void SpriteCollectionData::RemoveRetainCount(const void* sender) {
    if (renderRefs_.erase(sender) > 0) --retainCount_;
}

}  // namespace engine
