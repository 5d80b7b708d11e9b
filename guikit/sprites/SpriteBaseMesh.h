#pragma once
#include <memory>
#include <span>

#include "platform/core/Component.h"
#include "platform/graphics/Mesh.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class Material;
class MeshFilter;
class MeshRenderer;
class Transform;
}  // namespace engine

// The base of the toolkit's own mesh-drawn pieces (text meshes, progress
// bars) on the engine's mesh filter and renderer. The engine's sprites
// (engine::BaseSprite) draw themselves and keep their own collection
// retention; this base adds what the toolkit's meshes need beside them:
// one mesh per object, pixel snapping of the geometry and the mesh setters.
class SpriteBaseMesh : public engine::Component {
public:
    // The shell switches snapping off for the whole game.
    static bool GlobalDisableRoundShift();
    static void SetGlobalDisableRoundShift(bool disable);

    bool isRoundShiftDisabled = false;

    template <class V>
    void Fields(V& v) {
        v("isRoundShiftDisabled", isRoundShiftDisabled);
    }

    void Update() override;
    void OnDestroy() override;

    engine::Transform* CachedTransform() { return transform(); }
    engine::MeshRenderer* CachedRenderer();
    engine::MeshFilter* CachedMeshFilter();
    engine::Mesh* CachedMesh();

    void MeshClear();
    void MeshVertices(std::span<const engine::Vector3> v);
    void MeshColors(std::span<const engine::Color> v);
    void MeshColors32(std::span<const engine::Color32> v);
    void MeshUV(std::span<const engine::Vector2> v);
    void MeshUV2(std::span<const engine::Vector2> v);
    void MeshTriangles(std::span<const int> v);
    void MeshBounds(const engine::Bounds& b);
    void MeshRecalculateBounds();
    void SetCurrentMaterial(const std::shared_ptr<engine::Material>& material);

    engine::Vector3 TotalShift() const { return totalShift; }
    virtual void MarkMeshModified() {}
    virtual void MarkMaterialModified() {}

    // The fractional parts of the local x and y of the transform and its
    // parents, summed (from the parent when useSelfShift is false).
    static engine::Vector3 RoundShift(const engine::Transform* transform, bool useSelfShift);
    static engine::Vector3 FloorVector(engine::Vector3 v);
    static engine::Vector3 RoundVector(engine::Vector3 v);

protected:
    virtual void RoundShiftChanged() = 0;

    engine::Vector3 totalShift;

private:
    std::shared_ptr<engine::Mesh> ownMesh;
};
