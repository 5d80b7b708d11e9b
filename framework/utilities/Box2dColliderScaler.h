#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/RectTransform.h"

namespace Modules::General::Utilities {

// Keeps a 2D box collider as large as its rectangle, centred on it.
class Box2dColliderScaler : public engine::Component {
public:
    engine::Ref<engine::UI::RectTransform> rootTransform;
    engine::Ref<engine::BoxCollider2D> rootCollider;

    // Takes the object's own rectangle and collider where none is set, then
    // sizes the collider.
    void Reset();
    // The rectangle's size changed: the collider follows when both are set.
    void OnRectTransformDimensionsChange();

    // The engine sends no size notice, so the rectangle is watched here.
    void LateUpdate() override;

private:
    engine::Rect lastRect_{0, 0, -1, -1};
};

}  // namespace Modules::General::Utilities
