/*
 * Works out where a canvas element lies by climbing the Transform chain to the nearest enabled
 * root canvas, then placing each rectangle inside its parent's on the way back down. Nothing is
 * cached, so each query repeats the climb and sees the current field values. The offset setters
 * rewrite sizeDelta and anchoredPosition together and leave the anchors and the pivot alone.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"

namespace engine::UI {
namespace {

[[maybe_unused]] const ComponentType& registered = RegisterComponentType<RectTransform>("UI.RectTransform");

// The rectangle an object gives its children, in canvas units.
Rect CanvasRectOf(const Transform* t) {
    const GameObject* go = t->gameObject();
    if (const Canvas* canvas = go->GetComponent<Canvas>(); canvas && canvas->enabled() && canvas->isRootCanvas()) {
        return {Vector2{}, canvas->size()};
    }
    // The climb ends at an object without a parent, which starts from a default Rect when no root
    // canvas was met.
    Rect parent = t->parent() ? CanvasRectOf(t->parent()) : Rect{};
    const RectTransform* rt = go->GetComponent<RectTransform>();
    return rt ? rt->PlaceIn(parent) : parent;
}

Vector2 ParentSize(const RectTransform& rt) {
    const Transform* parent = rt.transform()->parent();
    return parent ? CanvasRectOf(parent).size() : Vector2{};
}

}  // namespace

Vector2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }

Vector2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (Vector2{1, 1} - pivot); }

void RectTransform::SetOffsetMin(Vector2 value) {
    // The opposite corner must be read before sizeDelta changes, since it is computed from it.
    const Vector2 max = offsetMax();
    sizeDelta = max - value;
    anchoredPosition = value + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 min = offsetMin();
    sizeDelta = value - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    // With a parent 800 wide and anchors at 0.25 and 0.75 the span is 400, so a size of 500 stores
    // a sizeDelta of 100.
    sizeDelta[i] = size - ParentSize(*this)[i] * (anchorMax[i] - anchorMin[i]);
}

Rect RectTransform::PlaceIn(const Rect& parent) const {
    const Vector2 lo = parent.position() + parent.size() * anchorMin;
    const Vector2 hi = parent.position() + parent.size() * anchorMax;
    Vector2 size = hi - lo + sizeDelta;
    const LayoutElement* layout = GetComponent<LayoutElement>();
    if (layout && layout->enabled() && !layout->ignoreLayout) {
        if (layout->preferredWidth >= 0) size.x = layout->preferredWidth;
        if (layout->preferredHeight >= 0) size.y = layout->preferredHeight;
    }
    // A preferred size replaces only the size, so the element grows around its pivot. With lo 100,
    // hi 300, pivot 0.5, anchoredPosition 10 and size 50, the pivot lies at 210 and the left edge
    // at 185.
    const Vector2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    return {pivotAt - size * pivot, size};
}

Rect RectTransform::canvasRect() const { return CanvasRectOf(transform()); }

Rect RectTransform::rect() const {
    const Rect r = canvasRect();
    return {-r.size() * pivot, r.size()};
}

Rect RectTransform::screenRect() const {
    const Rect r = canvasRect();
    const Canvas* canvas = Canvas::RootCanvasOf(gameObject());
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    return {r.position() * s, r.size() * s};
}

}  // namespace engine::UI
