#include "platform/pool/PoolableObject.h"

namespace engine {

const ComponentType& PoolableObject::Type() {
    static const ComponentType& type = RegisterComponentType<PoolableObject>();
    return type;
}

namespace {
// Templates can name the marker from the program's start.
[[maybe_unused]] const ComponentType& registered = PoolableObject::Type();
}  // namespace

}  // namespace engine
