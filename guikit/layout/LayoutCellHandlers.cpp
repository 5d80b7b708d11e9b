// The handlers that fit meshes, colliders and kit sprites into layout cells.
#include <cmath>

#include "framework/CustomDebug.h"
#include "guikit/layout/ColliderResizer.h"
#include "guikit/layout/GUICellColliderSetter.h"
#include "guikit/layout/GUIMesh.h"
#include "guikit/layout/SpriteLayoutCellHandler.h"
#include "guikit/screen/ScreenDimensions.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/Renderer.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/TiledSprite.h"

ENGINE_REGISTER_COMPONENT(GUIMesh);
ENGINE_REGISTER_COMPONENT(ColliderResizer);
ENGINE_REGISTER_COMPONENT(GUICellColliderSetter);
ENGINE_REGISTER_COMPONENT(SpriteLayoutCellHandler);

using engine::Vector2;
using engine::Vector3;

namespace {

// The sign is dropped so that a mirrored scale of -2 still yields a positive size, and 0 becomes 1
// to keep the division finite.
float NonZero(float v) { return v == 0.0f ? 1.0f : std::fabs(v); }

// A locked box of size (bw, bh) moved onto the anchored edge of a (w, h) cell.
Vector3 LockedPosition(Vector3 p, AnchorType anchor, float w, float h, float bw, float bh) {
    // Each case sets one coordinate and leaves the other as it was. For Top with h 100 and bh 40,
    // y is 30, so the upper edge of a centred box lies at 50, the cell's edge.
    switch (anchor) {
        case AnchorType::Top:
            p.y = (h - bh) / 2.0f;
            break;
        case AnchorType::Bottom:
            p.y = (bh - h) / 2.0f;
            break;
        case AnchorType::Left:
            p.x = (bw - w) / 2.0f;
            break;
        case AnchorType::Right:
            p.x = (w - bw) / 2.0f;
            break;
        case AnchorType::Center:
            p.x = 0.0f;
            break;
    }
    p.z = 0.0f;
    return p;
}

// A zero extent would scale by infinity; that axis keeps scale 1 instead.
float Ratio(float cell, float box) { return box == 0.0f ? 1.0f : cell / box; }

}  // namespace

void GUIMesh::RepositionForCell(const LayoutCellInfo& info) {
    engine::Renderer* renderer = meshRenderer ? meshRenderer.get() : GetComponent<engine::Renderer>();
    if (!renderer) return;
    const float w = info.cellRect.width;
    const float h = info.cellRect.height;
    engine::Transform* t = transform();
    // The size is taken before this method first changes the scale, and the current scale is
    // divided out: bounds of 200 at scale 2 store 100. Later calls reuse it, so a mesh swapped
    // afterwards is still fitted by the old size.
    if (!meshSize) {
        const Vector3 size = renderer->bounds().size();
        const Vector3 scale = t->lossyScale();
        meshSize = Vector2(size.x / NonZero(scale.x), size.y / NonZero(scale.y));
    }
    Vector3 p = t->localPosition();
    // The object's origin goes onto the edge itself, with no inset for the mesh's own size.
    switch (info.anchor) {
        case AnchorType::Top:
            p.y = h / 2.0f;
            break;
        case AnchorType::Bottom:
            p.y = -h / 2.0f;
            break;
        case AnchorType::Left:
            p.x = -w / 2.0f;
            break;
        case AnchorType::Right:
            p.x = w / 2.0f;
            break;
        case AnchorType::Center:
            p.x = p.y = 0.0f;
            break;
    }
    t->SetLocalPosition(p);
    Vector3 scale{Ratio(w, meshSize->x), Ratio(h, meshSize->y), t->localScale().z};
    if (isUniformScale) {
        // The smaller ratio keeps the mesh inside the cell on both axes. A 100 by 100 mesh in a
        // 300 by 100 cell has ratios 3 and 1, so it is scaled by 1, depth included.
        const float s = std::fmin(scale.x, scale.y);
        scale = {s, s, s};
    }
    t->SetLocalScale(scale);
}

