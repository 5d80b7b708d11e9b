/*
 * Turns the factor f passed to TweenUpdateRuntime into a scene value between a begin and an end:
 * camera view, ambient light, material transparency, particle size, texture offset or layout cell
 * size. An update whose camera, renderer or other target is missing changes nothing. The static
 * starters take the present value as the begin, set the requested end and hand the tween to
 * StartTween, so the change sets out from where the value stands.
 */
#include "guikit/tweens/SceneTweens.h"

#include "guikit/layout/GUILayouter.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/Renderer.h"

namespace Modules::Legacy::Tweens {

void TweenFOV::Update() {
    // Called on each Update ahead of the tween's own step, so the callback sees the field of view
    // as the previous step left it. The copy lets it replace or clear OnFovUpdate while it runs.
    if (OnFovUpdate) {
        const engine::Action<> update = OnFovUpdate;
        update();
    }
    Tweener::Update();
}

// Unclamped, so a factor outside 0 to 1 overshoots: from 60 to 40 degrees, f = 1.1 gives 38.
void TweenFOV::TweenUpdateRuntime(float f, bool) {
    if (auto* camera = GetComponent<engine::Camera>())
        camera->fieldOfView = engine::Mathf::LerpUnclamped(beginFOV, endFOV, f);
}

void TweenCameraSize::TweenUpdateRuntime(float f, bool) {
    if (auto* camera = GetComponent<engine::Camera>())
        camera->orthographicSize = engine::Mathf::LerpUnclamped(beginSize, endSize, f);
}

void TweenCameraHeight::TweenUpdateRuntime(float f, bool) {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    const float h = engine::Mathf::LerpUnclamped(beginHeight, endHeight, f);
    // Centres the view vertically at full width: a height of 0.8 leaves 0.1 free below and above,
    // giving the rect (0, 0.1, 1, 0.8).
    camera->rect = engine::Rect(0.0f, (1.0f - h) * 0.5f, 1.0f, h);
}

void TweenAmbientLight::TweenUpdateRuntime(float f, bool) {
    engine::RenderSettings::SetAmbientLight(engine::Color::Lerp(beginColor, endColor, f));
}

// Ambient light belongs to the whole scene, so the object only carries the tween and two such
// tweens running at once would overwrite each other.
TweenAmbientLight* TweenAmbientLight::SetGlobalAmbientColor(engine::GameObject* object, engine::Color color,
                                                            float duration) {
    auto* tween = InitGO<TweenAmbientLight>(object);
    tween->beginColor = engine::RenderSettings::ambientLight();
    tween->endColor = color;
    return StartTween(tween, duration);
}

void TweenMaterialTransparency::Awake() {
    // The id is looked up once here, before the base Awake, so that updates need not search by
    // name.
    propertyId = engine::Material::PropertyToID(shaderTransparencyId);
    Tweener::Awake();
}

// An assigned materialOwner wins over the renderer on the tween's own object.
engine::Renderer* TweenMaterialTransparency::Owner() const {
    return materialOwner ? materialOwner.get() : GetComponent<engine::Renderer>();
}

void TweenMaterialTransparency::TweenUpdateRuntime(float f, bool) {
    engine::Renderer* renderer = Owner();
    if (!renderer || !renderer->sharedMaterial()) return;
    // Writes to the shared material itself, so other renderers that use the same material change
    // with it.
    renderer->sharedMaterial()->SetFloat(propertyId,
                                         engine::Mathf::LerpUnclamped(beginTransparency, endTransparency, f));
}

TweenMaterialTransparency* TweenMaterialTransparency::SetTransparency(engine::GameObject* object, float transparency,
                                                                      float duration) {
    auto* tween = InitGO<TweenMaterialTransparency>(object);
    engine::Renderer* renderer = tween->Owner();
    // Reads through propertyId, so the tween's Awake must have run by now. Without a renderer or
    // material the start is 0.
    tween->beginTransparency =
        renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->GetFloat(tween->propertyId) : 0.0f;
    tween->endTransparency = transparency;
    return StartTween(tween, duration);
}

engine::ParticleSystem* TweenParticleSystemStartSize::System() const {
    return particleSystem ? particleSystem.get() : GetComponent<engine::ParticleSystem>();
}

// Assigning a plain number replaces whatever start size the system had.
void TweenParticleSystemStartSize::TweenUpdateRuntime(float f, bool) {
    if (engine::ParticleSystem* system = System())
        system->main.startSize = engine::Mathf::LerpUnclamped(beginSize, endSize, f);
}

TweenParticleSystemStartSize* TweenParticleSystemStartSize::SetSize(engine::GameObject* object, float size,
                                                                    float duration) {
    auto* tween = InitGO<TweenParticleSystemStartSize>(object);
    engine::ParticleSystem* system = tween->System();
    // Only the constant part of the present start size serves as the begin; without a system it is
    // 0.
    tween->beginSize = system ? system->main.startSize.constant() : 0.0f;
    tween->endSize = size;
    return StartTween(tween, duration);
}

engine::ColorQuad* TweenTextureOffset::Quad() const {
    return colorQuad ? colorQuad.get() : GetComponent<engine::ColorQuad>();
}

void TweenTextureOffset::TweenUpdateRuntime(float f, bool) {
    if (engine::ColorQuad* quad = Quad()) {
        // The axes are mixed separately with the same factor: from (0, 0) to (1, 2), f = 0.5 gives
        // (0.5, 1).
        quad->offset = {engine::Mathf::LerpUnclamped(beginOffset.x, endOffset.x, f),
                        engine::Mathf::LerpUnclamped(beginOffset.y, endOffset.y, f)};
    }
}

TweenTextureOffset* TweenTextureOffset::SetOffset(engine::GameObject* object, engine::Vector2 offset, float duration) {
    auto* tween = InitGO<TweenTextureOffset>(object);
    engine::ColorQuad* quad = tween->Quad();
    tween->beginOffset = quad ? quad->offset : engine::Vector2{};
    tween->endOffset = offset;
    return StartTween(tween, duration);
}

// Finds the layouters to refresh by walking up from the cell's parent, so one on the cell's own
// object is passed over. The nearest becomes cellLayouter unless one was already assigned; the
// first that is a root becomes rootLayouter and ends the walk. If the nearest is itself a root, it
// fills both roles.
void TweenGUICellSize::Awake() {
    GUILayoutCell* cell = target ? target.get() : GetComponent<GUILayoutCell>();
    target = cell;
    if (cell) {
        for (engine::Transform* t = cell->transform()->parent(); t; t = t->parent()) {
            auto* layouter = t->gameObject()->GetComponent<GUILayouter>();
            if (!layouter) continue;
            if (!cellLayouter) cellLayouter = layouter;
            if (layouter->IsRootLayouter()) {
                rootLayouter = layouter;
                break;
            }
        }
    }
    Tweener::Awake();
}

void TweenGUICellSize::TweenUpdateRuntime(float f, bool) {
    if (!target) return;
    target->SetSizeValue(engine::Mathf::LerpUnclamped(beginSize, endSize, f));
    // The new size must be set before the layout runs. The root is preferred, with the nearest
    // layouter as fallback when no root was found; with neither, only the cell's size value
    // changes.
    if (rootLayouter) {
        rootLayouter->UpdateLayout();
    } else if (cellLayouter) {
        cellLayouter->UpdateLayout();
    }
}

}  // namespace Modules::Legacy::Tweens

// Registration stands outside the namespace and so needs the fully qualified class names.
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenFOV);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenCameraSize);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenCameraHeight);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenAmbientLight);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenMaterialTransparency);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenParticleSystemStartSize);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenTextureOffset);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenGUICellSize);
