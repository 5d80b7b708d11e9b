#pragma once

namespace Modules::General::Pool {

// Declared for pooled objects that want to know when they are taken again;
// the pool does not call it.
class IPoolRespawnable {
public:
    virtual ~IPoolRespawnable() = default;
    virtual void Respawn() = 0;
};

}  // namespace Modules::General::Pool
