#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "framework/pool/ObjectPool.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Modules::General::Obsolete {

// Keeps one pool per template, each a child object of the manager.
class PoolManager : public SingletonBehaviour<PoolManager> {
public:
    static constexpr const char* kPoolObjectsRootName = "PoolObjectsRoot";

    // The registered manager, else a new object "PoolManager" carrying one.
    static PoolManager* Instance();

    std::vector<engine::Ref<ObjectPool>> pools;
    // Template instance id -> its pool.
    std::unordered_map<std::int32_t, engine::Ref<ObjectPool>> poolMap;

    // Takes in the pools already on its object and its active children.
    void Awake() override;

    // Where copies of a pool without a Parent yet are parked; made on first use.
    engine::Transform* PoolObjectsRoot();
    // The template's pool, made (empty, growing) when missing; null for a
    // null or destroyed template.
    ObjectPool* PoolForObject(const engine::Object* template_);
    // Forgets the pool; its object and copies stay.
    void RemoveObjectPool(ObjectPool* pool);

private:
    engine::Ref<engine::Transform> poolObjectsRoot;
};

}  // namespace Modules::General::Obsolete
