#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class Component;
class GameObject;
class Transform;

namespace detail {
struct RoutineRecord;
struct CallEntry;
// One walk of a frame call list: its entries and a bit for each, set while
// the entry is live, so the walk steps over the rest (inactive objects'
// components mostly) a word at a time.
struct CallWalk {
    const CallEntry* entries;
    const std::uint64_t* live;
    std::size_t end;
};
// How the frame calls one type's per-frame hooks: straight to the type's own
// functions when it is known, else through the virtual ones. A call handles
// the live entry at `at` and the live entries after it made for the same
// function (one indirect call per run, not per component), and leaves `at`
// on the next live entry (or the end). When a hook throws, `at` is left on
// the entry that threw.
using ComponentCall = void (*)(const CallWalk& walk, std::size_t& at);
struct ComponentCalls {
    ComponentCall update;
    ComponentCall lateUpdate;
    ComponentCall onGUI;
};
extern const ComponentCalls kVirtualCalls;
template <class T>
void BindCalls(Component* c);
}  // namespace detail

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
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnGUI();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Components of one size come from shared blocks, so the frame walks
    // them in creation order through memory instead of across the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

protected:
    Component();

private:
    friend class Engine;
    friend class GameObject;
    template <class T>
    friend void detail::BindCalls(Component* c);
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    GameObject* gameObject_ = nullptr;
    const detail::ComponentCalls* calls_ = &detail::kVirtualCalls;
    detail::RoutineRecord* routines_ = nullptr;             // the running ones, newest first
    std::uint32_t slots_[3] = {kNoSlot, kNoSlot, kNoSlot};  // places in the per-frame call lists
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

namespace detail {
// An entry of the frame's call lists, laid out so a frame walks only these:
// a component is touched only when it is called.
struct CallEntry {
    Component* component;  // null once dropped; compacted away later
    ComponentCall call;
    int executionOrder;
    bool live;  // enabled, awake on an active object and started
};

// The first live entry from `from` on, else the end.
inline std::size_t NextLive(const CallWalk& walk, std::size_t from) {
    while (from < walk.end) {
        const std::uint64_t bits = walk.live[from >> 6] >> (from & 63);
        if (bits) return from + static_cast<std::size_t>(__builtin_ctzll(bits));
        from = (from | 63) + 1;
    }
    return walk.end;
}

// `at` is live, as just read: no call came between.
template <ComponentCall Self, class F>
inline void CallRun(const CallWalk& walk, std::size_t& at, F&& f) {
    // Kept in registers: `at` is written back once, or where a hook throws.
    const CallEntry* const entries = walk.entries;
    const std::size_t end = walk.end;
    std::size_t i = at;
    try {
        do {
            f(entries[i].component);
            // Read after the call, which may have disabled the next one or
            // made a later one live. Live neighbours (the usual case) cost
            // one read; a dead stretch is stepped over by the bits.
            if (++i < end && !entries[i].live) i = NextLive(walk, i);
        } while (i < end && entries[i].call == Self);
    } catch (...) {
        at = i;
        throw;
    }
    at = i;
}

// The frame's calls for a component made as exactly T: its own functions,
// called directly where T lets them be named from here.
template <class T>
struct CallsOf {
    static void Update(const CallWalk& walk, std::size_t& at) {
        CallRun<&Update>(walk, at, [](Component* c) {
            if constexpr (requires(T * t) { t->T::Update(); }) {
                static_cast<T*>(c)->T::Update();
            } else {
                c->Update();
            }
        });
    }
    static void LateUpdate(const CallWalk& walk, std::size_t& at) {
        CallRun<&LateUpdate>(walk, at, [](Component* c) {
            if constexpr (requires(T * t) { t->T::LateUpdate(); }) {
                static_cast<T*>(c)->T::LateUpdate();
            } else {
                c->LateUpdate();
            }
        });
    }
    static void OnGUI(const CallWalk& walk, std::size_t& at) {
        CallRun<&OnGUI>(walk, at, [](Component* c) {
            if constexpr (requires(T * t) { t->T::OnGUI(); }) {
                static_cast<T*>(c)->T::OnGUI();
            } else {
                c->OnGUI();
            }
        });
    }
    static constexpr ComponentCalls table{&Update, &LateUpdate, &OnGUI};
};

// Whether T has a frame hook of its own (declared by it or by a base above
// Component): `&T::Update` has the type of the class that declares the one
// found. An overload set or a hook out of reach counts as its own.
template <class T>
constexpr bool HasOwnUpdate() {
    if constexpr (requires { &T::Update; }) {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    } else {
        return true;
    }
}
template <class T>
constexpr bool HasOwnLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) {
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    } else {
        return true;
    }
}
template <class T>
constexpr bool HasOwnOnGUI() {
    if constexpr (requires { &T::OnGUI; }) {
        return !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;
    } else {
        return true;
    }
}

// A component made as exactly T: its frame calls straight to T's hooks, and
// none of the frame's call lists for a hook T leaves to Component (an
// inactive object's entries would otherwise stay in them, walked each frame,
// until its first call found there was nothing to call).
template <class T>
void BindCalls(Component* c) {
    c->calls_ = &CallsOf<T>::table;
    c->noUpdate_ = !HasOwnUpdate<T>();
    c->noLateUpdate_ = !HasOwnLateUpdate<T>();
    c->noOnGUI_ = !HasOwnOnGUI<T>();
}
}  // namespace detail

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
