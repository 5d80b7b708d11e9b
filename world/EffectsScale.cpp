/*
 * Adjusts particle effects in three independent components. EffectsScale multiplies transforms,
 * particle settings and trail widths by a screen factor, choosing Awake or OnEnable by a flag and
 * remembering that it has run. ParticleSystemColor reads and writes start colours through a list
 * it gathers on first use. EffectsCreator spawns a named effect under its own transform, with the
 * same choice between Awake and OnEnable.
 */
#include "world/EffectsScale.h"

#include "flight/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/particles/TrailRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "screens/GUIManager.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(EffectsScale);
ENGINE_REGISTER_COMPONENT(ParticleSystemColor);
ENGINE_REGISTER_COMPONENT(EffectsCreator);

namespace {

void ScaleCurve(engine::MinMaxCurve& c, float m) {
    // The constants and the curve multiplier are all scaled, so the result does not depend on
    // which of them the curve uses: constants 2 and 4 with factor 1.5 become 3 and 6.
    c.constantMin *= m;
    c.constantMax *= m;
    c.curveMultiplier *= m;
}

void ScaleShape(engine::ParticleSystemShapeModule& s, float m) {
    using T = engine::ParticleSystemShapeType;
    // Each group scales just the fields listed for its shape; a box, for instance, changes its
    // scale and leaves the radius alone.
    switch (s.shapeType) {
        case T::Sphere:
        case T::Hemisphere:
        case T::SingleSidedEdge:
            s.radius *= m;
            ScaleCurve(s.radiusSpeed, m);
            s.radiusSpread *= m;
            s.radiusThickness *= m;
            break;
        case T::Cone:
        case T::ConeVolume:
            ScaleCurve(s.arcSpeed, m);
            s.length *= m;
            s.radius *= m;
            ScaleCurve(s.radiusSpeed, m);
            s.radiusSpread *= m;
            s.radiusThickness *= m;
            break;
        case T::Circle:
            ScaleCurve(s.arcSpeed, m);
            s.radius *= m;
            ScaleCurve(s.radiusSpeed, m);
            s.radiusSpread *= m;
            s.radiusThickness *= m;
            break;
        case T::Box:
        case T::BoxShell:
        case T::BoxEdge:
            s.scale = s.scale * m;
            break;
        case T::Mesh:
        case T::MeshRenderer:
        case T::SkinnedMeshRenderer:
            s.scale = s.scale * m;
            s.normalOffset *= m;
            break;
        case T::Donut:
            ScaleCurve(s.arcSpeed, m);
            s.arcSpread *= m;
            s.radius *= m;
            s.radiusThickness *= m;
            s.donutRadius *= m;
            break;
        // Shapes not named above get a broad set of fields scaled, covering size, length, radius
        // and speeds.
        default:
            s.scale = s.scale * m;
            ScaleCurve(s.arcSpeed, m);
            s.length *= m;
            s.normalOffset *= m;
            s.radius *= m;
            ScaleCurve(s.radiusSpeed, m);
            s.radiusSpread *= m;
            break;
    }
}

}  // namespace

void EffectsScale::Awake() {
    if (isScaleOnAwake) Scale();
}

void EffectsScale::OnEnable() {
    // Enabling can happen many times, but the isScaled check in Scale lets only the first one
    // through.
    if (!isScaleOnAwake) Scale();
}

void EffectsScale::Scale() {
    if (isScaled) return;
    // The flag picks the factor's source: the GUI multiplier for interface effects, the game
    // multiplier for the rest.
    Scale(isGUIEffect ? GUIManager::GUIMultiplier() : GameManager::GameMultiplier());
}

void EffectsScale::Scale(float m) {
    // Setting the flag here means a direct call with a factor also blocks the automatic scaling.
    // This overload does not test the flag itself, so calling it twice with 2 scales by 4.
    isScaled = true;
    engine::Transform* t = transform();
    if (isNeedScaleTransform) {
        const engine::Vector3 s = t->localScale();
        // With isZScale off, a scale of (1, 1, 1) and factor 2 becomes (2, 2, 1).
        t->SetLocalScale({s.x * m, s.y * m, isZScale ? s.z * m : s.z});
    }
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) {
        ScaleCurve(ps->main.startSpeed, m);
        ScaleCurve(ps->main.gravityModifier, m);
        if (isNeedScaleStartSize) ScaleCurve(ps->main.startSize, m);
        if (ps->velocityOverLifetime.enabled) {
            ScaleCurve(ps->velocityOverLifetime.x, m);
            ScaleCurve(ps->velocityOverLifetime.y, m);
            ScaleCurve(ps->velocityOverLifetime.z, m);
        }
        if (ps->shape.enabled) ScaleShape(ps->shape, m);
        // Offsets grow with the effect, so its parts keep their relative spacing.
        if (isChildrenPositionScale) ps->transform()->SetLocalPosition(ps->transform()->localPosition() * m);
        // Only a system that was already playing is restarted, after all its settings have
        // changed; a stopped one stays stopped.
        if (ps->isPlaying()) {
            ps->Stop();
            ps->Play();
        }
    }
    for (engine::TrailRenderer* trail : GetComponentsInChildren<engine::TrailRenderer>(true)) {
        trail->startWidth *= m;
        trail->endWidth *= m;
    }
}

const std::vector<engine::ParticleSystem*>& ParticleSystemColor::Systems() {
    // The list is gathered once, even if it turns out empty, so systems added later are not picked
    // up.
    if (!systemsCached) {
        if (isNeedApplyToAllChildrens) {
            cachedSystems = GetComponentsInChildren<engine::ParticleSystem>(true);
        } else {
            for (const auto& system : affectedParticleSystems) {
                // Null entries are dropped here, which lets Color and SetColor use the pointers
                // without checks.
                if (system) cachedSystems.push_back(system.get());
            }
        }
        systemsCached = true;
    }
    return cachedSystems;
}

engine::Color ParticleSystemColor::Color() {
    const auto& systems = Systems();
    // Only the first system is read, so the answer stands for the whole group only while all share
    // one colour, as they do after SetColor.
    return systems.empty() ? engine::Color::white() : systems.front()->main.startColor.color();
}

void ParticleSystemColor::SetColor(engine::Color color) {
    for (engine::ParticleSystem* ps : Systems()) ps->main.startColor.SetColor(color);
}

void EffectsCreator::Awake() {
    if (isCreateOnAwake) CreateEffect();
}

void EffectsCreator::OnEnable() {
    // Unlike the Awake path this one can be reached repeatedly, so isCreated keeps it to a single
    // effect.
    if (!isCreateOnAwake && !isCreated) CreateEffect();
}

void EffectsCreator::CreateEffect() {
    // Set before the attempt, so a creation that returns null is not retried on the next enable.
    isCreated = true;
    ParticleSystemHandler* fx = ParticleSystemManager::Instance()->CreateSystem(
        effectName, isLooped, {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(), transform(), TransformMode::Local);
    // Applied after creation because the scale is not among the arguments of CreateSystem.
    if (fx) fx->transform()->SetLocalScale(targetLocalScale);
}
