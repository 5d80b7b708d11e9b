#pragma once
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

// Destroying objects and resetting transforms. Main thread only.
namespace EngineClassesExtension {

// Destroys the engine object (after this frame's updates).
void SafeDestroy(engine::Object* o);

// Local position (0, 0, z), identity rotation, scale (1, 1, 1).
void LocalReset(engine::Transform* transform, float z = 0.0f);

// World position (0, 0, z), identity world rotation, world scale (1, 1, 1).
void GlobalReset(engine::Transform* transform, float z = 0.0f);

// Sets the local scale so the world scale becomes `scale`. A parent scale
// that is (about) 0 is taken as the smallest positive float.
void SetGlobalScale(engine::Transform* transform, engine::Vector3 scale);

}  // namespace EngineClassesExtension
