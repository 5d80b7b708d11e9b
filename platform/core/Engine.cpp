/*
 * Runs one engine at a time: it owns the objects, calls component callbacks, steps coroutines and
 * frees what was destroyed. RunFrame drives it in a fixed order: input hooks, starts, updates,
 * routines, queue hooks, late updates, due destructions, GUI, render, end of frame. Callbacks may
 * create or destroy objects, so walks use snapshots or indexes, and components registered during a
 * list walk join it afterwards. Destroyed objects wait in a graveyard, emptied only when no
 * Enter/Leave pair is open and no list is being walked. Creating objects needs a running engine,
 * as Engine::Get() throws without one.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

Engine* g_current = nullptr;
// A default id means no engine is running; IsMainThread() then answers true on any thread.
std::atomic<std::thread::id> g_mainThread{};
std::atomic<std::int32_t> g_nextInstanceId{1};
StaticReset reset_{"engine::Object ids", [] { g_nextInstanceId = 1; }};

// A function-local static is built on first use, so hooks can be added from other files' static
// initialisers whatever order those run in.
std::vector<std::function<void(Engine&)>>& creationHooks() {
    static std::vector<std::function<void(Engine&)>> hooks;
    return hooks;
}

std::vector<std::function<void()>>& teardownHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

// [SECTION] Routine records

struct detail::RoutineRecord {
    int id = 0;
    Component* owner = nullptr;
    // Links in the owner's list, so stopping an owner's routines never walks
    // anyone else's.
    RoutineRecord* nextOfOwner = nullptr;
    // Address of the pointer that leads here: the owner's head or the previous record's
    // nextOfOwner. Null means the record is in no list.
    RoutineRecord** linkToThis = nullptr;
    std::vector<Routine::Handle> stack;  // innermost routine last
    RoutineWait::Kind kind = RoutineWait::Kind::None;
    double until = 0.0;
    // The frame in which the routine last suspended. The Frame pass resumes it only in a later
    // frame.
    int frameSet = 0;
    int endOfFrameTarget = 0;
    std::function<bool()> pred;
    // Three separate states: stopped means it must not be resumed again, running means StepRoutine
    // is using its frames now, done means it ran to its end.
    bool stopped = false;
    bool running = false;
    bool done = false;

    // Pushes the record at the front of the owner's list. It keeps the address of head itself, not
    // a copy, so the owner must stay in place until Unlink().
    void LinkTo(Component* c, RoutineRecord*& head) {
        owner = c;
        nextOfOwner = head;
        if (head) head->linkToThis = &nextOfOwner;
        head = this;
        linkToThis = &head;
    }
    // Works the same for the first record and for one in the middle, because linkToThis names
    // whichever pointer has to change. A second call does nothing.
    void Unlink() {
        if (!linkToThis) return;
        *linkToThis = nextOfOwner;
        if (nextOfOwner) nextOfOwner->linkToThis = linkToThis;
        nextOfOwner = nullptr;
        linkToThis = nullptr;
    }
    // Goes from the innermost routine outwards, so a child's locals are gone before those of the
    // routine awaiting it.
    void DestroyFrames() {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
        stack.clear();
    }
    // Back to a fresh record, keeping the stack's storage.
    void Reset() {
        DestroyFrames();
        id = 0;
        owner = nullptr;
        kind = RoutineWait::Kind::None;
        until = 0.0;
        frameSet = 0;
        endOfFrameTarget = 0;
        pred = nullptr;
        stopped = running = done = false;
    }
    ~RoutineRecord() { DestroyFrames(); }
};

namespace {
// Finished records kept for the next routines, so a warm start allocates
// none. They hold nothing of their engine once reset.
std::vector<std::unique_ptr<detail::RoutineRecord>>& FreeRoutines() {
    static std::vector<std::unique_ptr<detail::RoutineRecord>> records;
    return records;
}
StaticReset freeRoutinesReset_{"FreeRoutines", [] { FreeRoutines().clear(); }};
}  // namespace

// [SECTION] Object

Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(g_nextInstanceId++), life_(std::make_shared<detail::Life>()) {
    // The life record is shared, so a holder can still ask it about the object after the object's
    // memory is gone; the destructor clears the pointer.
    life_->object = this;
}

Object::~Object() { life_->object = nullptr; }

// Queues the request; the destruction itself happens in the frame's RunDeferredDestroys() once the
// delay has passed.
void Object::Destroy(Object* object, float delay) {
    if (!object || object->IsDestroyed()) return;
    Engine::Get().RequestDestroy(object, delay);
}

// Callbacks such as OnDestroy run before this returns. The memory goes at Leave() only if this is
// the outermost call and no frame is running; otherwise it waits.
void Object::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    Engine& e = Engine::Get();
    e.Enter();
    e.DestroyNow(object);
    e.Leave();
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!IsAlive(object)) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go) return;
    // The mark goes on the root because UnloadScene() looks at roots only, so the whole tree
    // around the object is kept.
    go->transform()->root()->gameObject()->persistent_ = true;
}

// [SECTION] Component

namespace {
void VirtualUpdate(const detail::CallWalk& walk, std::size_t& at) {
    detail::CallRun<&VirtualUpdate>(walk, at, [](Component* c) { c->Update(); });
}
void VirtualLateUpdate(const detail::CallWalk& walk, std::size_t& at) {
    detail::CallRun<&VirtualLateUpdate>(walk, at, [](Component* c) { c->LateUpdate(); });
}
void VirtualOnGUI(const detail::CallWalk& walk, std::size_t& at) {
    detail::CallRun<&VirtualOnGUI>(walk, at, [](Component* c) { c->OnGUI(); });
}
}  // namespace

// The order must match the members that Register() reads: update, lateUpdate, onGUI.
const detail::ComponentCalls detail::kVirtualCalls{&VirtualUpdate, &VirtualLateUpdate, &VirtualOnGUI};

Component::Component() = default;
Component::~Component() = default;

// The base versions say the type has none: the frame stops calling them.
void Component::Update() {
    // DropCall() does nothing for a component that has no slot yet, so the flag is what keeps
    // Register() from adding an entry later.
    noUpdate_ = true;
    if (Engine* e = Engine::Current()) e->DropCall(this, Engine::kUpdate);
}

void Component::LateUpdate() {
    noLateUpdate_ = true;
    if (Engine* e = Engine::Current()) e->DropCall(this, Engine::kLate);
}

void Component::OnGUI() {
    noOnGUI_ = true;
    if (Engine* e = Engine::Current()) e->DropCall(this, Engine::kGui);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : Object::name(); }

void Component::SetName(std::string name) {
    if (gameObject_) gameObject_->SetName(std::move(name));
}

// Without an engine or an object there is nobody to notify, so just the flag changes; Wake() reads
// it once the component is attached and active.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (Engine* e = Engine::Current(); e && gameObject_) {
        e->SetComponentEnabled(this, enabled);
    } else {
        enabled_ = enabled;
    }
}

Coroutine Component::StartCoroutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }

void Component::StopCoroutine(Coroutine handle) {
    Engine* e = Engine::Current();
    if (!e || !handle) return;
    // Searches this component's own routines, so a handle from another component matches nothing
    // and is ignored.
    for (detail::RoutineRecord* r = routines_; r; r = r->nextOfOwner) {
        if (r->id == handle.id) {
            e->StopRecord(*r);
            return;
        }
    }
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->StopRoutinesOf(this);
}

// [SECTION] GameObject

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject* GameObject::Create(std::string name) { return Engine::Get().CreateObject(std::move(name)); }

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine* e = Engine::Current();
    return e ? e->FindByName(nameOrPath) : nullptr;
}

// Takes ownership and registers the component. Awake runs before this returns if the object is
// active and no deferral is open; otherwise it waits for EndDeferredAwake() or for the object's
// activation.
Component* GameObject::AddComponent(std::unique_ptr<Component> component, int executionOrder) {
    if (!component) return nullptr;
    Engine& e = Engine::Get();
    Component* c = component.get();
    // Both fields must be set before Register(), which sorts by executionOrder_, and before any
    // callback that uses the object.
    c->gameObject_ = this;
    c->executionOrder_ = executionOrder;
    components_.push_back(std::move(component));
    e.Register(c);
    if (e.deferDepth_ > 0) {
        c->deferredAwake_ = true;
        e.deferredAwake_.push_back(c);
    } else if (activeInHierarchy_) {
        // Held separately because c itself may be freed by Leave() if Awake or OnEnable destroyed
        // it.
        auto life = c->life();
        e.Enter();
        e.Wake(c);
        e.Leave();
        if (!life->object) return nullptr;  // freed by Leave(): never hand it out
    }
    return c;
}

// Changes the object's own switch. Under an inactive parent no callback runs now; the object comes
// alive when the parent does.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine& e = Engine::Get();
    e.Enter();
    e.UpdateActiveState(this);
    e.Leave();
}

// [SECTION] Engine: life and look-ups

Engine::Engine(EngineOptions options) : options_(options) {
    // Thrown before any global is touched. The destructor of a half-built engine does not run, so
    // the running engine stays current.
    if (g_current) throw std::logic_error("An engine is already running");
    g_current = this;
    g_mainThread = std::this_thread::get_id();
    Time::Reset();
    startClock_ = lastFrameClock_ = std::chrono::steady_clock::now();
    // Hooks run last, when Engine::Get() and the clock are ready for them.
    for (auto& hook : creationHooks()) hook(*this);
}

void Engine::AddCreationHook(std::function<void(Engine&)> hook) { creationHooks().push_back(std::move(hook)); }
void Engine::AddTeardownHook(std::function<void()> hook) { teardownHooks().push_back(std::move(hook)); }

Engine::~Engine() {
    tearingDown_ = true;
    // Holds the depth above zero, so nested Leave() calls free nothing while the loop still visits
    // objects.
    Enter();
    // By index: OnDestroy may create objects, which are torn down in turn.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        // Roots are enough, since DestroyObject() takes the subtree along. It leaves a null slot
        // behind, so the index i stays valid.
        if (go && !go->IsDestroyed() && !go->transform()->parent()) DestroyObject(go);
    }
    // Coroutine frames go before the objects, because their locals may still refer to components.
    for (auto& r : routines_) r->DestroyFrames();
    routines_.clear();
    --callDepth_;
    FlushGraveyard();
    objects_.clear();
    // Work left for this engine's frames dies with it, while what it holds
    // (services and the statics they use) still stands: left to the end of
    // the program it would be torn down after them. The hooks stop the
    // threads that post such work first, so none comes in behind.
    for (auto& hook : teardownHooks()) hook();
    MainThread::Clear();
    g_current = nullptr;
    g_mainThread = std::thread::id{};
}

Engine* Engine::Current() { return g_current; }

bool Engine::IsMainThread() {
    std::thread::id main = g_mainThread;
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

Engine& Engine::Get() {
    if (!g_current) throw std::logic_error("No engine is running");
    return *g_current;
}

// Inside a frame even the outermost Leave() frees nothing; RunFrame() does that at its end, so
// pointers held by the frame's steps stay readable.
void Engine::Leave() {
    if (--callDepth_ == 0 && !inFrame_) FlushGraveyard();
}

// Runs one callback and logs what it throws, so the caller's loop or state change goes on. The
// component must still be readable afterwards for the log.
template <class F>
void Engine::Invoke(Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Debug::LogException(ex, c);
    } catch (...) {
        Debug::LogException(std::current_exception(), c);
    }
}

GameObject* Engine::CreateObject(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go.get();
    // The transform counts as awake, started and enabled from birth and is never passed to
    // Register(), so it gets no Awake, Start or per-frame calls.
    t->awoken_ = t->started_ = t->onEnabled_ = true;
    t->sequence_ = nextSequence_++;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    // index_ must equal the object's position in objects_: DestroyObject() uses it to find the
    // owning slot without a search.
    go->index_ = static_cast<std::uint32_t>(objects_.size());
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    return raw;
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : objects_) {
        if (go && !go->IsDestroyed()) out.push_back(go.get());
    }
    return out;
}

// Finds active objects only. A plain name matches at any depth, in creation order. A path such as
// "A/B/C" needs a root named "A" and looks for "B/C" below it; if that root has no active match,
// the next root of the same name is tried.
GameObject* Engine::FindByName(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto& go : objects_) {
            if (go && !go->IsDestroyed() && go->activeInHierarchy() && go->name() == nameOrPath) return go.get();
        }
        return nullptr;
    }
    std::string_view rootName = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (auto& go : objects_) {
        if (!go || go->IsDestroyed() || go->transform()->parent() || go->name() != rootName) continue;
        if (Transform* t = go->transform()->Find(rest); t && t->gameObject()->activeInHierarchy()) {
            return t->gameObject();
        }
    }
    return nullptr;
}

int Engine::liveObjectCount() const {
    int n = 0;
    for (auto& go : objects_) n += (go && !go->IsDestroyed()) ? 1 : 0;
    return n;
}

int Engine::runningRoutineCount() const {
    int n = 0;
    for (auto& r : routines_) n += (!r->stopped && !r->done) ? 1 : 0;
    return n;
}

// [SECTION] Engine: lifecycle

void Engine::Register(Component* c) {
    c->sequence_ = nextSequence_++;
    // RunList() holds raw pointers to the entries and live bits, and an insert could move them.
    // MergePending() registers the component after the walk.
    if (iteratingLists_) {
        pendingLists_.push_back(c);
        return;
    }
    // A component may be called each frame only when it is both enabled and started;
    // RefreshCalls() uses the same rule.
    const bool live = c->onEnabled_ && c->started_;
    auto insert = [this, c, live](ListKind which, detail::ComponentCall call, bool none) {
        if (none) return;
        auto& entries = ListOf(which).entries;
        const int order = c->executionOrder_;
        auto pos = entries.end();
        // Appending is enough unless the last entry has a higher order. upper_bound then places
        // the new one behind its equals, so equal orders keep registration order: with 0, 0, 10, a
        // new 0 goes to index 2.
        if (!entries.empty() && entries.back().executionOrder > order) {
            pos = std::upper_bound(entries.begin(), entries.end(), order,
                                   [](int o, const CallEntry& x) { return o < x.executionOrder; });
        }
        std::size_t at = static_cast<std::size_t>(pos - entries.begin());
        entries.insert(pos, CallEntry{c, call, order, live});
        // The entries behind the insert moved up by one, so their components' slots are
        // renumbered. Dropped entries have no component but keep their order, so the list stays
        // sorted.
        for (std::size_t i = at; i < entries.size(); ++i) {
            if (entries[i].component) entries[i].component->slots_[which] = static_cast<std::uint32_t>(i);
        }
        MarkLive(ListOf(which), at);
    };
    insert(kUpdate, c->calls_->update, c->noUpdate_);
    insert(kLate, c->calls_->lateUpdate, c->noLateUpdate_);
    insert(kGui, c->calls_->onGUI, c->noOnGUI_);
}

Engine::CallList& Engine::ListOf(ListKind which) {
    switch (which) {
        case kUpdate:
            return updateList_;
        case kLate:
            return lateList_;
        default:
            return guiList_;
    }
}

// The live bits of entries [from, end) read again from the entries (and
// none past the end).
void Engine::MarkLive(CallList& list, std::size_t from) {
    // Works in whole 64-bit words. With from = 70 and 130 entries there are 3 words; words 1 and 2
    // are cleared and entries 64 to 129 are read again.
    const std::size_t n = list.entries.size();
    list.live.resize(n / 64 + 1);
    const std::size_t word = from / 64;
    std::fill(list.live.begin() + static_cast<std::ptrdiff_t>(word), list.live.end(), 0);
    for (std::size_t i = word * 64; i < n; ++i) {
        if (list.entries[i].live) list.live[i / 64] |= 1ull << (i % 64);
    }
}

// The flag and the bit must agree, since MarkLive() rebuilds bits from flags. Slot 70 is bit 6 of
// word 1.
void Engine::SetLive(CallList& list, std::uint32_t slot, bool live) {
    list.entries[slot].live = live;
    const std::uint64_t bit = 1ull << (slot % 64);
    std::uint64_t& word = list.live[slot / 64];
    word = live ? word | bit : word & ~bit;
}

// Keeps the lists' copy of "may be called" in step with the component.
void Engine::RefreshCalls(Component* c) {
    const bool live = c->onEnabled_ && c->started_;
    for (ListKind which : {kUpdate, kLate, kGui}) {
        if (std::uint32_t slot = c->slots_[which]; slot != Component::kNoSlot) SetLive(ListOf(which), slot, live);
    }
}

void Engine::DropCall(Component* c, ListKind which) {
    std::uint32_t& slot = c->slots_[which];
    if (slot == Component::kNoSlot) return;
    CallList& list = ListOf(which);
    // Leaves a hole rather than erasing, so no other slot changes and this can run in the middle
    // of RunList().
    list.entries[slot].component = nullptr;
    SetLive(list, slot, false);
    // slot is a reference into the component, so it may be cleared only after SetLive() has used
    // it.
    slot = Component::kNoSlot;
    ++list.dropped;
    listsDirty_ = true;
}

// Closes the holes while keeping the order, and gives moved components their new slot: in A, hole,
// B, the component B goes from slot 2 to slot 1.
void Engine::CompactCalls(CallList& list, ListKind which) {
    auto& entries = list.entries;
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].component) continue;
        if (out != i) {
            entries[out] = entries[i];
            entries[out].component->slots_[which] = static_cast<std::uint32_t>(out);
        }
        ++out;
    }
    entries.resize(out);
    list.dropped = 0;
    MarkLive(list, 0);
}

void Engine::CompactObjects() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        if (out != i) {
            objects_[out] = std::move(objects_[i]);
            objects_[out]->index_ = static_cast<std::uint32_t>(out);
        }
        ++out;
    }
    objects_.resize(out);
    droppedObjects_ = 0;
}

void Engine::MergePending() {
    if (pendingLists_.empty()) return;
    // Taken out first, so the member list is empty and ready before anything is registered.
    auto pending = std::move(pendingLists_);
    pendingLists_.clear();
    for (Component* c : pending) {
        if (c->IsDestroyed()) continue;
        // Register() hands out a new sequence number; the one given when the component was added
        // is put back.
        std::uint64_t seq = c->sequence_;
        Register(c);
        c->sequence_ = seq;
    }
}

void Engine::Wake(Component* c) {
    if (c->awoken_ || c->IsDestroyed()) return;
    // Set before the call, so an Awake that switches its own object off and on does not run twice.
    c->awoken_ = true;
    Invoke(c, [c] { c->Awake(); });
    if (c->IsDestroyed()) return;
    // Awake may have disabled the component or its object, or a nested activation may already have
    // enabled it, so all three are checked afresh.
    if (c->enabled_ && c->gameObject_->activeInHierarchy_ && !c->onEnabled_) CallOnEnable(c);
}

void Engine::CallOnEnable(Component* c) {
    // The state changes before the callback, so code inside OnEnable that disables the component
    // again finds it enabled and calls OnDisable.
    c->onEnabled_ = true;
    RefreshCalls(c);
    Invoke(c, [c] { c->OnEnable(); });
    // startQueued_ keeps a component from entering the start queue twice when it is switched on
    // and off before its Start.
    if (!c->started_ && !c->startQueued_ && !c->IsDestroyed()) {
        c->startQueued_ = true;
        pendingStarts_.push_back(c);
    } else if (!c->started_ && c->startQueued_) {
        parkedEnabled_ = true;  // it may be a parked one
    }
}

void Engine::CallOnDisable(Component* c) {
    c->onEnabled_ = false;
    RefreshCalls(c);
    Invoke(c, [c] { c->OnDisable(); });
}

void Engine::SetComponentEnabled(Component* c, bool enabled) {
    c->enabled_ = enabled;
    // The flag is already stored. If the component is not awake or its object is inactive, Wake()
    // or Activate() acts on it later.
    if (!c->awoken_ || c->deferredAwake_ || c->IsDestroyed() || !c->gameObject_->activeInHierarchy_) return;
    Enter();
    if (enabled && !c->onEnabled_) CallOnEnable(c);
    if (!enabled && c->onEnabled_) CallOnDisable(c);
    Leave();
}

// An object is active when its own switch is on and its parent, if any, is active. Nothing happens
// if the result is unchanged, for example when a child is switched on under an inactive parent.
void Engine::UpdateActiveState(GameObject* go) {
    Transform* parent = go->transform_->parent_;
    bool should = go->activeSelf_ && (!parent || parent->gameObject_->activeInHierarchy_);
    if (should == go->activeInHierarchy_) return;
    if (should) {
        Activate(go);
    } else {
        Deactivate(go);
    }
}

// Copies the components and children, since callbacks may change the real lists during the walk.
// Buffers are reused by nesting depth, and the unique_ptr keeps an outer one in place when
// scratch_ grows. Each call needs its PopScratch().
Engine::Scratch& Engine::PushScratch(const GameObject* go) {
    if (scratchDepth_ == scratch_.size()) scratch_.push_back(std::make_unique<Scratch>());
    Scratch& s = *scratch_[scratchDepth_++];
    s.components.clear();
    s.children.clear();
    for (auto& c : go->components_) s.components.push_back(c.get());
    s.children.assign(go->transform_->children_.begin(), go->transform_->children_.end());
    return s;
}

// Wakes or enables the components first and then goes down to the children. The checks are
// repeated in both loops because any callback may deactivate or destroy the object, and destroyed
// components must stay readable meanwhile, so it needs an open Enter().
void Engine::Activate(GameObject* go) {
    go->activeInHierarchy_ = true;
    Scratch& s = PushScratch(go);
    for (Component* c : s.components) {
        if (!go->activeInHierarchy_ || go->IsDestroyed()) break;
        if (c->IsDestroyed() || c->deferredAwake_) continue;
        if (!c->awoken_) {
            Wake(c);
        } else if (c->enabled_ && !c->onEnabled_) {
            CallOnEnable(c);
        }
    }
    for (Transform* t : s.children) {
        if (!go->activeInHierarchy_ || go->IsDestroyed()) break;
        GameObject* child = t->gameObject_;
        // The parent is compared again because a callback may have moved the child elsewhere since
        // the copy was made.
        if (!child->IsDestroyed() && child->activeSelf_ && !child->activeInHierarchy_ && t->parent_ == go->transform_) {
            Activate(child);
        }
    }
    PopScratch();
}

void Engine::Deactivate(GameObject* go) {
    go->activeInHierarchy_ = false;
    Scratch& s = PushScratch(go);
    for (Component* c : s.components) {
        if (c->IsDestroyed()) continue;
        // Routines stop even on a disabled component, and reactivating the object does not bring
        // them back.
        StopRoutinesOf(c);
        // The transform is left out because its onEnabled_ is set from creation, without an
        // OnEnable.
        if (c->onEnabled_ && c != go->transform_) CallOnDisable(c);
    }
    for (Transform* t : s.children) {
        GameObject* child = t->gameObject_;
        if (!child->IsDestroyed() && child->activeInHierarchy_ && t->parent_ == go->transform_) Deactivate(child);
    }
    PopScratch();
}

// Lets a group of components be added before any of their Awake calls runs. Pairs may nest; the
// last EndDeferredAwake() wakes the group in the order of adding.
void Engine::BeginDeferredAwake() { ++deferDepth_; }

void Engine::EndDeferredAwake() {
    if (deferDepth_ == 0 || --deferDepth_ > 0) return;
    auto list = std::move(deferredAwake_);
    deferredAwake_.clear();
    Enter();
    for (Component* c : list) {
        if (c->IsDestroyed()) continue;
        // Cleared even if the object is inactive, so that a later Activate() no longer skips the
        // component.
        c->deferredAwake_ = false;
        if (c->gameObject_->activeInHierarchy_) Wake(c);
    }
    Leave();
}

// [SECTION] Engine: destruction

void Engine::RequestDestroy(Object* o, float delay) {
    if (auto* t = dynamic_cast<Transform*>(o)) {
        Debug::LogError("Destroying the transform component is not permitted; destroy the object instead", t);
        return;
    }
    // A delayed request leaves the flag alone, as the object lives on until then. With a delay of
    // 2 at time 10, the due time is 12.
    if (delay <= 0.0f) o->destroyPending_ = true;
    pendingDestroys_.push_back({Ref<Object>(o), Time::timeAsDouble() + (delay > 0.0f ? delay : 0.0f)});
}

void Engine::DestroyNow(Object* o) {
    if (!o || o->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyObject(go);
    } else if (auto* t = dynamic_cast<Transform*>(o)) {
        Debug::LogError("Destroying the transform component is not permitted; destroy the object instead", t);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponent(c);
    }
}

namespace {
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* t : go->transform()->children()) CollectSubtree(t->gameObject(), out);
}
}  // namespace

// Works in stages over the whole subtree: OnDisable through Deactivate(), then OnDestroy from the
// parent down, then marking and moving to the graveyard. All objects are thus still unmarked while
// the callbacks run, unless a callback destroys some itself.
void Engine::DestroyObject(GameObject* go) {
    if (go->IsDestroyed()) return;
    Enter();
    go->destroyPending_ = true;
    if (go->activeInHierarchy_) Deactivate(go);
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree) {
        g->destroyPending_ = true;
        // A copy, because OnDestroy may add or remove components.
        std::vector<Component*> comps;
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->IsDestroyed()) continue;
            StopRoutinesOf(c);
            // Only a component whose Awake has run gets OnDestroy.
            if (c->awoken_ && !c->deferredAwake_ && c != g->transform_) Invoke(c, [c] { c->OnDestroy(); });
        }
    }
    // The callbacks may have attached or detached children, so the tree is read again before
    // marking.
    subtree.clear();
    CollectSubtree(go, subtree);
    go->transform_->Detach();
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) MarkComponentDestroyed(c.get());
        g->MarkDestroyed();
        // Moving the pointer out leaves a null slot, which keeps the other objects' index_ right
        // until CompactObjects() closes the gaps.
        if (g->index_ < objects_.size() && objects_[g->index_].get() == g) {
            graveyard_.push_back(std::move(objects_[g->index_]));
            ++droppedObjects_;
        }
    }
    listsDirty_ = true;
    Leave();
}

void Engine::DestroyComponent(Component* c) {
    if (c->IsDestroyed()) return;
    Enter();
    c->destroyPending_ = true;
    StopRoutinesOf(c);
    if (c->onEnabled_) CallOnDisable(c);
    if (c->awoken_ && !c->deferredAwake_) Invoke(c, [c] { c->OnDestroy(); });
    MarkComponentDestroyed(c);
    auto& comps = c->gameObject_->components_;
    // Looked up after the callbacks, which may have changed the component list.
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        graveyard_.push_back(std::move(*it));
        comps.erase(it);
    }
    listsDirty_ = true;
    Leave();
}

// Routines started on a dying component (from OnDisable or OnDestroy) stop
// with it, and the frame's lists forget it before its memory goes.
void Engine::MarkComponentDestroyed(Component* c) {
    StopRoutinesOf(c);
    for (ListKind which : {kUpdate, kLate, kGui}) DropCall(c, which);
    c->MarkDestroyed();
}

void Engine::FlushGraveyard() {
    // Further up the stack someone may still hold pointers to destroyed objects, so freeing waits.
    if (callDepth_ > 0 || iteratingLists_) return;
    if (listsDirty_) {
        auto dead = [](Component* c) { return c->IsDestroyed(); };
        // Compacting once a quarter has gone keeps n destructions O(n).
        for (ListKind which : {kUpdate, kLate, kGui}) {
            CallList& list = ListOf(which);
            // With 100 entries, 24 holes are left alone and 25 trigger compaction.
            if (list.dropped > 0 && list.dropped * 4 >= list.entries.size()) CompactCalls(list, which);
        }
        // These lists hold raw pointers and must lose the dead ones before the memory goes below.
        std::erase_if(pendingLists_, dead);
        std::erase_if(pendingStarts_, dead);
        std::erase_if(parkedStarts_, dead);
        std::erase_if(deferredAwake_, dead);
        if (droppedObjects_ > 0 && droppedObjects_ * 4 >= objects_.size()) CompactObjects();
        listsDirty_ = false;
    }
    if (!graveyard_.empty()) {
        // Moved to a local first: if a destructor destroys something else, that lands in the empty
        // member list, not in the one being cleared.
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

void Engine::RunDeferredDestroys() {
    if (pendingDestroys_.empty()) return;
    double now = Time::timeAsDouble();
    Enter();
    // Kept requests move to the front in place; OnDestroy may add more at the
    // end, and those are handled in this pass too.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
        Object* o = pendingDestroys_[i].object.get();
        // The object was already destroyed some other way, so its request is dropped.
        if (!o) continue;
        // The small margin absorbs rounding in the summed time, so a request due at 1.0 is not put
        // off a frame by a clock at 0.9999999999.
        if (pendingDestroys_[i].dueTime > now + 1e-9) {
            if (kept != i) pendingDestroys_[kept] = std::move(pendingDestroys_[i]);
            ++kept;
            continue;
        }
        // May append to pendingDestroys_ and move its storage, which is why the loop uses an index
        // and keeps no reference.
        DestroyNow(o);
    }
    pendingDestroys_.erase(pendingDestroys_.begin() + static_cast<std::ptrdiff_t>(kept), pendingDestroys_.end());
    // Lowers the depth without Leave(), so nothing is freed here; that is left to the next
    // FlushGraveyard().
    --callDepth_;
}

void Engine::UnloadScene() {
    Enter();
    // Works on a snapshot, so objects created by OnDestroy during the unload are not visited. The
    // open Enter() keeps the pointers in it readable.
    for (GameObject* go : AllObjects()) {
        if (!go->IsDestroyed() && !go->transform()->parent() && !go->persistent_) DestroyObject(go);
    }
    Leave();
}

// [SECTION] Engine: the frame

double Engine::NowRealtime() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startClock_).count();
}

void Engine::RunStarts() {
    if (parkedEnabled_) {
        // The parked ones go back in front, where they would have waited.
        parkedEnabled_ = false;
        pendingStarts_.insert(pendingStarts_.begin(), parkedStarts_.begin(), parkedStarts_.end());
        parkedStarts_.clear();
    }
    if (pendingStarts_.empty()) return;
    auto byOrder = [](const Component* a, const Component* b) { return a->executionOrder_ < b->executionOrder_; };
    // Sorting needs a buffer: skip it for a list already in order (a disabled
    // component waiting alone, every warm frame).
    if (!std::is_sorted(pendingStarts_.begin(), pendingStarts_.end(), byOrder)) {
        std::stable_sort(pendingStarts_.begin(), pendingStarts_.end(), byOrder);
    }
    // Components still disabled wait at the front, in place, and are then
    // parked behind those parked before them.
    std::size_t kept = 0;
    // The size is read again each round: a Start that adds an enabled component queues it at the
    // end, and it starts in this same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (c->IsDestroyed() || c->started_) continue;
        if (!c->onEnabled_) {
            // kept never passes i, so this overwrites only places already read.
            pendingStarts_[kept++] = c;
            continue;
        }
        // Set before Start together with the live bit, so the component gets its Update in this
        // same frame if it stays enabled.
        c->started_ = true;
        c->startQueued_ = false;
        RefreshCalls(c);
        Invoke(c, [c] { c->Start(); });
    }
    // startQueued_ stays set on the parked ones; that is how CallOnEnable() knows to raise
    // parkedEnabled_.
    parkedStarts_.insert(parkedStarts_.end(), pendingStarts_.begin(),
                         pendingStarts_.begin() + static_cast<std::ptrdiff_t>(kept));
    pendingStarts_.clear();
}

void Engine::RunList(ListKind which) {
    CallList& list = ListOf(which);
    iteratingLists_ = true;
    // Nothing is inserted or compacted during the walk (new components wait
    // in pendingLists_), so the entries stay where they are.
    const std::size_t n = list.entries.size();
    const detail::CallWalk walk{list.entries.data(), list.live.data(), n};
    std::size_t at = detail::NextLive(walk, 0);
    // An exception leaves the inner loop with at still on the entry that threw. It is logged, and
    // the walk goes on with the next live entry.
    while (at < n) {
        try {
            while (at < n) walk.entries[at].call(walk, at);
        } catch (...) {
            Debug::LogException(std::current_exception(), walk.entries[at].component);
            at = detail::NextLive(walk, at + 1);
        }
    }
    // Must be cleared before MergePending(), or Register() would put the components straight back
    // into the pending list.
    iteratingLists_ = false;
    MergePending();
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = nextHookId_++;
    hooks_.push_back(std::make_unique<FrameHook>(FrameHook{id, phase, std::move(hook)}));
    return id;
}

void Engine::RemoveFrameHook(int id) {
    for (auto& h : hooks_) {
        // Only marked, so a hook may remove itself while it runs; RunFrame() erases it at the end
        // of the frame.
        if (h->id == id) h->removed = true;
    }
}

void Engine::RunHooks(FramePhase phase) {
    // The size is read again each round, so a hook added for this phase while it runs is called in
    // the same pass. Each hook has its own allocation and stays in place when the list grows.
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        FrameHook* h = hooks_[i].get();
        if (h->removed || h->phase != phase) continue;
        try {
            h->fn();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void Engine::RunFrame() {
    if (inFrame_) throw std::logic_error("RunFrame called from inside a frame");
    inFrame_ = true;
    if (options_.realTime) {
        auto now = std::chrono::steady_clock::now();
        double step = std::chrono::duration<double>(now - lastFrameClock_).count();
        lastFrameClock_ = now;
        // A long stall moves game time by at most maximumDeltaTime(), while the real-time clock
        // gets its full value.
        Time::AdvanceFrame(std::min<double>(step, Time::maximumDeltaTime()), NowRealtime());
    } else {
        // Both clocks advance by the fixed step, so the wall clock has no influence on the frames.
        Time::AdvanceFrame(options_.fixedStep, Time::realtimeSinceStartupAsDouble() + options_.fixedStep);
    }
    RunHooks(FramePhase::Input);
    RunStarts();
    RunList(kUpdate);
    RunRoutines(RoutinePass::Frame);
    RunHooks(FramePhase::MainThreadQueue);
    RunList(kLate);
    RunDeferredDestroys();
    RunList(kGui);
    RunHooks(FramePhase::PreRender);
    RunHooks(FramePhase::Render);
    // Tells StepRoutine() that an end-of-frame wait made from here on belongs to the next frame.
    inEndOfFrame_ = true;
    RunRoutines(RoutinePass::EndOfFrame);
    RunHooks(FramePhase::EndOfFrame);
    inEndOfFrame_ = false;
    std::erase_if(hooks_, [](const auto& h) { return h->removed; });
    inFrame_ = false;
    FlushGraveyard();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

// Checks before each frame and once after the last, so a condition met by the final frame still
// counts; with maxFrames 0 it just checks.
bool Engine::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        RunFrame();
    }
    return pred();
}

// [SECTION] Engine: application reports

void Engine::SendApplicationPause(bool paused) {
    Enter();
    for (GameObject* go : AllObjects()) {
        if (go->IsDestroyed() || !go->activeInHierarchy_) continue;
        // Disabled components are told too, as long as they are awake and their object is active.
        for (Component* c : go->GetComponents<Component>()) {
            if (c->awoken_ && !c->IsDestroyed()) Invoke(c, [c, paused] { c->OnApplicationPause(paused); });
        }
    }
    Leave();
}

void Engine::SendApplicationFocus(bool focused) {
    Enter();
    for (GameObject* go : AllObjects()) {
        if (go->IsDestroyed() || !go->activeInHierarchy_) continue;
        for (Component* c : go->GetComponents<Component>()) {
            if (c->awoken_ && !c->IsDestroyed()) Invoke(c, [c, focused] { c->OnApplicationFocus(focused); });
        }
    }
    Leave();
}

void Engine::Quit() {
    // Set before the callbacks, so a Quit() from inside OnApplicationQuit does nothing. Unlike
    // pause and focus, inactive objects are told as well.
    if (quitRequested_) return;
    quitRequested_ = true;
    Enter();
    for (GameObject* go : AllObjects()) {
        if (go->IsDestroyed()) continue;
        for (Component* c : go->GetComponents<Component>()) {
            if (c->awoken_ && !c->IsDestroyed()) Invoke(c, [c] { c->OnApplicationQuit(); });
        }
    }
    Leave();
}

// [SECTION] Engine: routines

Coroutine Engine::StartRoutine(Component* owner, Routine routine) {
    if (!routine) return {};
    if (!owner || owner->IsDestroyed() || !owner->gameObject_->activeInHierarchy_) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" +
                            (owner ? owner->name() : std::string("null")) + "' is inactive!",
                        owner);
        return {};
    }
    std::unique_ptr<RoutineRecord> rec;
    if (FreeRoutines().empty()) {
        rec = std::make_unique<RoutineRecord>();
    } else {
        rec = std::move(FreeRoutines().back());
        FreeRoutines().pop_back();
    }
    rec->id = nextRoutineId_++;
    rec->LinkTo(owner, owner->routines_);
    rec->stack.push_back(routine.Release());
    // Stays valid when the code below starts more routines and routines_ grows, since the record
    // has its own allocation.
    RoutineRecord* r = rec.get();
    routines_.push_back(std::move(rec));
    Enter();
    // The routine runs to its first wait before the caller gets the handle. One that finishes at
    // once still returns its id.
    StepRoutine(*r);
    Leave();
    return Coroutine{r->id};
}

// Resumes the innermost routine until the stack is empty, the routine is stopped or it waits for
// something other than a child. Entering a child and returning to its parent both happen within
// one call, without losing a frame.
void Engine::StepRoutine(RoutineRecord& r) {
    r.running = true;
    while (!r.stack.empty() && !r.stopped) {
        Routine::Handle h = r.stack.back();
        h.promise().wait = {};
        h.promise().child = {};
        h.resume();
        if (h.promise().error) {
            auto error = std::exchange(h.promise().error, nullptr);
            Debug::LogException(error, r.owner && !r.owner->IsDestroyed() ? r.owner : nullptr);
            // An exception ends the whole stack; it is logged here and not passed to the awaiting
            // parent.
            r.stopped = true;
            break;
        }
        if (h.done()) {
            h.destroy();
            r.stack.pop_back();
            continue;  // the awaiting parent goes on at once
        }
        RoutineWait& w = h.promise().wait;
        if (w.kind == RoutineWait::Kind::Child) {
            r.stack.push_back(std::exchange(h.promise().child, {}));
            continue;
        }
        r.kind = w.kind;
        r.frameSet = Time::frameCount();
        r.pred = std::move(w.until);
        switch (w.kind) {
            case RoutineWait::Kind::Seconds:
                r.until = Time::timeAsDouble() + w.seconds;
                break;
            case RoutineWait::Kind::SecondsRealtime:
                r.until = Time::realtimeSinceStartupAsDouble() + w.seconds;
                break;
            case RoutineWait::Kind::EndOfFrame:
                // In frame 7, a wait made during Update ends at the close of frame 7; one made in
                // the end-of-frame stage, or between frames, gets target frameCount() + 1.
                r.endOfFrameTarget = Time::frameCount() + ((inEndOfFrame_ || !inFrame_) ? 1 : 0);
                break;
            default:
                break;
        }
        break;
    }
    r.running = false;
    if (r.stack.empty()) r.done = true;
    // A routine that stopped itself could not destroy the frame it was running in, so that is done
    // here after it has returned.
    if (r.stopped) r.DestroyFrames();
}

void Engine::StopRecord(RoutineRecord& r) {
    // Comes before the stopped check: a routine ended by an exception is stopped but still linked,
    // and StopRoutinesOf() would loop for ever if it stayed at the head.
    r.Unlink();
    if (r.stopped) return;
    r.stopped = true;
    if (!r.running) r.DestroyFrames();
}

void Engine::StopRoutinesOf(Component* owner) {
    // Re-read the head each time: a frame's destructors may change the list.
    while (RoutineRecord* r = owner->routines_) StopRecord(*r);
}

void Engine::RunRoutines(RoutinePass pass) {
    const bool endOfFrame = pass == RoutinePass::EndOfFrame;
    if (routines_.empty()) return;
    // Fixed at the start: routines started during this pass have already run their first stretch
    // and wait for a later pass.
    const std::size_t n = routines_.size();
    const int frame = Time::frameCount();
    Enter();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord* r = routines_[i].get();
        if (r->stopped || r->done || r->running) continue;
        bool ready = false;
        if (endOfFrame) {
            ready = r->kind == RoutineWait::Kind::EndOfFrame && frame >= r->endOfFrameTarget;
        } else if (r->kind != RoutineWait::Kind::EndOfFrame && frame > r->frameSet) {
            // Reached only in a later frame than the one it suspended in: a routine that yields
            // during Update of frame 7 goes on in frame 8, not in the pass that follows.
            switch (r->kind) {
                case RoutineWait::Kind::Seconds:
                    ready = Time::timeAsDouble() >= r->until - 1e-9;
                    break;
                case RoutineWait::Kind::SecondsRealtime:
                    ready = Time::realtimeSinceStartupAsDouble() >= r->until - 1e-9;
                    break;
                case RoutineWait::Kind::Until:
                    try {
                        // A missing predicate counts as met.
                        ready = !r->pred || r->pred();
                    } catch (...) {
                        Debug::LogException(std::current_exception());
                        // Stopped but still linked to its owner; CompactRoutines() unlinks it
                        // below.
                        r->stopped = true;
                        r->DestroyFrames();
                    }
                    break;
                default:
                    ready = true;
                    break;
            }
        }
        if (ready) StepRoutine(*r);
    }
    --callDepth_;
    CompactRoutines();
}

void Engine::CompactRoutines() {
    constexpr std::size_t kMaxFreeRoutines = 256;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        std::unique_ptr<RoutineRecord>& r = routines_[i];
        // A running record is kept even if stopped, because StepRoutine() still uses it.
        if ((!r->stopped && !r->done) || r->running) {
            if (kept != i) routines_[kept] = std::move(r);
            ++kept;
            continue;
        }
        // A routine that ran to its end is still in its owner's list. It must leave before the
        // record is reused, as Reset() does not touch the links.
        r->Unlink();
        // Caps the spare records at 256, so a burst of routines does not keep its memory; the rest
        // are freed.
        if (FreeRoutines().size() < kMaxFreeRoutines) {
            r->Reset();
            FreeRoutines().push_back(std::move(r));
        } else {
            r.reset();
        }
    }
    routines_.resize(kept);
}

}  // namespace engine
