/*
 * Reuses copies of poolable originals, keeping one stack of parked copies per original, found by
 * instance id. Instantiate pops a live parked copy or makes a new one and has Adopt record its
 * original; Destroy follows that record back to the pool and parks the copy there. The marker's
 * in-pool flag is set before a copy is switched off and cleared before it is switched on, so
 * handlers that call back into the pool see the right state. All pools and the parking root live
 * in one static state that StaticReset empties.
 */
#include "platform/pool/ObjectPoolController.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/pool/PoolTemplate.h"
#include "platform/pool/PoolableObject.h"

namespace engine {

namespace detail {
// The controller's hold on a copy's marker.
struct PoolableObjectAccess {
    static Ref<Object>& original(PoolableObject& p) { return p.original_; }
    static bool& inPool(PoolableObject& p) { return p.inPool_; }
};
}  // namespace detail

namespace {

using Access = detail::PoolableObjectAccess;

struct Pool {
    PoolTemplate original;
    std::vector<Ref<GameObject>> parked;  // last parked on top
};

struct State {
    std::unordered_map<std::int32_t, Pool> pools;
    Ref<Transform> parkingRoot;
};

State& state() {
    static State s;
    static StaticReset reset{"ObjectPoolController", [] { s = State{}; }};
    return s;
}

Pool& PoolOf(const PoolTemplate& original) {
    Pool& pool = state().pools[original.get()->GetInstanceID()];
    // A newly created entry, or one whose held original is not this one, starts over with an empty
    // stack, so an id never leads to another object's copies.
    if (pool.original.get() != original.get()) pool = Pool{original, {}};
    return pool;
}

// Unlike PoolOf, this never creates a pool, so asking about an unknown original leaves no entry
// behind.
Pool* FindPool(const Object* original) {
    if (!IsAlive(original)) return nullptr;
    auto& pools = state().pools;
    auto it = pools.find(original->GetInstanceID());
    return it != pools.end() && it->second.original.get() == original ? &it->second : nullptr;
}

Transform* ParkingRoot() {
    State& s = state();
    // A root already due for destruction would take its children with it, so a new one is made
    // instead.
    if (Transform* t = s.parkingRoot.get(); t && !t->gameObject()->IsDestroyPending()) return t;
    GameObject* root = GameObject::Create(ObjectPoolController::kParkingRootName);
    Object::DontDestroyOnLoad(root);
    s.parkingRoot = root->transform();
    return root->transform();
}

// Marks a new copy as one of the original's, so it can come back.
void Adopt(GameObject* copy, const PoolTemplate& original) {
    auto* info = copy->GetComponent<PoolableObject>();
    // A scene object made poolable at run time passes the marker on only
    // through this call, as its template does not carry it.
    if (!info) info = copy->AddComponent<PoolableObject>();
    Access::original(*info) = const_cast<Object*>(original.get());
}

void Park(Pool& pool, GameObject* copy, PoolableObject* info) {
    // Marked first: OnDisable handlers that give the copy back again find
    // it parked already.
    Access::inPool(*info) = true;
    copy->SetActive(false);
    // Switching off runs handlers that may destroy the copy; a dead one must not enter the stack.
    if (!IsAlive(copy)) return;
    copy->transform()->SetParent(ParkingRoot());
    pool.parked.emplace_back(copy);
}

GameObject* TakeParked(Pool& pool) {
    // Parked copies can be destroyed from outside the pool, so dead entries are discarded on the
    // way to a usable one.
    while (!pool.parked.empty()) {
        GameObject* copy = pool.parked.back().get();
        pool.parked.pop_back();
        if (copy && !copy->IsDestroyPending()) return copy;
    }
    return nullptr;
}

}  // namespace

bool ObjectPoolController::IsPoolable(const Object* original) {
    return PoolTemplate(original).Carries(PoolableObject::Type());
}

GameObject* ObjectPoolController::Instantiate(const Object* original, Vector3 position, Quaternion rotation) {
    PoolTemplate source(original);
    if (!source.IsAlive()) {
        Debug::LogError("The object to instantiate is null, destroyed or neither a template nor a scene object");
        return nullptr;
    }
    if (!source.Carries(PoolableObject::Type())) return source.Instantiate(position, rotation);
    Pool& pool = PoolOf(source);
    if (GameObject* copy = TakeParked(pool)) {
        // Cleared before SetActive: if OnEnable gives the copy straight back, Destroy would
        // otherwise take it for parked and ignore the call.
        if (auto* info = copy->GetComponent<PoolableObject>()) Access::inPool(*info) = false;
        Transform* t = copy->transform();
        t->SetParent(nullptr);
        t->SetPosition(position);
        t->SetRotation(rotation);
        copy->SetActive(true);
        return copy;
    }
    GameObject* copy = source.Instantiate(position, rotation);
    // Only new copies need this; a parked one kept its record from its first trip.
    if (copy) Adopt(copy, source);
    return copy;
}

void ObjectPoolController::Destroy(GameObject* object) {
    if (!IsAlive(object) || object->IsDestroyPending()) return;
    auto* info = object->GetComponent<PoolableObject>();
    Pool* pool = info ? FindPool(info->Original()) : nullptr;
    if (!pool) {
        // Not a copy of a live poolable original: there is no pool to take it.
        Object::Destroy(object);
        return;
    }
    // A second give-back would put the copy on the stack twice, and two later callers would
    // receive the same object.
    if (info->IsInPool()) return;
    Park(*pool, object, info);
}

void ObjectPoolController::Preload(const Object* original, int count) {
    PoolTemplate source(original);
    // Carries is also false for a null or destroyed original, so those end here with the warning.
    if (!source.Carries(PoolableObject::Type())) {
        Debug::LogWarning("Cannot preload '" + source.Name() + "': it is not a poolable original");
        return;
    }
    // The reference stays good while copies are made, even if their start-up code adds other
    // pools, because std::unordered_map does not move its elements on insertion.
    Pool& pool = PoolOf(source);
    // Counts what is parked already: with 3 parked and a count of 5, two copies are made; with a
    // count of 3 or less, none.
    for (int parked = ParkedCount(original); parked < count; ++parked) {
        GameObject* copy = source.Instantiate();
        if (!copy) return;
        Adopt(copy, source);
        Park(pool, copy, copy->GetComponent<PoolableObject>());
    }
}

int ObjectPoolController::ParkedCount(const Object* original) {
    Pool* pool = FindPool(original);
    if (!pool) return 0;
    int count = 0;
    for (const auto& copy : pool->parked) {
        // Entries that died while parked stay in the stack until TakeParked reaches them, so the
        // stack's size could be too high.
        if (copy && !copy->IsDestroyPending()) ++count;
    }
    return count;
}

}  // namespace engine