void ColliderResizer::RepositionForCell(const LayoutCellInfo& info) {
    engine::BoxCollider* collider = boxCollider ? boxCollider.get() : GetComponent<engine::BoxCollider>();
    // A missing collider is logged here, while GUICellColliderSetter skips it silently.
    if (!collider) {
        CustomDebug::LogError("Collider not set !", this);
        return;
    }
    collider->size = {info.cellRect.width * xCoof, info.cellRect.height * yCoof, 1.0f};
}

void GUICellColliderSetter::RepositionForCell(const LayoutCellInfo& info) {
    engine::BoxCollider* collider = boxCollider ? boxCollider.get() : GetComponent<engine::BoxCollider>();
    if (!collider) return;
    // With a place set, the box takes its extent from that cell's ReceivedRect, as stored by its
    // latest Reposition, and the passed info is not used.
    if (GUILayoutCell* place = rePositionPlace.get()) {
        const Vector3 there = place->transform()->position();
        const Vector3 here = transform()->position();
        // Converts the distance between the two objects by the ratio of GUI to screen size: with
        // 960 GUI pixels on a 1920 wide screen, 200 becomes 100. The casts matter, as integer
        // division would give 0 here.
        const float toGuiX =
            static_cast<float>(ScreenDimensions::Width()) / static_cast<float>(engine::Screen::width());
        const float toGuiY =
            static_cast<float>(ScreenDimensions::Height()) / static_cast<float>(engine::Screen::height());
        collider->center = {(there.x - here.x) * toGuiX, (there.y - here.y) * toGuiY, 0.0f};
        collider->size = {place->ReceivedRect().width * sizeMultiplier, place->ReceivedRect().height * sizeMultiplier,
                          1.0f};
        return;
    }
    // Without a place only the size changes; the collider's centre stays as it is.
    collider->size = {info.cellRect.width * sizeMultiplier, info.cellRect.height * sizeMultiplier, 1.0f};
}

void SpriteLayoutCellHandler::RepositionForCell(const LayoutCellInfo& info) {
    const float w = info.cellRect.width;
    const float h = info.cellRect.height;
    engine::Transform* t = transform();
    auto* sliced = GetComponent<engine::SlicedSprite>();
    // A sliced sprite takes precedence over a tiled one, and a plain sprite is looked up only when
    // both are absent.
    auto* tiled = sliced ? nullptr : GetComponent<engine::TiledSprite>();
    if (sliced || tiled) {
        const Vector3 scale = sliced ? sliced->scale() : tiled->scale();
        if (isLayoutSizeLocked) {
            // The size on screen is dimensions times scale, and it is needed only to find the edge
            // position.
            const Vector2 d = sliced ? sliced->dimensions() : tiled->dimensions();
            t->SetLocalPosition(LockedPosition(t->localPosition(), info.anchor, w, h, d.x * scale.x, d.y * scale.y));
            return;
        }
        // The sprite's scale stays and the dimensions make up the rest: a width of 300 at scale 2
        // needs 150. The position is not touched on this path.
        const Vector2 d{Ratio(w, scale.x), Ratio(h, scale.y)};
        if (sliced) {
            sliced->SetDimensions(d);
        } else {
            tiled->SetDimensions(d);
        }
        return;
    }
    auto* sprite = GetComponent<engine::Sprite>();
    if (!sprite) return;
    if (isLayoutSizeLocked) {
        const Vector3 b = sprite->GetUntrimmedBounds().size();
        t->SetLocalPosition(LockedPosition(t->localPosition(), info.anchor, w, h, b.x, b.y));
        return;
    }
    // The scale returns to 1 before measuring, so that the ratio is taken against the unscaled
    // size. A 100 wide sprite in a 300 wide cell gets 3 on each call; measured while still scaled
    // to 300, it would get 1.
    sprite->SetScale({1.0f, 1.0f, 1.0f});
    const Vector3 b = sprite->GetUntrimmedBounds().size();
    sprite->SetScale({Ratio(w, b.x), Ratio(h, b.y), 1.0f});
    // The stretched sprite covers the cell, so the anchor plays no part here.
    t->SetLocalPosition({0.0f, 0.0f, 0.0f});
}
