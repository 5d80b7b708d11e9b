/*
 * Draws a sprite cut to a fill amount. Setters only mark the bar changed, and the next Update
 * rebuilds it once however many were called. Build lays out the cut in a unit square, mirrors or
 * turns it there, then maps the same points to the sprite's bounds and its uv, so the picture is
 * cropped and not squeezed. Awake must run before Update, since it creates the material that
 * UpdateSheet writes to.
 */
#include "guikit/sprites/UIProgressBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "guikit/sprites/SpriteCollectionDataRetainCount.h"
#include "platform/graphics/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SpriteCollectionData.h"

ENGINE_REGISTER_COMPONENT(UIProgressBar);

using engine::Vector2;

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Where a ray from a point of the unit square leaves it.
Vector2 Exit(Vector2 from, float degrees) {
    const Vector2 d{std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)};
    constexpr float inf = 1e30f;
    // A ray almost parallel to an axis never meets that pair of sides; the huge distance lets the
    // other axis decide and avoids dividing by nearly zero.
    const float tx = std::fabs(d.x) < 1e-6f ? inf : ((d.x > 0 ? 1.0f : 0.0f) - from.x) / d.x;
    const float ty = std::fabs(d.y) < 1e-6f ? inf : ((d.y > 0 ? 1.0f : 0.0f) - from.y) / d.y;
    const float t = std::max(0.0f, std::min(tx, ty));
    // The clamp removes rounding error, so a point never lies outside the square and samples
    // beyond the sprite.
    return {std::clamp(from.x + d.x * t, 0.0f, 1.0f), std::clamp(from.y + d.y * t, 0.0f, 1.0f)};
}

}  // namespace

void UIProgressBar::Awake() {
    // Without a name the collection stays null, and Build falls back to a plain unit box.
    if (!collectionName.empty()) collection = engine::SpriteCollectionData::Load(collectionName);
    SpriteCollectionDataRetainCount::AddRetain(collection, this);
    // The mesh is drawn by the engine's mesh renderer with the collection's
    // sheet, the way labels draw with their font's sheet.
    CachedRenderer();
    material = engine::Material::Create();
    // The material has to exist before UpdateSheet, which dereferences it as soon as there is a
    // collection.
    SetCurrentMaterial(material);
    UpdateSheet();
    Build();
}

void UIProgressBar::UpdateSheet() {
    if (!collection) return;
    // A sheet unloaded meanwhile (a location change) is loaded again on use.
    if (!collection->IsPlatformDataLoaded()) collection->InitPlatformData();
    // Compared every frame, because a reloaded sheet may come with a different texture object.
    if (material->mainTexture() != collection->texture()) material->SetMainTexture(collection->texture());
}

void UIProgressBar::OnDestroy() {
    // Balances the AddRetain in Awake, with the same sender.
    SpriteCollectionDataRetainCount::RemoveRetain(collection, this);
    SpriteBaseMesh::OnDestroy();
}

void UIProgressBar::Update() {
    SpriteBaseMesh::Update();
    UpdateSheet();
    // Only the setters raise this flag. A direct write to a public field such as color shows after
    // the next Build.
    if (changed) Build();
}

void UIProgressBar::SetFillAmount(float value) {
    // Clamped before the comparison, so 1.5 on a full bar causes no rebuild.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == mFillAmount) return;
    mFillAmount = value;
    changed = true;
}

void UIProgressBar::SetFillDirection(FillDirection value) {
    if (value == mFillDirection) return;
    mFillDirection = value;
    changed = true;
}

void UIProgressBar::SetInvert(bool value) {
    if (value == mInvert) return;
    mInvert = value;
    changed = true;
}

void UIProgressBar::SetRotated(bool value) {
    if (value == mRotated) return;
    mRotated = value;
    changed = true;
}

void UIProgressBar::AddQuad(Vector2 min, Vector2 max) {
    // Indices count from the points already in unit, so shapes can be appended one after another.
    const int at = static_cast<int>(unit.size());
    unit.insert(unit.end(), {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}});
    indices.insert(indices.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
}

