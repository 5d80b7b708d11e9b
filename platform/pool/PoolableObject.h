#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

namespace detail {
struct PoolableObjectAccess;
}

// Marks a template as poolable: ObjectPoolController keeps its copies
// parked for reuse instead of destroying them. On a copy it also records
// which original the copy came from and whether it is parked.
class PoolableObject : public Component {
public:
    // The type templates name it by, to tell whether an original carries it.
    static const ComponentType& Type();

    bool IsInPool() const { return inPool_; }
    // The original this copy was made from (null on an original, or once
    // the original is gone).
    const Object* Original() const { return original_.get(); }

private:
    friend struct detail::PoolableObjectAccess;
    Ref<Object> original_;
    bool inPool_ = false;
};

}  // namespace engine
