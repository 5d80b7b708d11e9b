#pragma once
#include "platform/core/Delegate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Modules::General::Obsolete {

class ObjectPoolHelper {
public:
    // A copy of the template (a loaded template or a scene object made from
    // one) named like it: from its pool when it carries a PoolableObjectInfo
    // or `autocreatepool` is set, else, or when the pool is empty and may not
    // grow, a plain copy that belongs to no pool (preAction is not run on it).
    static engine::GameObject* Clone(const engine::Object* template_, bool autocreatepool = true,
                                     const engine::Action<engine::GameObject*>& preAction = {});
    // Parks a pooled copy in its pool (nothing when it is parked already);
    // destroys an object that came from no pool.
    static void ReturnToPool(engine::GameObject* copy);
};

}  // namespace Modules::General::Obsolete
