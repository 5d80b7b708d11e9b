#pragma once
#include "platform/core/Transform.h"

namespace engine {

// Turns `count` points local to `t` into world points in place, each exactly
// as t.TransformPoint gives it, walking the parent chain once for them all
// (the corners of a renderer's bounds).
void TransformPoints(const Transform& t, Vector3* points, int count);

}  // namespace engine
