/*
 * Small value helpers for 2D and 3D vectors: each takes its arguments by value and returns a new
 * vector, so a caller must use the result. Overloads are chosen by argument types, and in mixed
 * sums the first argument decides whether the result is 2D or 3D.
 */
#pragma once
#include "framework/utilities/NumericExtension.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// Mixing 2D and 3D vectors, single-component edits, tolerant comparison and
// clamping. The 2D parts of mixed operations are x and y.
namespace VectorExtension {

using engine::Vector2;
using engine::Vector3;

// Drops z, so going to 2D and back through ToVector3 gives z = 0.
inline Vector2 ToVector2(Vector3 vec) { return {vec.x, vec.y}; }
inline Vector3 ToVector3(Vector2 vec) { return {vec.x, vec.y, 0.0f}; }

// z passes through unchanged: (1, 2, 3) plus (10, 20) gives (11, 22, 3).
inline Vector3 Add(Vector3 vec3, Vector2 vec2) { return {vec3.x + vec2.x, vec3.y + vec2.y, vec3.z}; }
inline Vector3 Sub(Vector3 vec3, Vector2 vec2) { return {vec3.x - vec2.x, vec3.y - vec2.y, vec3.z}; }
// With the 2D vector first, the other's z is ignored: (10, 20) plus (1, 2, 3) gives (11, 22).
inline Vector2 Add(Vector2 vec2, Vector3 vec3) { return {vec2.x + vec3.x, vec2.y + vec3.y}; }
inline Vector2 Sub(Vector2 vec2, Vector3 vec3) { return {vec2.x - vec3.x, vec2.y - vec3.y}; }

inline Vector3 Translate(Vector3 vec, float deltaX, float deltaY, float deltaZ) {
    return {vec.x + deltaX, vec.y + deltaY, vec.z + deltaZ};
}
inline Vector3 Translate(Vector3 vec, Vector3 offset) { return {vec.x + offset.x, vec.y + offset.y, vec.z + offset.z}; }
// A 2D offset leaves z as it is, unlike the Vector2 overload with three deltas, which sets it.
inline Vector3 Translate(Vector3 vec, Vector2 offset) { return {vec.x + offset.x, vec.y + offset.y, vec.z}; }
inline Vector2 Translate(Vector2 vec, float deltaX, float deltaY) { return {vec.x + deltaX, vec.y + deltaY}; }
inline Vector2 Translate(Vector2 vec, Vector2 offset) { return {vec.x + offset.x, vec.y + offset.y}; }
// A 2D vector moved into 3D: z is deltaZ itself.
inline Vector3 Translate(Vector2 vec, float deltaX, float deltaY, float deltaZ) {
    return {vec.x + deltaX, vec.y + deltaY, deltaZ};
}

inline Vector3 SetX(Vector3 vec, float x) { return {x, vec.y, vec.z}; }
inline Vector3 SetY(Vector3 vec, float y) { return {vec.x, y, vec.z}; }
inline Vector3 SetZ(Vector3 vec, float z) { return {vec.x, vec.y, z}; }
inline Vector2 SetX(Vector2 vec, float x) { return {x, vec.y}; }
inline Vector2 SetY(Vector2 vec, float y) { return {vec.x, y}; }

inline Vector3 FlipX(Vector3 vec) { return {-vec.x, vec.y, vec.z}; }
inline Vector3 FlipY(Vector3 vec) { return {vec.x, -vec.y, vec.z}; }
inline Vector3 FlipZ(Vector3 vec) { return {vec.x, vec.y, -vec.z}; }
inline Vector2 FlipX(Vector2 vec) { return {-vec.x, vec.y}; }
inline Vector2 FlipY(Vector2 vec) { return {vec.x, -vec.y}; }

// True when every component differs by strictly less than epsilon.
inline bool CompareTo(Vector3 a, Vector3 b, float epsilon) {
    // An epsilon of 0 makes even equal vectors compare false, since 0 < 0 fails, and so does a NaN
    // component. With 0.1, a gap of 0.05 on x and y but 0.2 on z is false.
    return engine::Mathf::Abs(a.x - b.x) < epsilon && engine::Mathf::Abs(a.y - b.y) < epsilon &&
           engine::Mathf::Abs(a.z - b.z) < epsilon;
}
inline bool CompareTo(Vector2 a, Vector2 b, float epsilon) {
    return engine::Mathf::Abs(a.x - b.x) < epsilon && engine::Mathf::Abs(a.y - b.y) < epsilon;
}

// Each component clamped on its own to a..b.
inline Vector2 Clamp(Vector2 v, float a, float b) {
    // Clamping per component can change the direction: (3, 1) clamped to 0..2 becomes (2, 1).
    return {NumericExtension::Clamp(v.x, a, b), NumericExtension::Clamp(v.y, a, b)};
}
inline Vector3 Clamp(Vector3 v, float a, float b) {
    return {NumericExtension::Clamp(v.x, a, b), NumericExtension::Clamp(v.y, a, b), NumericExtension::Clamp(v.z, a, b)};
}

}  // namespace VectorExtension
