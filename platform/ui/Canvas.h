#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace engine::UI {

// One drawable element of a canvas: a RawImage or a Text, where it lies on
// the screen (pixels from the bottom-left) and its canvas's scale factor.
struct CanvasElement {
    Component* graphic = nullptr;
    Rect screenRect;
    float scaleFactor = 1.0f;
};

// A screen-space overlay canvas: the engine UI elements below its object
// are laid out over the whole screen and drawn above the world cameras.
// Canvases draw in the order of their sorting layer, then sortingOrder,
// then the order they were enabled in; inside one, an object before its
// children and children in their order, so the last drawn is on top.
// A canvas below another canvas is part of that one and keeps no order of
// its own.
class Canvas : public Component {
public:
    int sortingLayerID = 0;
    int sortingOrder = 0;

    // No enabled canvas above it in the hierarchy.
    bool isRootCanvas() const;
    // The root canvas this one belongs to (itself when it is one).
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit: the CanvasScaler's on the root
    // canvas's object, 1 without one.
    float scaleFactor() const;
    // The canvas in its own units: the screen divided by the scale factor.
    Vector2 size() const;

    // The root canvas an object's elements belong to: the topmost enabled
    // canvas at or above it; null when there is none.
    static Canvas* RootCanvasOf(const GameObject* object);

    // Every shown element of the shown root canvases, back to front.
    static void CollectElements(std::vector<CanvasElement>& out);
    // The topmost element under a screen point that takes the pointer
    // (raycastTarget), or null.
    static Component* RaycastTarget(Vector2 screenPosition);

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Fields(V& v) {
        v("sortingLayerID", sortingLayerID);
        v("sortingOrder", sortingOrder);
    }

private:
    std::uint64_t enableSequence_ = 0;
};

}  // namespace engine::UI
