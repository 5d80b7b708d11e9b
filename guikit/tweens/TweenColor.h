#pragma once
#include <array>

#include "guikit/tweens/ITweenColor.h"
#include "guikit/tweens/Tweener.h"
#include "platform/math/Color.h"

namespace engine {
class BaseSprite;
class ColorQuad;
class Renderer;
}  // namespace engine

class DrawableMesh;

namespace Modules::Legacy::Tweens {

// Tweens the colour of the first colourable thing on its target object,
// channel by channel through a mask.
class TweenColor : public Tweener {
public:
    engine::Action<> OnColorChanged;
    std::array<bool, 4> useChanelMask{true, true, true, true};  // r, g, b, a
    engine::Color beginColor{1, 1, 1, 0};
    engine::Color endColor{1, 1, 1, 1};

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("useChanelMask", useChanelMask);
        v("beginColor", beginColor);
        v("endColor", endColor);
        v("target", target);
    }

    void Awake() override;

    engine::GameObject* Target() const;
    // Resolves the colour target again.
    void SetTarget(engine::GameObject* object);
    engine::Color CurrentColor() const;
    bool IsOnlyAlphaTween() const {
        return !useChanelMask[0] && !useChanelMask[1] && !useChanelMask[2] && useChanelMask[3];
    }
    bool IsReferenceSetUp() const;

    static TweenColor* SetColor(engine::GameObject* object, engine::Color color, float duration);

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;

private:
    void Resolve(bool force);
    engine::Color Masked(engine::Color value, engine::Color current) const;

    engine::Ref<engine::GameObject> target;  // else the own object
    bool resolved = false;
    engine::Ref<engine::BaseSprite> sprite;
    engine::Ref<engine::ColorQuad> colorQuad;
    engine::Ref<::DrawableMesh> drawableMesh;
    // A bare mesh renderer: written through its own material copy, since the
    // shared one may be shared by every label of a font.
    engine::Ref<engine::Renderer> meshRenderer;
    engine::Ref<engine::Component> colorComponent;
    ITweenColor* tweenColor = nullptr;
};

}  // namespace Modules::Legacy::Tweens
