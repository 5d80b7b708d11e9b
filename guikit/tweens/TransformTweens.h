/*
 * Declares tweens that move a transform or a sprite's scale between two ends. The ends are plain
 * values, except in TweenTransform, where they are other transforms. Tweener owns the timing and
 * the ease and calls TweenUpdateRuntime with the result; Fields passes the base settings and then
 * the range to a visitor. TweenPosition is the one that also changes its own range, in Awake,
 * before any run.
 */
#pragma once
// Tweens of a transform: scale, rotation, position, a move between two
// transforms, and the kit sprite's own scale.
#include "guikit/tweens/Tweener.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/BaseSprite.h"

namespace Modules::Legacy::Tweens {

class TweenScale : public Tweener {
public:
    engine::Ref<engine::Transform> target;  // else the own transform
    // The defaults grow the object from nothing to full size, so showing the begin state with them
    // unset scales it to zero.
    engine::Vector3 beginScale{0, 0, 0};
    engine::Vector3 endScale{1, 1, 1};

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("target", target);
        v("beginScale", beginScale);
        v("endScale", endScale);
    }

    // Begins at the present scale, so beginScale is overwritten.
    static TweenScale* SetScale(engine::GameObject* object, engine::Vector3 scale, float duration);

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;
};

class TweenRotation : public Tweener {
public:
    // When empty, the object's own transform is turned.
    engine::Ref<engine::Transform> target;
    // Kept as angles and not as a quaternion so that a range can span more than one turn.
    engine::Vector3 beginRotation{0, 0, 0};  // Euler degrees
    engine::Vector3 endRotation{1, 1, 1};

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("target", target);
        v("beginRotation", beginRotation);
        v("endRotation", endRotation);
    }

    static TweenRotation* SetRotation(engine::GameObject* object, engine::Vector3 euler, float duration);

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;
};

class TweenTransform : public Tweener {
public:
    // Keeps the object's own world z while x and y move.
    bool ignoreZ = false;
    bool ignoreRotation = false;
    // Both ends must be set; a sample does nothing while either is empty.
    engine::Ref<engine::Transform> beginTransform;
    engine::Ref<engine::Transform> endTransform;

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("ignoreZ", ignoreZ);
        v("ignoreRotation", ignoreRotation);
        v("beginTransform", beginTransform);
        v("endTransform", endTransform);
    }

    static TweenTransform* SetTransform(engine::GameObject* object, engine::Transform* end, float duration);

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;
};

class TweenPosition : public Tweener {
public:
    engine::Vector3 beginPosition;
    engine::Vector3 endPosition;
    // Takes precedence over needRecalculatePositions: when true, Awake leaves both positions
    // untouched. When both flags are false, x and y are doubled in retina mode.
    bool useAbsolutePosValues = false;
    bool needRecalculatePositions = false;

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("beginPosition", beginPosition);
        v("endPosition", endPosition);
        v("useAbsolutePosValues", useAbsolutePosValues);
        v("needRecalculatePositions", needRecalculatePositions);
    }

    // Authored positions are fitted to the screen (or doubled in retina
    // mode) when made, unless they are absolute.
    void Awake() override;
    // The position is a local one, in the parent's space.
    static TweenPosition* SetPosition(engine::GameObject* object, engine::Vector3 position, float duration);

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;
};

class TweenSpriteScale : public Tweener {
public:
    engine::Ref<engine::BaseSprite> sprite;  // else the object's own
    // Both ends default to 1, so an unset tween holds the sprite at its normal scale.
    engine::Vector3 beginScale{1, 1, 1};
    engine::Vector3 endScale{1, 1, 1};

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("sprite", sprite);
        v("beginScale", beginScale);
        v("endScale", endScale);
    }

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;
};

}  // namespace Modules::Legacy::Tweens
