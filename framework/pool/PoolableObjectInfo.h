#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"

namespace Modules::General::Obsolete {

class ObjectPool;

// Sits on every pooled copy: which pool it belongs to and whether it is
// parked there now. A template that carries one is always pooled.
class PoolableObjectInfo final : public engine::Component {
public:
    // The type templates name it by.
    static const engine::ComponentType& Type();

    engine::Ref<ObjectPool> poolReference;
    bool inPool = false;

    engine::Transform* CachedTransform();

    // Parks the copy in its pool; nothing when it has no pool or is parked.
    void ReturnToPool();
    ObjectPool* GetPool() const { return poolReference.get(); }
    // Gives the info a pool when it has none: the pool of its own object.
    void CheckPool();
    // A copy destroyed while handed out is counted lost by its pool.
    void OnDestroy() override;

    // Set while the copy counts in its pool's OutCount.
    bool countedOut = false;

private:
    engine::Ref<engine::Transform> cachedTransform;
};

}  // namespace Modules::General::Obsolete
