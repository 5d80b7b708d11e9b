#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Modules::General::Pool {

class IPoolRestorable;
class UnitGroup;

// The pool's mark on one object it made: a scene copy or a plain object.
class PoolUnit {
public:
    enum class State : int { None = 0, Idle = 1, Work = 2 };

    PoolUnit(UnitGroup& group, engine::GameObject* copy)
        : group_(&group), gameObject_(copy), instanceId_(copy->GetInstanceID()) {}
    PoolUnit(UnitGroup& group, std::shared_ptr<void> object, IPoolRestorable* restorable)
        : group_(&group), object_(std::move(object)), restorable_(restorable) {}

    State state = State::None;

    UnitGroup& Group() const { return *group_; }
    // The scene copy; null for a plain object or once the copy is destroyed.
    engine::GameObject* GameObject() const { return gameObject_.get(); }
    const std::shared_ptr<void>& Object() const { return object_; }
    // The scene copy's instance id, kept after the copy is gone.
    std::int32_t InstanceId() const { return instanceId_; }
    bool IsSceneObject() const { return !object_; }
    // A scene unit whose copy something else destroyed is no longer usable.
    bool IsAlive() const { return object_ || gameObject_; }
    // The plain object's own restore step, when it has one.
    IPoolRestorable* Restorable() const { return restorable_; }

private:
    UnitGroup* group_;
    engine::Ref<engine::GameObject> gameObject_;
    std::int32_t instanceId_ = 0;
    std::shared_ptr<void> object_;
    IPoolRestorable* restorable_ = nullptr;
};

}  // namespace Modules::General::Pool
