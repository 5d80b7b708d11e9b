/*
 * Ties a copy to its pool: finds a pool when there is none, sends the copy back and reports its
 * loss. The inPool flag stops a parked copy from being pushed again, and countedOut decides
 * whether destruction counts as a loss.
 */
#include "framework/pool/PoolableObjectInfo.h"

#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolManager.h"

namespace Modules::General::Obsolete {

const engine::ComponentType& PoolableObjectInfo::Type() {
    static const engine::ComponentType& type = engine::RegisterComponentType<PoolableObjectInfo>();
    return type;
}

namespace {
// Calls Type() during static initialisation, so registration does not wait for the first use of
// the component.
[[maybe_unused]] const engine::ComponentType& registered = PoolableObjectInfo::Type();
}  // namespace

engine::Transform* PoolableObjectInfo::CachedTransform() {
    if (!cachedTransform) cachedTransform = transform();
    return cachedTransform.get();
}

void PoolableObjectInfo::ReturnToPool() {
    if (ObjectPool* pool = poolReference.get(); pool && !inPool) pool->Push(gameObject());
}

void PoolableObjectInfo::OnDestroy() {
    if (!countedOut) return;
    // Cleared before the report, so a repeated call does not count the same loss twice.
    countedOut = false;
    if (ObjectPool* pool = poolReference.get()) pool->OnCopyDestroyedWhileOut();
}

void PoolableObjectInfo::CheckPool() {
    if (!poolReference) poolReference = PoolManager::Instance()->PoolForObject(gameObject());
}

}  // namespace Modules::General::Obsolete
