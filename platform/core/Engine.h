#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace engine {

struct EngineOptions {
    // Unscaled seconds per frame when not running on the real clock.
    double fixedStep = 1.0 / 60.0;
    // Real-time frames (a window) instead of fixed steps (headless, tests).
    bool realTime = false;
};

// Points in the frame where other parts of the engine plug in their work.
// PreRender runs after every late update and deferred destroy, just before
// rendering: queued mesh rebuilds commit there once a frame.
enum class FramePhase { Input, MainThreadQueue, Render, EndOfFrame, PreRender };

// The engine: owns every scene object and runs frames. One engine runs at a
// time; it is reachable through Engine::Current() while it lives.
//
// A frame: advance time, input, pending Starts, Update (by execution order,
// then creation order), routines, the main-thread queue, LateUpdate, deferred
// destroys, immediate-mode GUI and rendering, end-of-frame routines.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    // True on the thread that made the running engine (or when none runs).
    static bool IsMainThread();
    // Work every new engine runs at the end of its construction (parts of
    // the engine that plug into the frame register here at start-up). The
    // list describes code, not state, so it is never reset.
    static void AddCreationHook(std::function<void(Engine&)> hook);
    // Work every engine runs as it ends, once its objects are gone: parts
    // that keep threads posting to the engine's thread stop them here.
    // Code, not state, like the creation hooks.
    static void AddTeardownHook(std::function<void()> hook);
    // The running engine; throws std::logic_error when there is none.
    static Engine& Get();

    void RunFrame();
    void RunFrames(int count);
    // Runs frames until pred() holds or maxFrames ran; returns whether it held.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames);

    const EngineOptions& options() const { return options_; }
    void SetFixedStep(double seconds) { options_.fixedStep = seconds; }

    // Application reports, sent to the components of active objects.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // OnApplicationQuit to every component; then quitRequested() holds.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Destroys every object not marked to survive scene unloads.
    void UnloadScene();

    // Registers work to run at a point of each frame; returns an id.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

    // Every live scene object, in creation order.
    std::vector<GameObject*> AllObjects() const;
    // The same walked in place, without a copy of the list (for per-frame
    // work); `f` must neither create nor destroy objects.
    template <class F>
    void ForEachObject(F&& f) const {
        for (auto& go : objects_) {
            if (go && !go->IsDestroyed()) f(go.get());
        }
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : objects_) {
            if (!go || go->IsDestroyed()) continue;
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (auto* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : objects_) {
            if (!go || go->IsDestroyed()) continue;
            if (!includeInactive && !go->activeInHierarchy()) continue;
            for (auto* c : go->GetComponents<T>()) out.push_back(c);
        }
        return out;
    }
    GameObject* FindByName(std::string_view nameOrPath) const;

    // While a deferral is open, new components are not woken; closing the
    // last one wakes them in creation order (templates build a whole tree
    // before any of it runs).
    void BeginDeferredAwake();
    void EndDeferredAwake();

    int liveObjectCount() const;
    int runningRoutineCount() const;
    bool inFrame() const { return inFrame_; }

private:
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Transform;

    using RoutineRecord = detail::RoutineRecord;
    // The per-frame call lists; a component's slots_ index them.
    enum ListKind { kUpdate = 0, kLate = 1, kGui = 2 };
    enum class RoutinePass { Frame, EndOfFrame };
    using CallEntry = detail::CallEntry;
    struct CallList {
        std::vector<CallEntry> entries;
        std::vector<std::uint64_t> live = {0};  // a bit an entry: its `live`, none past the end
        std::size_t dropped = 0;
    };
    struct FrameHook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    struct PendingDestroy {
        Ref<Object> object;
        double dueTime;
    };

    // Callbacks run inside Enter/Leave: memory of objects destroyed meanwhile
    // is kept until the outermost Leave (or the end of the frame).
    void Enter() { ++callDepth_; }
    void Leave();
    template <class F>
    void Invoke(Component* c, F&& f);
    GameObject* CreateObject(std::string name);
    void Register(Component* c);
    void Wake(Component* c);
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void UpdateActiveState(GameObject* go);
    void SetComponentEnabled(Component* c, bool enabled);
    void CallOnEnable(Component* c);
    void CallOnDisable(Component* c);
    void RequestDestroy(Object* o, float delay);
    void DestroyNow(Object* o);
    void DestroyObject(GameObject* go);
    void DestroyComponent(Component* c);
    void MarkComponentDestroyed(Component* c);
    void FlushGraveyard();
    void RunStarts();
    void RunList(ListKind which);
    CallList& ListOf(ListKind which);
    void RefreshCalls(Component* c);
    static void MarkLive(CallList& list, std::size_t from);
    static void SetLive(CallList& list, std::uint32_t slot, bool live);
    void DropCall(Component* c, ListKind which);
    void CompactCalls(CallList& list, ListKind which);
    void CompactObjects();
    void MergePending();
    void RunHooks(FramePhase phase);
    void RunDeferredDestroys();

    Coroutine StartRoutine(Component* owner, Routine routine);
    void StopRecord(RoutineRecord& r);
    void StopRoutinesOf(Component* owner);
    void StepRoutine(RoutineRecord& r);
    void RunRoutines(RoutinePass pass);
    void CompactRoutines();

    double NowRealtime() const;

    EngineOptions options_;
    std::chrono::steady_clock::time_point startClock_;
    std::chrono::steady_clock::time_point lastFrameClock_;
    std::uint64_t nextSequence_ = 1;
    // Destroyed objects leave a null behind until enough have gone to make
    // compacting worth it, so one destruction costs no walk of the rest.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t droppedObjects_ = 0;
    std::vector<std::unique_ptr<Object>> graveyard_;
    CallList updateList_;
    CallList lateList_;
    CallList guiList_;
    std::vector<Component*> pendingLists_;
    std::vector<Component*> pendingStarts_;
    // Components queued for Start but disabled before it ran wait here, in
    // the order they would hold at the front of pendingStarts_, so a frame
    // does not walk them again until one of them is enabled.
    std::vector<Component*> parkedStarts_;
    bool parkedEnabled_ = false;
    std::vector<Component*> deferredAwake_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    std::vector<std::unique_ptr<FrameHook>> hooks_;
    // Reused lists for walking a hierarchy while callbacks may change it; one
    // pair per level of recursion, so a warm SetActive does not allocate.
    struct Scratch {
        std::vector<Component*> components;
        std::vector<Transform*> children;
    };
    std::vector<std::unique_ptr<Scratch>> scratch_;
    std::size_t scratchDepth_ = 0;
    Scratch& PushScratch(const GameObject* go);
    void PopScratch() { --scratchDepth_; }
    int nextHookId_ = 1;
    int nextRoutineId_ = 1;
    int callDepth_ = 0;
    int deferDepth_ = 0;
    bool listsDirty_ = false;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    bool inEndOfFrame_ = false;
    bool iteratingLists_ = false;
};

}  // namespace engine
