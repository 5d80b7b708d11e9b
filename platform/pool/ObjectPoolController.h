#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// The engine's pool of scene objects, one pool per original (a template or
// a scene object made from one). An original is poolable when its root
// carries a PoolableObject; copies of other originals are made and
// destroyed as usual.
//
// Parked copies are inactive, under the persistent root object
// "PooledObjects". A copy taken out goes to the scene root at the asked
// position before it is switched on, so its OnEnable sees its place; giving
// it back switches it off (OnDisable) before it is parked.
class ObjectPoolController {
public:
    static constexpr const char* kParkingRootName = "PooledObjects";

    // A copy of the original: the last parked copy when the original is
    // poolable and one is parked, else a new one. Null when the original is
    // null, destroyed or cannot be copied.
    static GameObject* Instantiate(const Object* original, Vector3 position, Quaternion rotation);
    // Parks a copy of a poolable original; destroys any other object. A
    // parked copy, and one already being destroyed, are left alone.
    static void Destroy(GameObject* object);
    // Makes new copies until `count` copies of the original are parked.
    // Originals that are not poolable are refused with a warning.
    static void Preload(const Object* original, int count);

    static bool IsPoolable(const Object* original);
    // Copies of the original parked now.
    static int ParkedCount(const Object* original);
};

}  // namespace engine
