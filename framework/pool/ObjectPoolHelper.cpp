/*
 * Hands out copies of a template and takes them back, choosing between a pool and a plain
 * instantiate. Cloning finds the pool, pops from it and falls back to an unpooled copy when that
 * gives nothing. Returning looks only at the PoolableObjectInfo on the copy, not at how the copy
 * was made.
 */
#include "framework/pool/ObjectPoolHelper.h"

#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolableObjectInfo.h"
#include "platform/core/Application.h"
#include "platform/pool/PoolTemplate.h"

namespace Modules::General::Obsolete {

namespace {
ObjectPool* PoolForClone(const engine::Object* template_, const engine::PoolTemplate& source, bool autocreatepool) {
    // A scene object used as template keeps its pool in its own info; a
    // loaded template's info is only data, so its pool is the manager's.
    if (auto* go = dynamic_cast<const engine::GameObject*>(template_)) {
        if (auto* info = go->GetComponent<PoolableObjectInfo>()) {
            // Has to come before GetPool: a template that was never cloned has an empty
            // poolReference, and the clone would end up as a plain copy. autocreatepool plays no
            // part on this path.
            info->CheckPool();
            return info->GetPool();
        }
    } else if (source.Carries(PoolableObjectInfo::Type())) {
        return PoolManager::Instance()->PoolForObject(template_);
    }
    return autocreatepool ? PoolManager::Instance()->PoolForObject(template_) : nullptr;
}
}  // namespace

engine::GameObject* ObjectPoolHelper::Clone(const engine::Object* template_, bool autocreatepool,
                                            const engine::Action<engine::GameObject*>& preAction) {
    engine::PoolTemplate source(template_);
    if (!source.IsAlive()) return nullptr;
    engine::GameObject* copy = nullptr;
    // Outside play no pool is looked up or made, so copy stays null and the plain path below makes
    // it.
    if (engine::Application::isPlaying()) {
        if (ObjectPool* pool = PoolForClone(template_, source, autocreatepool)) copy = pool->Pop(preAction);
    }
    if (!copy) {
        copy = source.Instantiate();
        if (copy) copy->SetName(source.Name());
    }
    return copy;
}

void ObjectPoolHelper::ReturnToPool(engine::GameObject* copy) {
    if (!engine::IsAlive(copy)) return;
    if (auto* info = copy->GetComponent<PoolableObjectInfo>()) {
        info->ReturnToPool();
    } else {
        engine::Object::Destroy(copy);
    }
}

}  // namespace Modules::General::Obsolete
