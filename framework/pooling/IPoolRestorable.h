#pragma once

namespace Modules::General::Pool {

// A component of a pooled object (or a plain pooled object) that cleans
// itself up when the object goes back to idle.
class IPoolRestorable {
public:
    virtual ~IPoolRestorable() = default;
    virtual void Restore() = 0;
};

}  // namespace Modules::General::Pool
