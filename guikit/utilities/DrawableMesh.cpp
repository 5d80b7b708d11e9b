#include "guikit/utilities/DrawableMesh.h"

#include <vector>

#include "platform/graphics/MeshFilter.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(DrawableMesh);

void DrawableMesh::UpdateMesh() {
    SetBaseMeshColor();
    UpdateAnimatedScale();
}

void DrawableMesh::SetBaseMeshColor() { UpdateAnimatedColors(); }

void DrawableMesh::UpdateAnimatedColors() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh()) return;
    engine::Mesh* mesh = filter->mesh().get();
    const std::vector<engine::Color> colors(static_cast<std::size_t>(mesh->vertexCount()), color);
    mesh->SetColors(colors);
}

// The mesh is built at its own size; subclasses that animate scale apply it.
void DrawableMesh::UpdateAnimatedScale() {}
