/*
 * Puts transforms into a known state, in local or in world terms, and passes destruction on to the
 * engine. The transform helpers return without touching anything when the object is null or
 * destroyed. GlobalReset relies on SetGlobalScale for its last step, because the engine offers a
 * world scale here only for reading.
 */
#include "framework/utilities/EngineClassesExtension.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/RectTransform.h"

namespace EngineClassesExtension {

void FillParent(engine::Transform* transform) {
    if (!engine::IsAlive(transform)) return;
    auto* rect = transform->gameObject()->GetComponent<engine::UI::RectTransform>();
    if (!rect) return;
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    transform->SetLocalScale(engine::Vector3::one());
}

void SafeDestroy(engine::Object* o) { engine::Object::Destroy(o); }

void LocalReset(engine::Transform* transform, float z) {
    if (!engine::IsAlive(transform)) return;
    transform->SetLocalPosition({0.0f, 0.0f, z});
    transform->SetLocalRotation(engine::Quaternion::identity());
    transform->SetLocalScale(engine::Vector3::one());
}

void GlobalReset(engine::Transform* transform, float z) {
    if (!engine::IsAlive(transform)) return;
    transform->SetPosition({0.0f, 0.0f, z});
    transform->SetRotation(engine::Quaternion::identity());
    SetGlobalScale(transform, engine::Vector3::one());
}

void SetGlobalScale(engine::Transform* transform, engine::Vector3 scale) {
    if (!engine::IsAlive(transform)) return;
    // With a local scale of 1, the lossy scale read next is the parents' share alone and can be
    // divided out: parents at 2 and a wanted 1 give a local 0.5.
    transform->SetLocalScale(engine::Vector3::one());
    engine::Vector3 lossy = transform->lossyScale();
    for (int i = 0; i < 3; ++i) {
        if (engine::Mathf::Approximately(lossy[i], 0.0f)) lossy[i] = engine::Mathf::Epsilon;
    }
    transform->SetLocalScale({scale.x / lossy.x, scale.y / lossy.y, scale.z / lossy.z});
}

}  // namespace EngineClassesExtension
