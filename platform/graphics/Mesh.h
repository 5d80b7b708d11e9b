#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/HideFlags.h"
#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {

// Triangles over vertex arrays: positions, normals, tangents, colours, two
// UV sets, and the bounds of the positions. Setting an array copies into the
// mesh's own, which keeps its memory: a mesh rebuilt every frame with arrays
// that do not grow allocates nothing.
//
// Arrays shorter than the positions are drawn with defaults (white, UV 0).
class Mesh : public Object {
public:
    Mesh();
    static std::shared_ptr<Mesh> Create();
    // A copy of the arrays and bounds, named like this one.
    std::shared_ptr<Mesh> Clone() const;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::span<const Vector3> v);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::span<const Vector3> v);
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void SetTangents(std::span<const Vector4> v);
    const std::vector<Color32>& colors32() const { return colors_; }
    void SetColors32(std::span<const Color32> v);
    std::vector<Color> colors() const;
    void SetColors(std::span<const Color> v);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::span<const Vector2> v);
    const std::vector<Vector2>& uv2() const { return uv2_; }
    void SetUV2(std::span<const Vector2> v);
    const std::vector<int>& triangles() const { return triangles_; }
    // Three indices a triangle. False, with an error logged and the old
    // triangles kept, for a count that is no multiple of 3 or an index
    // outside the vertices.
    bool SetTriangles(std::span<const int> indices);

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    // Empties every array, keeping their memory.
    void Clear();

    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }
    // Grows with every change.
    std::uint64_t version() const { return version_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color32> colors_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<int> triangles_;
    Bounds bounds_;
    HideFlags hideFlags_ = HideFlags::None;
    std::uint64_t version_ = 1;
};

}  // namespace engine
