#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/graphics/Texture2D.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace engine {
namespace UI {

// An engine UI picture: a texture (shared; may be null) tinted by a colour,
// showing the uvRect part of it; without a texture the colour fills it. On
// a canvas it fills its RectTransform's rectangle; raycastTarget lets it
// take the pointer. In templates "texture" names a picture of textures/.
class RawImage : public Component {
public:
    Color color = Color::white();
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};
    bool raycastTarget = true;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("texture", texture);
        v("uvRect", uvRect);
        v("raycastTarget", raycastTarget);
    }
};

}  // namespace UI
}  // namespace engine
