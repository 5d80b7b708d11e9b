/*
 * Owns the one manager, its named pools and the scene objects their copies hang under. The manager
 * is made on the first Instance call and dropped by the registered static reset, after which the
 * next call builds a new one. Root, Work and Idle are checked on each access, so callers should
 * ask again rather than keep the pointers.
 */
#include "framework/pooling/PoolManager.h"

#include "platform/core/StaticState.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Modules::General::Pool {
namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// static initialisers run.
std::unique_ptr<PoolManager>& instance() {
    static std::unique_ptr<PoolManager> manager;
    return manager;
}

// Destroys the manager together with its pools and their units, so a PoolManager or Pool reference
// kept across a reset dangles.
engine::StaticReset reset_{"Pool.PoolManager", [] { instance().reset(); }};

engine::Transform* MakeChild(engine::GameObject* root, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    engine::Transform* t = go->transform();
    t->SetParent(root->transform(), false);
    t->SetLocalPosition(engine::Vector3{0, 0, 0});
    t->SetLocalScale(engine::Vector3{1, 1, 1});
    t->SetLocalRotation(engine::Quaternion::identity());
    return t;
}

}  // namespace

PoolManager& PoolManager::Instance() {
    auto& manager = instance();
    if (!manager) manager = std::make_unique<PoolManager>();
    return *manager;
}

PoolManager::PoolManager() { EnsureObjects(); }

Pool& PoolManager::MakePool(std::string_view name) {
    auto it = pools_.find(name);
    if (it != pools_.end()) return *it->second;
    auto pool = std::make_unique<Pool>(std::string(name), *this);
    // Taken before the pointer is moved into the map; the Pool itself stays where it is, so the
    // reference remains valid.
    Pool& made = *pool;
    pools_.emplace(std::string(name), std::move(pool));
    return made;
}

Pool* PoolManager::FindPool(std::string_view name) const {
    auto it = pools_.find(name);
    return it == pools_.end() ? nullptr : it->second.get();
}

engine::GameObject* PoolManager::Root() {
    EnsureObjects();
    return root_.get();
}

engine::Transform* PoolManager::Work() {
    EnsureObjects();
    return work_.get();
}

engine::Transform* PoolManager::Idle() {
    EnsureObjects();
    return idle_.get();
}

void PoolManager::EnsureObjects() {
    if (root_ && work_ && idle_) return;
    // The root comes first because both children are attached to it. Each object is tested on its
    // own, so only the ones that are gone are made again.
    if (!root_) root_ = engine::GameObject::Create(RootName);
    if (!work_) work_ = MakeChild(root_.get(), WorkName);
    if (!idle_) {
        idle_ = MakeChild(root_.get(), IdleName);
        // Copies moved under this object become inactive through their parent, so a remade Idle
        // must be switched off too.
        idle_->gameObject()->SetActive(false);
    }
}

}  // namespace Modules::General::Pool
