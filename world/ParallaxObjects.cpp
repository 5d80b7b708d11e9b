/*
 * Shifts a list of transforms by an offset the caller passes in, each scaled by its own
 * coefficient. Adding also re-parents the transform; removing only drops the entry.
 */
#include "world/ParallaxObjects.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ParallaxObjects);

void ParallaxObjects::AddParallaxObject(engine::Transform* objectTransform, float speedCoefficient) {
    if (!objectTransform) return;
    // A transform added twice gets two entries and so moves by the sum of both coefficients.
    parallaxObjects.push_back({speedCoefficient, engine::Ref<engine::Transform>(objectTransform)});
    objectTransform->SetParent(transform());
}

bool ParallaxObjects::RemoveParallaxObject(engine::Transform* objectTransform) {
    for (auto it = parallaxObjects.begin(); it != parallaxObjects.end(); ++it) {
        if (it->transform.get() == objectTransform) {
            parallaxObjects.erase(it);
            return true;
        }
    }
    return false;
}

void ParallaxObjects::UpdateParallaxObjects(float, engine::Vector2 offset) {
    // Last to first, dropping the objects that are gone.
    for (std::size_t i = parallaxObjects.size(); i-- > 0;) {
        engine::Transform* t = parallaxObjects[i].transform.get();
        if (!t) {
            // Going backwards, the erase shifts only entries already handled, so the lower indices
            // stay right.
            parallaxObjects.erase(parallaxObjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float k = parallaxObjects[i].speedCoefficient;
        // An offset of (2, 1) with k = 0.5 moves the object by (1, 0.5); z is kept.
        t->SetPosition(t->position() + engine::Vector3{offset.x * k, offset.y * k, 0.0f});
    }
}
