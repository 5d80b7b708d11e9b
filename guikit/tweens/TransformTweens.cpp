/*
 * Applies the shaped factor from Tweener::Sample to a transform or sprite. The static setters
 * share one path: InitGO finds or adds the tween and puts its factor at 0, the present value
 * becomes the begin, the argument becomes the end, and StartTween enables it. From then on
 * Tweener::Update drives the samples. A reused component keeps its other settings, such as its
 * target, ease, delay and finish callbacks.
 */
#include "guikit/tweens/TransformTweens.h"

#include "guikit/screen/SizeHelper.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/BaseSprite.h"
#include "platform/sprites/SpriteKit.h"

namespace Modules::Legacy::Tweens {

using engine::Vector3;

void TweenScale::TweenUpdateRuntime(float f, bool) {
    engine::Transform* t = target ? target.get() : transform();
    // Unclamped because an animation curve may overshoot: from 0 to 1, a curve value of 1.2 gives
    // a scale of 1.2 before it settles.
    t->SetLocalScale(Vector3::LerpUnclamped(beginScale, endScale, f));
}

TweenScale* TweenScale::SetScale(engine::GameObject* object, Vector3 scale, float duration) {
    auto* tween = InitGO<TweenScale>(object);
    // Read from the same transform that the samples write, so a run started in the middle of
    // another continues from the scale reached so far.
    tween->beginScale = (tween->target ? tween->target.get() : tween->transform())->localScale();
    tween->endScale = scale;
    return StartTween(tween, duration);
}

void TweenRotation::TweenUpdateRuntime(float f, bool) {
    engine::Transform* t = target ? target.get() : transform();
    // The angles are interpolated one axis at a time and only then made a quaternion, so the path
    // follows the numbers, not the shortest arc: 350 to 10 passes through 180 at f = 0.5, and 0 to
    // 720 makes two full turns.
    t->SetLocalRotation(engine::Quaternion::Euler(Vector3::LerpUnclamped(beginRotation, endRotation, f)));
}

TweenRotation* TweenRotation::SetRotation(engine::GameObject* object, Vector3 euler, float duration) {
    auto* tween = InitGO<TweenRotation>(object);
    tween->beginRotation = (tween->target ? tween->target.get() : tween->transform())->localEulerAngles();
    tween->endRotation = euler;
    return StartTween(tween, duration);
}

void TweenTransform::TweenUpdateRuntime(float f, bool) {
    // Both ends are read live at each sample, so the tween follows them if they move; with either
    // one gone the object stays where it is.
    if (!beginTransform || !endTransform) return;
    engine::Transform* t = transform();
    // World positions, weighted by hand: f = 0.25 takes three quarters of the begin and one
    // quarter of the end.
    Vector3 p = beginTransform->position() * (1.0f - f) + endTransform->position() * f;
    if (ignoreZ) p.z = t->position().z;
    t->SetPosition(p);
    if (ignoreRotation) {
        // The object takes the begin's rotation here; it does not keep its own.
        t->SetRotation(beginTransform->rotation());
    } else {
        t->SetRotation(
            engine::Quaternion::Euler(beginTransform->eulerAngles() * (1.0f - f) + endTransform->eulerAngles() * f));
    }
}

TweenTransform* TweenTransform::SetTransform(engine::GameObject* object, engine::Transform* end, float duration) {
    auto* tween = InitGO<TweenTransform>(object);
    tween->beginTransform = object->transform();
    tween->endTransform = end;
    return StartTween(tween, duration);
}

void TweenPosition::Awake() {
    // Converts the authored fields in place, so a second run would convert them again. It must
    // come before Tweener::Awake, which may sample the begin position at once. Fitting to the
    // screen takes precedence over retina doubling, which leaves z alone: (10, 20, 5) becomes (20,
    // 40, 5).
    if (!useAbsolutePosValues) {
        if (needRecalculatePositions) {
            beginPosition =
                SizeHelper::RecalculatePosition(beginPosition, SizeFactor::TwoFactor, RoundFloatEnum::DontRoundFloat);
            endPosition =
                SizeHelper::RecalculatePosition(endPosition, SizeFactor::TwoFactor, RoundFloatEnum::DontRoundFloat);
        } else if (engine::SpriteKit::IsRetina()) {
            beginPosition = {beginPosition.x * 2.0f, beginPosition.y * 2.0f, beginPosition.z};
            endPosition = {endPosition.x * 2.0f, endPosition.y * 2.0f, endPosition.z};
        }
    }
    Tweener::Awake();
}

void TweenPosition::TweenUpdateRuntime(float f, bool) {
    transform()->SetLocalPosition(Vector3::LerpUnclamped(beginPosition, endPosition, f));
}

TweenPosition* TweenPosition::SetPosition(engine::GameObject* object, Vector3 position, float duration) {
    auto* tween = InitGO<TweenPosition>(object);
    tween->beginPosition = object->transform()->localPosition();
    tween->endPosition = position;
    return StartTween(tween, duration);
}

void TweenSpriteScale::TweenUpdateRuntime(float f, bool) {
    engine::BaseSprite* s = sprite ? sprite.get() : GetComponent<engine::BaseSprite>();
    // An object without a sprite is passed over quietly; the tween still runs and finishes.
    if (s) s->SetScale(Vector3::LerpUnclamped(beginScale, endScale, f));
}

}  // namespace Modules::Legacy::Tweens

// The namespace is closed above, so these names are fully qualified.
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenScale);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenRotation);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenTransform);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenPosition);
ENGINE_REGISTER_COMPONENT(Modules::Legacy::Tweens::TweenSpriteScale);
