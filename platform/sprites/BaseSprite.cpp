/*
 * Ties a sprite component to a shared collection and an id within it, and derives its rectangles
 * and bounds. The ways of choosing a sprite end in the SetSprite overload that takes a collection
 * and an id, which checks both before changing any state. Retain is the one place here that swaps
 * the collection, so the retain counts stay paired until OnDestroy lets go.
 */
#include "platform/sprites/BaseSprite.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TransformPoints.h"
#include "platform/math/Mathf.h"

namespace engine {

void BaseSprite::Awake() {
    if (collectionName_.empty()) return;
    auto data = SpriteCollectionData::Load(collectionName_);
    if (!data) return;
    // A stored name takes precedence; without one, the sprite with id 0 is used.
    if (!spriteName_.empty()) {
        SetSprite(data, spriteName_);
    } else {
        SetSprite(data, 0);
    }
}

void BaseSprite::OnDestroy() { Retain(nullptr); }

void BaseSprite::OnRendererEnable() {
    if (collection_) collection_->InitPlatformData();
}

void BaseSprite::Retain(const std::shared_ptr<SpriteCollectionData>& next) {
    // Choosing another sprite of the same collection leaves its count alone, so it never dips in
    // between.
    if (next == collection_) return;
    // The old collection must be released before the assignment, which may drop the last pointer
    // to it.
    if (collection_) collection_->RemoveRetainCount(this);
    collection_ = next;
    if (collection_) {
        collection_->AddRetainCount(this);
        collectionName_ = collection_->name();
        // An inactive or disabled sprite skips this step, and OnRendererEnable does it instead.
        if (isActiveAndEnabled()) collection_->InitPlatformData();
    }
}

const SpriteDefinition* BaseSprite::CurrentSprite() const {
    return collection_ ? collection_->GetSprite(spriteId_) : nullptr;
}

std::string BaseSprite::spriteName() const {
    const SpriteDefinition* d = CurrentSprite();
    return d ? d->name : std::string();
}

bool BaseSprite::SetSprite(const std::shared_ptr<SpriteCollectionData>& collection, int spriteId) {
    if (!collection) {
        Debug::LogError("No sprite collection for the sprite on '" + name() + "'", this);
        return false;
    }
    // A refused id leaves the previous collection, id and name in place.
    if (!collection->IsValidSpriteId(spriteId)) {
        Debug::LogError("Sprite id " + std::to_string(spriteId) + " is not in collection '" + collection->name() + "'",
                        this);
        return false;
    }
    Retain(collection);
    spriteId_ = spriteId;
    spriteName_ = collection->GetSprite(spriteId)->name;
    return true;
}

bool BaseSprite::SetSprite(const std::shared_ptr<SpriteCollectionData>& collection, std::string_view name) {
    // The id overload tests for null first, so -1 is never looked up and only its
    // missing-collection error is logged.
    if (!collection) return SetSprite(collection, -1);
    // The name may be a view of spriteName_ itself, as from Awake, so it is resolved to an id
    // before that string is reassigned.
    int id = collection->GetSpriteIdByName(name);
    if (id < 0) {
        Debug::LogError("Sprite '" + std::string(name) + "' is not in collection '" + collection->name() + "'", this);
        return false;
    }
    return SetSprite(collection, id);
}

bool BaseSprite::SetSprite(std::string_view name) { return SetSprite(collection_, name); }
bool BaseSprite::SetSprite(int id) { return SetSprite(collection_, id); }

bool BaseSprite::SetSprite(std::string_view collectionName, std::string_view name) {
    auto data = SpriteCollectionData::Load(collectionName);
    return data ? SetSprite(data, name) : false;
}

void BaseSprite::SetFlipX(bool flip) {
    // Only the sign changes, so a scale of 2 becomes -2 and keeps its size.
    if (FlipX() != flip) scale_.x = -scale_.x;
}

void BaseSprite::SetFlipY(bool flip) {
    if (FlipY() != flip) scale_.y = -scale_.y;
}

Rect BaseSprite::Scaled(Rect r) const {
    // A negative scale swaps the edges: x 1 and width 2 at scale -1 give -1 and -3, which Min and
    // Max put back in order.
    float x0 = r.x * scale_.x, x1 = (r.x + r.width) * scale_.x;
    float y0 = r.y * scale_.y, y1 = (r.y + r.height) * scale_.y;
    return Rect::MinMaxRect(Mathf::Min(x0, x1), Mathf::Min(y0, y1), Mathf::Max(x0, x1), Mathf::Max(y0, y1));
}

Bounds BaseSprite::GetBounds() const {
    Rect r = LocalRect();
    return Bounds({r.center().x, r.center().y, 0.0f}, {r.width, r.height, 0.0f});
}

Bounds BaseSprite::GetUntrimmedBounds() const { return GetBounds(); }

std::array<Vector3, 4> BaseSprite::WorldCorners() const {
    Rect r = LocalRect();
    // The corners go row by row, not around the outline, and are then transformed in place.
    std::array<Vector3, 4> corners{Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMax(), r.yMin(), 0},
                                   Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0}};
    TransformPoints(*transform(), corners.data(), 4);
    return corners;
}

Bounds BaseSprite::bounds() const {
    Rect r = LocalRect();
    const Vector3 local[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}};
    return WorldBoundsOf(local, 4);
}

}  // namespace engine
