#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a scene object. The engine calls the hooks below in
// its order: Awake once when the object is first active, OnEnable/OnDisable as
// it becomes active and enabled or stops being so, Start once before the
// first Update, OnDestroy when it dies.
//
// Do not call the base class's Update, LateUpdate or OnGUI from an override:
// the base versions tell the engine the type has none, so it stops calling.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return onEnabled_; }
    int executionOrder() const { return executionOrder_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Runs the routine's first step at once; the rest from the frame loop.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnGUI() { noOnGUI_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component();

private:
    friend class Engine;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    int executionOrder_ = 0;
    std::uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnabled_ = false;  // between OnEnable and OnDisable
    bool startQueued_ = false;
    bool deferredAwake_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool noOnGUI_ = false;
};

// Reads a type's `static constexpr int ExecutionOrder`, 0 when it has none.
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::ExecutionOrder; }) {
        return T::ExecutionOrder;
    } else {
        return 0;
    }
}

}  // namespace engine