// A fan about the pivot over the angles [from, to] (degrees, anticlockwise
// from +x): the pivot, the ray ends and the corners swept between them.
void UIProgressBar::AddFan(Vector2 pivot, float from, float to) {
    // A fill of 0 ends here and leaves the mesh without triangles.
    if (to - from <= 0.0f) return;
    const int at = static_cast<int>(unit.size());
    unit.push_back(pivot);
    unit.push_back(Exit(pivot, from));
    struct Corner {
        float angle;
        Vector2 p;
    };
    std::vector<Corner> corners;
    for (const Vector2 c : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        // A corner that is the pivot itself has no angle; Radial90 pivots on (0, 0).
        if (std::fabs(c.x - pivot.x) < 1e-6f && std::fabs(c.y - pivot.y) < 1e-6f) continue;
        // atan2 gives -180 to 180, so angles are lifted above from. In a full Radial360 sweep from
        // -90 to 270, corner (0, 0) lies at -135 and becomes 225.
        float a = std::atan2(c.y - pivot.y, c.x - pivot.x) / kDegrees;
        while (a <= from) a += 360.0f;
        if (a < to) corners.push_back({a, c});
    }
    // The corners are listed from (0, 0), not from the start of the sweep; unsorted, the triangles
    // would overlap.
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    for (const Corner& c : corners) unit.push_back(c.p);
    unit.push_back(Exit(pivot, to));
    const int count = static_cast<int>(unit.size()) - at;
    // A full circle has 7 points (pivot, two ray ends, four corners) and so 5 triangles.
    for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {at, at + i, at + i + 1});
}

void UIProgressBar::Build() {
    changed = false;
    unit.clear();
    indices.clear();
    const float f = mFillAmount;
    switch (mFillDirection) {
        case FillDirection::Horizontal:
            if (mInvert) {
                AddQuad({1.0f - f, 0.0f}, {1.0f, 1.0f});
            } else {
                AddQuad({0.0f, 0.0f}, {f, 1.0f});
            }
            break;
        case FillDirection::Vertical:
            if (mInvert) {
                AddQuad({0.0f, 1.0f - f}, {1.0f, 1.0f});
            } else {
                AddQuad({0.0f, 0.0f}, {1.0f, f});
            }
            break;
        case FillDirection::Radial90:
            // The end angle is fixed and the start moves: a fill of 0.5 sweeps 45 to 90 degrees,
            // the triangle (0, 0), (1, 1), (0, 1).
            AddFan({0.0f, 0.0f}, 90.0f - 90.0f * f, 90.0f);
            break;
        case FillDirection::Radial180:
            AddFan({0.5f, 0.0f}, 180.0f - 180.0f * f, 180.0f);
            break;
        case FillDirection::Radial360:
            // Starts straight down; a fill of 0.25 ends at 0 degrees and covers the bottom right
            // quarter.
            AddFan({0.5f, 0.5f}, -90.0f, -90.0f + 360.0f * f);
            break;
    }
    const bool radial = mFillDirection != FillDirection::Horizontal && mFillDirection != FillDirection::Vertical;
    if (radial && mInvert) {
        for (Vector2& p : unit) p.x = 1.0f - p.x;
        // Mirroring x reverses the winding of each triangle; swapping two indices restores it.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    }
    if (mRotated) {
        // A quarter turn clockwise: (0, 0) goes to (0, 1) and (0, 1) to (1, 1). A turn keeps the
        // winding, so the indices stay.
        for (Vector2& p : unit) p = {p.y, 1.0f - p.x};
    }

    const engine::SpriteDefinition* sprite =
        collection ? collection->GetSprite(collection->GetSpriteIdByName(spriteName)) : nullptr;
    const engine::Rect box = sprite ? sprite->bounds() : engine::Rect(-0.5f, -0.5f, 1.0f, 1.0f);
    const engine::Rect uv = sprite ? sprite->uv : engine::Rect(0, 0, 1, 1);
    vertices.clear();
    uvs.clear();
    colors.assign(unit.size(), color);
    for (const Vector2& p : unit) {
        vertices.emplace_back(box.x + p.x * box.width, box.y + p.y * box.height, 0.0f);
        uvs.emplace_back(uv.x + p.x * uv.width, uv.y + p.y * uv.height);
    }
    // Cleared first, so triangles of the last build do not refer to a vertex list that has since
    // become shorter.
    MeshClear();
    MeshVertices(vertices);
    MeshUV(uvs);
    MeshColors(colors);
    MeshTriangles(indices);
    MeshRecalculateBounds();
}
