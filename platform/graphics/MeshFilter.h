#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/graphics/Mesh.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// A mesh as templates write it (a filter's "mesh" field).
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    template <class V>
    void Fields(V& v) {
        v("vertices", vertices);
        v("uv", uv);
        v("colors", colors);
        v("triangles", triangles);
    }
};

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The filter's own mesh: a copy of the shared one (or a new empty mesh)
    // made on first use, which then is the shared one too.
    const std::shared_ptr<Mesh>& mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

    template <class V>
    void Fields(V& v) {
        v("mesh", meshData_);
    }

    void Awake() override;

private:
    MeshData meshData_;  // template data, built at creation
    std::shared_ptr<Mesh> sharedMesh_;
    bool ownsMesh_ = false;
};

}  // namespace engine
