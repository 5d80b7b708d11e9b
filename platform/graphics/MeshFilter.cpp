/*
 * Builds a filter's mesh from template data on Awake and hands out a private copy on demand. The
 * ownsMesh_ flag decides whether mesh() must clone first.
 */
#include "platform/graphics/MeshFilter.h"

#include "platform/resources/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter);

void MeshFilter::Awake() {
    if (meshData_.vertices.empty() || sharedMesh_) return;
    auto m = Mesh::Create();
    m->SetName(gameObject()->name());
    m->SetVertices(meshData_.vertices);
    m->SetUV(meshData_.uv);
    m->SetColors(meshData_.colors);
    m->SetTriangles(meshData_.triangles);
    m->RecalculateBounds();
    SetSharedMesh(std::move(m));
    // Set after SetSharedMesh, which clears the flag; otherwise mesh() would clone a mesh made
    // just for this filter.
    ownsMesh_ = true;
    meshData_ = MeshData();
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    ownsMesh_ = false;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!ownsMesh_) {
        sharedMesh_ = sharedMesh_ ? sharedMesh_->Clone() : Mesh::Create();
        ownsMesh_ = true;
    }
    return sharedMesh_;
}

}  // namespace engine
