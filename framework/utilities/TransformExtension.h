#pragma once
#include <string>

#include "platform/core/Transform.h"

// Single-axis position setters and the path name of a transform.
namespace TransformExtension {

void SetLocalPositionX(engine::Transform* t, float value);
void SetLocalPositionY(engine::Transform* t, float value);
void SetLocalPositionZ(engine::Transform* t, float value);
void SetGlobalPositionX(engine::Transform* t, float value);
void SetGlobalPositionY(engine::Transform* t, float value);
void SetGlobalPositionZ(engine::Transform* t, float value);

// "/Root/.../Name" from the root down to t; the empty text for null.
std::string FullTransformName(const engine::Transform* t);

}  // namespace TransformExtension
