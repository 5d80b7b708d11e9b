/*
 * Finds one colourable component on a target object and blends its colour. Resolve caches the
 * candidates, and reading and writing then test them in the same order: sprite, quad, drawable
 * mesh, bare mesh renderer, then an ITweenColor component. A sample blends begin and end, replaces
 * the masked-off channels with the current ones, writes the result and raises OnColorChanged.
 * SetTarget and SetColor force a new lookup; otherwise the first one stands.
 */
#include "guikit/tweens/TweenColor.h"

#include "framework/CustomDebug.h"
#include "guikit/utilities/DrawableMesh.h"
#include "platform/graphics/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/BaseSprite.h"
#include "platform/sprites/ColorQuad.h"

ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenColor);

namespace Modules::Legacy::Tweens {

void TweenColor::Awake() {
    Resolve(false);
    Tweener::Awake();
}

// A target that has been destroyed counts as empty, so the tween falls back to its own object.
engine::GameObject* TweenColor::Target() const { return target ? target.get() : gameObject(); }

void TweenColor::SetTarget(engine::GameObject* object) {
    // Null is allowed and returns the tween to its own object.
    target = object;
    Resolve(true);
}

void TweenColor::Resolve(bool force) {
    if (resolved && !force) return;
    // Set even when nothing is found, so a component added later goes unnoticed until a forced
    // lookup.
    resolved = true;
    engine::GameObject* go = Target();
    sprite = go->GetComponent<engine::BaseSprite>();
    colorQuad = go->GetComponent<engine::ColorQuad>();
    drawableMesh = go->GetComponent<DrawableMesh>();
    tweenColor = go->GetComponent<ITweenColor>();
    // The interface pointer is raw and cannot tell that its object has died. The Ref to the same
    // object as a Component can, so the two are tested together before use.
    colorComponent = tweenColor ? dynamic_cast<engine::Component*>(tweenColor) : nullptr;
    meshRenderer = nullptr;
    // The mesh renderer is a last resort. A material without _Color leaves it null, so samples
    // then write no colour.
    if (!sprite && !colorQuad && !drawableMesh && !tweenColor) {
        if (auto* renderer = go->GetComponent<engine::MeshRenderer>()) {
            const auto& shared = renderer->sharedMaterial();
            if (!shared || !shared->HasProperty("_Color")) {
                CustomDebug::LogWarning("Wrong material!", this);
            } else {
                meshRenderer = renderer;
            }
        }
    }
}

bool TweenColor::IsReferenceSetUp() const {
    // Reports on the cached lookup without making one, so it is false before the first Resolve.
    return sprite || colorQuad || drawableMesh || meshRenderer || (colorComponent && tweenColor);
}

engine::Color TweenColor::CurrentColor() const {
    if (sprite) return sprite->color();
    if (colorQuad) return colorQuad->TintColor();
    if (drawableMesh) return drawableMesh->Color();
    if (meshRenderer && meshRenderer->sharedMaterial()) return meshRenderer->sharedMaterial()->GetColor("_Color");
    if (colorComponent && tweenColor) return tweenColor->Color();
    // With nothing to read from, opaque black stands in.
    return engine::Color(0, 0, 0, 1);
}

engine::Color TweenColor::Masked(engine::Color value, engine::Color current) const {
    // For an alpha-only mask, value (1, 0, 0, 0.5) over current (0.2, 0.3, 0.4, 1) gives (0.2,
    // 0.3, 0.4, 0.5).
    return {useChanelMask[0] ? value.r : current.r, useChanelMask[1] ? value.g : current.g,
            useChanelMask[2] ? value.b : current.b, useChanelMask[3] ? value.a : current.a};
}

void TweenColor::TweenUpdateRuntime(float f, bool) {
    Resolve(false);
    const engine::Color value =
        engine::Color(beginColor.r + (endColor.r - beginColor.r) * f, beginColor.g + (endColor.g - beginColor.g) * f,
                      beginColor.b + (endColor.b - beginColor.b) * f, beginColor.a + (endColor.a - beginColor.a) * f);
    // The current colour is read again at each sample, so masked-off channels keep changes made
    // elsewhere during the run.
    const engine::Color color = Masked(value, CurrentColor());
    if (sprite) {
        // The enabled flag follows alpha: 0.005 switches the sprite off, and a later sample above
        // 0.01 switches it on again, whoever disabled it.
        sprite->SetColor(color);
        // No batch draws this sprite: an invisible one costs no draw.
        sprite->SetEnabled(color.a > 0.01f);
    } else if (colorQuad) {
        colorQuad->SetTintColor(color);
    } else if (drawableMesh) {
        drawableMesh->SetColor(color);
    } else if (meshRenderer) {
        // The renderer's own copy (made on first use), never the shared material.
        meshRenderer->material()->SetColor("_Color", color);
    } else if (colorComponent && tweenColor) {
        tweenColor->SetColor(color);
    }
    if (OnColorChanged) {
        // Copied so that a listener which reassigns OnColorChanged does not destroy the function
        // being run.
        const engine::Action<> changed = OnColorChanged;
        changed();
    }
}

TweenColor* TweenColor::SetColor(engine::GameObject* object, engine::Color color, float duration) {
    auto* tween = InitGO<TweenColor>(object);
    // Forced, since the object's components may have changed since an earlier run; it must precede
    // CurrentColor, which reads the cached ones.
    tween->Resolve(true);
    tween->beginColor = tween->CurrentColor();
    tween->endColor = color;
    tween->duration = duration;
    tween->SetIsReversed(false);
    tween->SetEnabled(true);
    return tween;
}

}  // namespace Modules::Legacy::Tweens
