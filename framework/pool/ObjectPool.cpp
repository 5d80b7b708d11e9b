/*
 * Parks copies of a template object on a stack and hands them out again, newest first. Start fills
 * the stack, Pop takes a live copy or makes one, and Push takes it back; both run the
 * IPoolCallback parts of the copy's components. The PoolableObjectInfo on each copy carries the
 * shared state: inPool stops a second push, countedOut pairs each rise of outCount_ with one fall,
 * and poolReference names the pool that does the counting. Callbacks are outside code that may
 * destroy objects, so liveness is tested again after they run.
 */
#include "framework/pool/ObjectPool.h"

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "framework/pool/IPoolCallback.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolableObjectInfo.h"
#include "platform/core/StaticState.h"
#include "platform/pool/PoolTemplate.h"

namespace Modules::General::Obsolete {

using engine::GameObject;

namespace {

// Where a component's IPoolCallback part lies, by the component's own type:
// the same for every object of a type, so the sideways cast (a walk of the
// type's bases) is made once a type, not at each push and pop of each part.
constexpr std::ptrdiff_t kNoCallback = std::numeric_limits<std::ptrdiff_t>::min();
// Keyed by the address of the type_info. If one type had two such objects, it would merely get two
// entries.
std::unordered_map<const std::type_info*, std::ptrdiff_t> g_callbackOffsets;
engine::StaticReset g_reset{"ObjectPool callback offsets", [] { g_callbackOffsets.clear(); }};

IPoolCallback* PoolCallbackOf(engine::Component* c) {
    // typeid of the dereferenced pointer gives the component's actual type, not engine::Component;
    // the offset is only valid for that exact type.
    const std::type_info* type = &typeid(*c);
    auto it = g_callbackOffsets.find(type);
    if (it == g_callbackOffsets.end()) {
        auto* cb = dynamic_cast<IPoolCallback*>(c);
        // Stores the distance in bytes: if the callback part lies 16 bytes into the object, 16 is
        // kept, and later calls add it to c instead of casting.
        g_callbackOffsets.emplace(type, cb ? reinterpret_cast<char*>(cb) - reinterpret_cast<char*>(c) : kNoCallback);
        return cb;
    }
    // Zero is a possible real offset, so absence has a value of its own.
    if (it->second == kNoCallback) return nullptr;
    return reinterpret_cast<IPoolCallback*>(reinterpret_cast<char*>(c) + it->second);
}

}  // namespace

std::string ObjectPool::MissingTemplateMessage(const engine::Object* pool) {
    return "Pool " + (pool ? pool->name() : std::string()) + " has no template";
}

// Lists a component before those of child objects, depth first. With children included, an
// inactive object ends its whole branch, and an inactive copy yields nothing at all; with Self
// alone the active state does not matter.
void ObjectPool::Collect(GameObject* go, Reach reach, std::vector<Callback>& out) {
    const bool children = reach == Reach::SelfAndActiveChildren;
    if (children && !go->activeInHierarchy()) return;
    for (const auto& c : go->components()) {
        if (c->IsDestroyed()) continue;
        if (auto* cb = PoolCallbackOf(c.get())) out.push_back({engine::Ref<engine::Component>(c.get()), cb});
    }
    if (!children) return;
    for (engine::Transform* t : go->transform()->children()) Collect(t->gameObject(), reach, out);
}

template <class F>
void ObjectPool::ForEachCallback(GameObject* copy, Reach reach, F call) {
    // A callback may push or pop on this same pool and so enter here again. Each nesting depth has
    // its own list, which is kept for reuse.
    if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
    // This reference is held while nested calls may add a level, so scratch_ must be a container
    // whose emplace_back leaves references to its elements valid.
    std::vector<Callback>& list = scratch_[scratchDepth_];
    struct Level {
        ObjectPool* pool;
        std::vector<Callback>& list;
        // Runs on exceptions too, so a throwing callback cannot leave the depth raised or old
        // entries in the list.
        ~Level() {
            list.clear();
            --pool->scratchDepth_;
        }
    } level{this, list};
    ++scratchDepth_;
    Collect(copy, reach, list);
    // A callback may destroy other components of the copy.
    for (const Callback& c : list) {
        if (c.owner) call(*c.callback);
    }
}

void ObjectPool::Start() {
    parent_ = transform();
    // New copies go through Push like returned ones, so their return callbacks run before they
    // have ever been handed out.
    for (int i = 0; i < preInstantiateCount; ++i) Push(CreateNewObject());
}

void ObjectPool::Push(GameObject* copy) {
    if (!engine::IsAlive(copy) || copy->IsDestroyPending()) return;
    auto* info = copy->GetComponent<PoolableObjectInfo>();
    if (!info) info = copy->AddComponent<PoolableObjectInfo>();
    // Pushed twice, one copy would be handed to two users.
    if (info->inPool) return;
    // A copy that no pool has claimed is adopted by the first one it is pushed to.
    if (!info->poolReference) info->poolReference = this;
    // Set before the callbacks run, so one that pushes the same copy again stops at the test
    // above.
    info->inPool = true;
    if (info->countedOut) {
        info->countedOut = false;
        // The owner can be another pool than this one. It counted the copy out, so its count goes
        // down even though the copy is parked here.
        if (ObjectPool* owner = info->poolReference.get()) --owner->outCount_;
    }
    PushObject(copy);
    ForEachCallback(copy, Reach::SelfAndActiveChildren, [](IPoolCallback& c) { c.OnReturnToPool(); });
    ForEachCallback(copy, Reach::Self, [](IPoolCallback& c) { c.OnPush(); });
    // A callback may have destroyed the copy. Its stack entry stays behind, and PopObject drops it
    // later.
    if (!engine::IsAlive(copy)) return;
    engine::Transform* t = copy->transform();
    t->SetPosition(GO_POOL_POSITION);
    if (engine::Transform* parent = Parent()) {
        if (t->parent() != parent) t->SetParent(parent);
    } else {
        t->SetParent(PoolManager::Instance()->PoolObjectsRoot());
    }
    // Has to follow the callbacks, since Collect skips inactive objects and OnReturnToPool would
    // reach nobody.
    copy->SetActive(false);
    currentCount = GetObjectsCount();
}

GameObject* ObjectPool::Pop(const engine::Action<GameObject*>& preAction) {
    GameObject* copy = PopObject();
    if (!copy) {
        if (!autoExtend) return nullptr;
        copy = CreateNewObject();
        if (!copy) return nullptr;
    }
    // Comes before the callbacks for the same reason: on an inactive copy OnCreateFromPool would
    // not be called.
    copy->SetActive(true);
    if (!engine::IsAlive(copy)) return nullptr;
    auto* info = copy->GetComponent<PoolableObjectInfo>();
    if (!info) info = copy->AddComponent<PoolableObjectInfo>();
    info->inPool = false;
    if (!info->poolReference) info->poolReference = this;
    // Counts a copy once, and only in the pool it refers to, which is the one Push will later
    // count down.
    if (!info->countedOut && info->poolReference.get() == this) {
        info->countedOut = true;
        ++outCount_;
    }
    // Runs on the active copy ahead of its callbacks, so they can see what the caller has set up.
    if (preAction) preAction(copy);
    ForEachCallback(copy, Reach::SelfAndActiveChildren, [](IPoolCallback& c) { c.OnCreateFromPool(); });
    ForEachCallback(copy, Reach::Self, [](IPoolCallback& c) { c.OnPop(); });
    currentCount = GetObjectsCount();
    return copy;
}

// Moves one copy from the out count to the lost count. Nothing is tested here, so it must be
// called once, and only for a copy that was counted out.
void ObjectPool::OnCopyDestroyedWhileOut() {
    --outCount_;
    ++lostCount_;
}

void ObjectPool::PushObject(GameObject* copy) { stack.emplace_back(copy); }

GameObject* ObjectPool::PopObject() {
    // Skips copies that something else destroyed while they were parked.
    while (!stack.empty()) {
        GameObject* copy = stack.back().get();
        stack.pop_back();
        if (copy && !copy->IsDestroyPending()) return copy;
    }
    return nullptr;
}

GameObject* ObjectPool::CreateNewObject() {
    engine::PoolTemplate source(template_.get());
    if (!source.IsAlive()) throw std::runtime_error(MissingTemplateMessage(gameObject()));
    GameObject* copy = source.Instantiate();
    if (!copy) return nullptr;  // the engine has said why
    copy->SetName(source.Name());
    auto* info = copy->GetComponent<PoolableObjectInfo>();
    if (!info) info = copy->AddComponent<PoolableObjectInfo>();
    // Set without the test that Push and Pop make: a new copy belongs to the pool that made it,
    // whatever the component held before.
    info->poolReference = this;
    return copy;
}

}  // namespace Modules::General::Obsolete
