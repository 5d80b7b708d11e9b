#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace engine {

class Texture2D;

// One sprite of a collection. Lengths are in sprite pixels, which are world
// units at scale 1.
struct SpriteDefinition {
    std::string name;
    Vector2 size;                // the trimmed picture
    Vector2 untrimmedSize;       // before transparent edges were trimmed
    Vector2 trimOffset;          // lower-left of the picture inside the untrimmed box
    Vector2 anchor{0.5f, 0.5f};  // pivot, as a fraction of the untrimmed box from its lower-left
    Rect uv{0, 0, 1, 1};         // place in the sheet, in fractions
    bool flipped = false;        // stored turned in the sheet
    float borderLeft = 0.0f;     // slice borders for sliced sprites
    float borderRight = 0.0f;
    float borderTop = 0.0f;
    float borderBottom = 0.0f;

    // The picture and the untrimmed box relative to the pivot.
    Rect bounds() const;
    Rect untrimmedBounds() const;
};

// A sprite collection: the sprite definitions read from
// <dataPath>/sprites/<name>.json (format in assets/sprites/README.md) and its
// platform data (the sheet picture <dataPath>/sprites/<texture.name>), which
// is loaded on first use and can be unloaded with ResetPlatformData while
// the definitions stay. A collection without a sheet (or whose sheet cannot
// be read) draws its sprites as coloured boxes.
//
// Every sprite retains the collection it draws from; a collection whose
// retain count is 0 may be unloaded.
class SpriteCollectionData {
public:
    // The collection of that name, read on first use and then shared. Null,
    // with an error logged once, when the file is missing or malformed or the
    // name is not a plain file name.
    static std::shared_ptr<SpriteCollectionData> Load(std::string_view name);
    // Only collections already read; null otherwise.
    static std::shared_ptr<SpriteCollectionData> Find(std::string_view name);
    // Reads a collection from JSON text (tests, tools); null and an error on
    // bad data. `source` names the text in errors. Not cached.
    static std::shared_ptr<SpriteCollectionData> Parse(std::string_view json, std::string name,
                                                       const std::string& source);

    const std::string& name() const { return name_; }
    const std::string& textureName() const { return textureName_; }
    Vector2 textureSize() const { return textureSize_; }
    const std::vector<SpriteDefinition>& spriteDefinitions() const { return sprites_; }
    int Count() const { return static_cast<int>(sprites_.size()); }

    // -1 when the collection has no sprite of that name.
    int GetSpriteIdByName(std::string_view name) const;
    bool HasSprite(std::string_view name) const { return GetSpriteIdByName(name) >= 0; }
    bool IsValidSpriteId(int id) const { return id >= 0 && id < Count(); }
    // Null for an id out of range.
    const SpriteDefinition* GetSprite(int id) const;

    // Platform data. InitPlatformData loads it (raising
    // OnSpriteCollectionInitialize) when it is not loaded; ResetPlatformData
    // unloads it (raising OnSpriteCollectionReset) when it is.
    bool IsPlatformDataLoaded() const { return platformDataLoaded_; }
    void InitPlatformData();
    void ResetPlatformData();
    // The sheet while the platform data is loaded; null otherwise or when
    // the collection has none.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

    // A transient collection is only needed for a while (backgrounds).
    bool Transient() const { return transient_; }
    void SetTransient(bool transient) { transient_ = transient; }

    // Holders are counted once each, however often they retain.
    void AddRetainCount(const void* sender);
    void RemoveRetainCount(const void* sender);
    int RetainCount() const { return retainCount_; }
    void SetRetainCount(int count) { retainCount_ = count; }
    bool IsRetainedBy(const void* sender) const { return renderRefs_.contains(sender); }

    static Event<SpriteCollectionData*> OnSpriteCollectionInitialize;
    static Event<SpriteCollectionData*> OnSpriteCollectionReset;

private:
    std::string name_;
    std::string textureName_;
    Vector2 textureSize_;
    std::vector<SpriteDefinition> sprites_;
    std::shared_ptr<Texture2D> texture_;
    bool platformDataLoaded_ = false;
    bool transient_ = false;
    int retainCount_ = 0;
    std::unordered_set<const void*> renderRefs_;
};

}  // namespace engine
