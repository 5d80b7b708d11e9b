#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace engine {

class Texture2D;

namespace UI {

// An engine UI picture: a texture (owned elsewhere; may be null) tinted by
// a colour, showing the uvRect part of it. On a canvas it fills its
// RectTransform's rectangle; raycastTarget lets it take the pointer.
class RawImage : public Component {
public:
    Color color = Color::white();
    Texture2D* texture = nullptr;
    Rect uvRect{0, 0, 1, 1};
    bool raycastTarget = true;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("uvRect", uvRect);
        v("raycastTarget", raycastTarget);
    }
};

}  // namespace UI
}  // namespace engine
