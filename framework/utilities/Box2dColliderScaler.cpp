/*
 * Copies a rectangle's size and centre onto a 2D box collider. Reset fills in missing references
 * and runs the copy once; LateUpdate repeats it when the rectangle differs from the one last
 * copied.
 */
#include "framework/utilities/Box2dColliderScaler.h"

#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Modules::General::Utilities::Box2dColliderScaler);

namespace Modules::General::Utilities {

void Box2dColliderScaler::Reset() {
    if (!rootTransform) rootTransform = GetComponent<engine::UI::RectTransform>();
    if (!rootCollider) rootCollider = GetComponent<engine::BoxCollider2D>();
    OnRectTransformDimensionsChange();
}

void Box2dColliderScaler::OnRectTransformDimensionsChange() {
    engine::UI::RectTransform* rect = rootTransform.get();
    engine::BoxCollider2D* collider = rootCollider.get();
    if (!rect || !collider) return;
    const engine::Rect r = rect->rect();
    // Recorded only once both references are present, so a rectangle seen without a collider still
    // counts as changed and LateUpdate keeps trying.
    lastRect_ = r;
    collider->SetSize(r.size());
    collider->SetOffset(r.center());
}

void Box2dColliderScaler::LateUpdate() {
    engine::UI::RectTransform* rect = rootTransform.get();
    if (!rect || rect->rect() == lastRect_) return;
    OnRectTransformDimensionsChange();
}

}  // namespace Modules::General::Utilities
