#pragma once

namespace Modules::General::Obsolete {

// Implemented by components of pooled copies to reset themselves. The pool
// calls OnCreateFromPool and OnReturnToPool on the copy and its active
// children, OnPop and OnPush on the copy's own components only.
class IPoolCallback {
public:
    virtual ~IPoolCallback() = default;
    virtual void OnCreateFromPool() = 0;
    virtual void OnReturnToPool() = 0;
    virtual void OnPop() = 0;
    virtual void OnPush() = 0;
};

}  // namespace Modules::General::Obsolete
