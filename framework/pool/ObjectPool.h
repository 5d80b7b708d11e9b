#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace Modules::General::Obsolete {

class IPoolCallback;

// The pool of one template: a stack of parked copies, grown on demand when
// autoExtend is set. Copies are given back, never destroyed by the pool.
class ObjectPool : public engine::Component {
public:
    static constexpr engine::Vector3 GO_POOL_POSITION{0, 0, -1000};

    // The text of the missing-template error, naming the pool's object.
    static std::string MissingTemplateMessage(const engine::Object* pool);

    // A loaded template or a scene object made from one (`template` in the
    // data; renamed for the keyword).
    engine::Ref<engine::Object> template_;
    int preInstantiateCount = 0;
    bool autoExtend = false;
    int currentCount = 0;

    // Where parked copies go; the pool's own transform from its first frame.
    engine::Transform* Parent() const { return parent_.get(); }
    void SetParent(engine::Transform* parent) { parent_ = parent; }

    // Parks the copy: OnReturnToPool and OnPush, then it moves to
    // GO_POOL_POSITION under Parent() (the manager's PoolObjectsRoot while
    // there is none) and is switched off. A copy that is parked already is
    // left alone.
    virtual void Push(engine::GameObject* copy);
    // The last parked copy (or a new one when the pool is empty and may
    // grow), switched on, then preAction, OnCreateFromPool and OnPop. Null
    // when the pool is empty and may not grow. Position and parent are the
    // caller's.
    virtual engine::GameObject* Pop(const engine::Action<engine::GameObject*>& preAction = {});
    void Start() override;
    // Copies handed out by Pop and not given back yet.
    int OutCount() const { return outCount_; }
    // Copies destroyed while handed out (leaked instead of given back).
    int LostCount() const { return lostCount_; }
    // Told by a copy's PoolableObjectInfo when it is destroyed while out.
    void OnCopyDestroyedWhileOut();
    virtual int GetObjectsCount() const { return static_cast<int>(stack.size()); }
    int GetStackLength() const { return GetObjectsCount(); }
    // Takes the top copy off the stack as it is (for unloading).
    engine::GameObject* PopObjectForUnload() { return PopObject(); }

protected:
    virtual void PushObject(engine::GameObject* copy);
    virtual engine::GameObject* PopObject();
    // Throws std::runtime_error when the template is missing.
    virtual engine::GameObject* CreateNewObject();

private:
    struct Callback {
        engine::Ref<engine::Component> owner;
        IPoolCallback* callback;
    };
    enum class Reach { Self, SelfAndActiveChildren };
    template <class F>
    void ForEachCallback(engine::GameObject* copy, Reach reach, F call);
    static void Collect(engine::GameObject* go, Reach reach, std::vector<Callback>& out);

    engine::Ref<engine::Transform> parent_;
    std::vector<engine::Ref<engine::GameObject>> stack;
    // One list per nesting level (a callback may use the pool again); kept
    // between calls so a warm pool does not allocate.
    std::deque<std::vector<Callback>> scratch_;
    std::size_t scratchDepth_ = 0;
    int outCount_ = 0;
    int lostCount_ = 0;
};

}  // namespace Modules::General::Obsolete
