/*
 * Keeps the pools in a list and in a map from template instance id to pool. Pools placed under the
 * manager beforehand are taken in by Awake; the others are made when a template is first asked
 * for. The list may hold pools that the map does not, so removal goes through both.
 */
#include "framework/pool/PoolManager.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "platform/core/GameObject.h"
#include "platform/pool/PoolTemplate.h"

namespace Modules::General::Obsolete {

PoolManager* PoolManager::Instance() {
    if (PoolManager* manager = InstanceIfExist()) return manager;
    return engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
}

void PoolManager::Awake() {
    SingletonBehaviour<PoolManager>::Awake();
    for (ObjectPool* pool : GetComponentsInChildren<ObjectPool>()) {
        // Listed before the template is checked, so a pool with a missing template, or a second
        // pool for the same one, is in pools but not in poolMap.
        pools.emplace_back(pool);
        engine::PoolTemplate source(pool->template_.get());
        if (!source.IsAlive()) {
            CustomDebug::LogError(ObjectPool::MissingTemplateMessage(pool->gameObject()), pool);
            continue;
        }
        // try_emplace keeps the first entry: if two child pools share template id 7, the first
        // stays mapped and the second is only logged.
        auto [it, added] = poolMap.try_emplace(source.get()->GetInstanceID(), pool);
        if (!added) CustomDebug::LogError("Duplicate : " + source.Name(), pool);
    }
}

engine::Transform* PoolManager::PoolObjectsRoot() {
    if (!poolObjectsRoot) poolObjectsRoot = engine::GameObject::Create(kPoolObjectsRootName)->transform();
    return poolObjectsRoot.get();
}

ObjectPool* PoolManager::PoolForObject(const engine::Object* template_) {
    engine::PoolTemplate source(template_);
    if (!source.IsAlive()) return nullptr;
    const std::int32_t id = template_->GetInstanceID();
    // The reference is tested as well as the key, so an entry whose pool was destroyed counts as
    // missing.
    if (auto it = poolMap.find(id); it != poolMap.end() && it->second) return it->second.get();
    engine::GameObject* go = engine::GameObject::Create(source.Name() + "Pool");
    go->transform()->SetParent(transform());
    auto* pool = go->AddComponent<ObjectPool>();
    pool->template_ = const_cast<engine::Object*>(template_);
    pool->autoExtend = true;
    pools.emplace_back(pool);
    // Assignment, not emplace, because a dead entry for this id may still be there and has to be
    // replaced.
    poolMap[id] = pool;
    return pool;
}

void PoolManager::RemoveObjectPool(ObjectPool* pool) {
    if (!pool) return;
    std::erase_if(pools, [pool](const engine::Ref<ObjectPool>& p) { return p.get() == pool; });
    std::erase_if(poolMap, [pool](const auto& entry) { return entry.second.get() == pool; });
}

}  // namespace Modules::General::Obsolete
