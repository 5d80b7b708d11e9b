#pragma once
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace engine::UI {

enum class RectAxis : int { Horizontal = 0, Vertical = 1 };
inline std::span<const EnumEntry<RectAxis>> EnumNames(RectAxis) {
    static constexpr EnumEntry<RectAxis> names[] = {{RectAxis::Horizontal, "Horizontal"},
                                                    {RectAxis::Vertical, "Vertical"}};
    return names;
}

// The rectangle of an engine UI element inside its parent's rectangle, in
// canvas units with y up. The anchors are fractions of the parent's
// rectangle; the element's corners lie offsetMin and offsetMax away from
// them. anchoredPosition is the pivot's offset from the anchors' point at
// the pivot fractions, sizeDelta what the element adds to the anchors' span.
//
// The parent rectangle is that of the nearest ancestor with a rectangle;
// an object without one passes its parent's on. A root canvas's own
// rectangle is the whole canvas, whatever its values say. An enabled
// LayoutElement with a preferred width or height (0 or more) sets that
// size on its axis. The Transform's position, rotation and scale play no
// part here.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    // Moves one corner and keeps the other.
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Makes the element `size` long on the axis with the anchors as they are.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rectangle relative to the pivot: (x, y) is the lower-left corner.
    Rect rect() const;
    // The rectangle in canvas units from the canvas's lower-left corner.
    Rect canvasRect() const;
    // The rectangle in screen pixels from the bottom-left corner; the
    // canvas rectangle when the element is under no canvas.
    Rect screenRect() const;

    // Where the element lies when its parent lies at `parent`, in the same
    // space.
    Rect PlaceIn(const Rect& parent) const;

    template <class V>
    void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }
};

}  // namespace engine::UI
