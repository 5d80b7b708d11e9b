/*
 * Keeps a mesh's vertex arrays, triangle list and bounds, and raises a version number whenever an
 * array is set or cleared. Vertices must be set before triangles, because indices are checked
 * against the vertices held at that moment. Setting vertices does not touch the bounds, so
 * RecalculateBounds has to follow.
 */
#include "platform/graphics/Mesh.h"

#include "platform/core/Debug.h"

namespace engine {
namespace {

template <class T>
void CopyInto(std::vector<T>& into, std::span<const T> from) {
    into.assign(from.begin(), from.end());  // keeps the capacity when it fits
}

}  // namespace

Mesh::Mesh() : Object("Mesh") {}

std::shared_ptr<Mesh> Mesh::Create() { return std::make_shared<Mesh>(); }

// The copy counts its own version from 1 and has default hide flags.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto m = Create();
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->tangents_ = tangents_;
    m->colors_ = colors_;
    m->uv_ = uv_;
    m->uv2_ = uv2_;
    m->triangles_ = triangles_;
    m->bounds_ = bounds_;
    m->SetName(name());
    return m;
}

void Mesh::SetVertices(std::span<const Vector3> v) {
    CopyInto(vertices_, v);
    ++version_;
}
void Mesh::SetNormals(std::span<const Vector3> v) {
    CopyInto(normals_, v);
    ++version_;
}
void Mesh::SetTangents(std::span<const Vector4> v) {
    CopyInto(tangents_, v);
    ++version_;
}
void Mesh::SetColors32(std::span<const Color32> v) {
    CopyInto(colors_, v);
    ++version_;
}
void Mesh::SetColors(std::span<const Color> v) {
    colors_.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) colors_[i] = Color32(v[i]);
    ++version_;
}
std::vector<Color> Mesh::colors() const { return {colors_.begin(), colors_.end()}; }
void Mesh::SetUV(std::span<const Vector2> v) {
    CopyInto(uv_, v);
    ++version_;
}
void Mesh::SetUV2(std::span<const Vector2> v) {
    CopyInto(uv2_, v);
    ++version_;
}

bool Mesh::SetTriangles(std::span<const int> indices) {
    if (indices.size() % 3 != 0) {
        Debug::LogError("Mesh '" + name() + "': the triangle list needs three indices a triangle, got " +
                        std::to_string(indices.size()));
        return false;
    }
    // Every index is checked before anything is copied, so a bad one leaves the old list whole.
    // With 4 vertices, 0 to 3 pass and 4 fails; an empty list passes and removes the triangles.
    for (int i : indices) {
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError("Mesh '" + name() + "': triangle index " + std::to_string(i) + " is outside its " +
                            std::to_string(vertexCount()) + " vertices");
            return false;
        }
    }
    CopyInto(triangles_, indices);
    ++version_;
    return true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts as a point at the first position, so the box grows only as far as the other vertices
    // need.
    Bounds b(vertices_[0], Vector3::zero());
    for (std::size_t i = 1; i < vertices_.size(); ++i) b.Encapsulate(vertices_[i]);
    bounds_ = b;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    uv2_.clear();
    triangles_.clear();
    bounds_ = Bounds();
    ++version_;
}

}  // namespace engine
