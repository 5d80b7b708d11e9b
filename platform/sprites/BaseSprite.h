#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/Renderer.h"
#include "platform/sprites/SpriteCollectionData.h"

namespace engine {

// What sprite renderers share: a sprite of a collection, a colour and the
// kit's own scale (negative components flip). The sprite retains its
// collection from creation to destruction and swaps the retention when it
// changes collection.
class BaseSprite : public Renderer {
public:
    const std::shared_ptr<SpriteCollectionData>& collection() const { return collection_; }
    int spriteId() const { return spriteId_; }
    // The current sprite's definition, or null when there is none.
    const SpriteDefinition* CurrentSprite() const;
    std::string spriteName() const;

    // Each returns false, logging an error and keeping the current sprite,
    // when the collection or the sprite does not exist.
    bool SetSprite(std::string_view spriteName);
    bool SetSprite(int spriteId);
    bool SetSprite(const std::shared_ptr<SpriteCollectionData>& collection, std::string_view spriteName);
    bool SetSprite(const std::shared_ptr<SpriteCollectionData>& collection, int spriteId);
    bool SetSprite(std::string_view collectionName, std::string_view spriteName);

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    Vector3 scale() const { return scale_; }
    void SetScale(Vector3 s) { scale_ = s; }
    bool FlipX() const { return scale_.x < 0.0f; }
    void SetFlipX(bool flip);
    bool FlipY() const { return scale_.y < 0.0f; }
    void SetFlipY(bool flip);

    // The drawn rectangle in the object's space (kit scale applied).
    virtual Rect LocalRect() const = 0;
    // Local bounds of the drawn geometry and of the untrimmed box.
    Bounds GetBounds() const;
    virtual Bounds GetUntrimmedBounds() const;
    // The four corners in world space: lower-left, lower-right, upper-left,
    // upper-right.
    std::array<Vector3, 4> WorldCorners() const;
    Bounds bounds() const override;

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("collection", collectionName_);
        v("spriteName", spriteName_);
        v("color", color_);
        v("scale", scale_);
    }

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnRendererEnable() override;
    // The rectangle scaled by the kit scale, kept with positive extents.
    Rect Scaled(Rect r) const;

private:
    void Retain(const std::shared_ptr<SpriteCollectionData>& next);

    std::string collectionName_;  // template data, resolved at creation
    std::string spriteName_;
    std::shared_ptr<SpriteCollectionData> collection_;
    int spriteId_ = -1;
    Color color_ = Color::white();
    Vector3 scale_{1, 1, 1};
};

}  // namespace engine
