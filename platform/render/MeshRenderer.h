#pragma once
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/sprites/Renderer.h"

namespace engine {

// Draws its object's MeshFilter mesh with its material: vertex colours
// times the material's colour, the main texture placed by its offset and
// scale. Sorted like every renderer (sorting layer, order, distance).
class MeshRenderer : public Renderer {
public:
    // The filter's mesh, or null.
    const Mesh* CurrentMesh() const;
    // The mesh's bounds through the transform; a point at the object
    // without a mesh.
    Bounds bounds() const override;

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("material", materialData_);
    }

    void Awake() override;

private:
    MaterialData materialData_;  // template data, built at creation
};

}  // namespace engine
