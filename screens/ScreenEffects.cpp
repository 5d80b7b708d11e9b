/*
 * Creates particle effects for screens through the shared ParticleSystemManager, in a looping, a
 * one-shot and a hiding form. The local variants pass a zero offset and the world variants the
 * parent's position, each with the matching transform mode. The creating functions return null
 * when there is no manager or no handler, so callers have to test the result.
 */
#include "screens/ScreenEffects.h"

#include "flight/TransformMode.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

namespace ScreenEffects {

ParticleSystemHandler* CreateLocal(std::string_view name, bool isLooped, engine::Transform* parent) {
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    if (!effects) return nullptr;
    ParticleSystemHandler* handler = effects->CreateSystem(
        name, isLooped, engine::Vector3::zero(), engine::Quaternion::identity(), parent, TransformMode::Local);
    // Set after parenting, so the effect has local scale one whatever scale it had before.
    if (handler) handler->transform()->SetLocalScale(engine::Vector3::one());
    return handler;
}

ParticleSystemHandler* CreateAtWorld(std::string_view name, bool isLooped, engine::Transform* parent) {
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    if (!effects) return nullptr;
    // The position must be in world space to suit the mode passed below; without a parent it falls
    // back to the world origin.
    const engine::Vector3 at = parent ? parent->position() : engine::Vector3::zero();
    ParticleSystemHandler* handler =
        effects->CreateSystem(name, isLooped, at, engine::Quaternion::identity(), parent, TransformMode::World);
    if (handler) handler->transform()->SetLocalScale(engine::Vector3::one());
    return handler;
}

void PlayOnceLocal(std::string_view name, engine::Transform* parent) {
    if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
        effects->PlaySystemOnce(name, engine::Vector3::zero(), engine::Quaternion::identity(), parent,
                                TransformMode::Local);
    }
}

void PlayOnceAtWorld(std::string_view name, engine::Transform* parent) {
    if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
        // Read once at the start, with the world origin as the fallback for a null parent.
        const engine::Vector3 at = parent ? parent->position() : engine::Vector3::zero();
        effects->PlaySystemOnce(name, at, engine::Quaternion::identity(), parent, TransformMode::World);
    }
}

// The reference itself is kept, so the caller can activate the same effect again later. An empty
// reference is ignored.
void ClearAndHide(engine::Ref<ParticleSystemHandler>& handler) {
    if (!handler) return;
    handler->Clear();
    handler->gameObject()->SetActive(false);
}

}  // namespace ScreenEffects
