#pragma once
#include <functional>
#include <memory>

#include "platform/core/Delegate.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

namespace engine {

class Object;
class Transform;

namespace detail {
struct TweenCore;
}

// A handle to one tween; copies share it. A default-made handle is empty
// and every call on it does nothing.
class Tweener {
public:
    Tweener() = default;

    Tweener& SetEase(Ease ease);
    // A curve from the time fraction (0..1) to the value fraction; it may
    // leave 0..1 (overshoot). Replaces the ease.
    Tweener& SetEase(std::function<float(float)> curve);
    // Runs on unscaled time, so it goes on while the time scale is 0.
    Tweener& SetUnscaledTime(bool unscaled = true);
    Tweener& OnComplete(Action<> callback);
    // Binds to an object: once it is destroyed the tween is killed without
    // completing. Transform tweens are bound to their transform already.
    Tweener& SetTarget(const Object* target);

    // Stops the tween; with `complete` it first jumps to the end value and
    // runs its completion callback. Does nothing once it has ended.
    void Kill(bool complete = false);

    // Running: neither completed nor killed.
    bool IsActive() const;
    bool IsComplete() const;
    float Elapsed() const;
    float Duration() const;
    explicit operator bool() const { return core_ != nullptr; }

private:
    friend class Tween;
    explicit Tweener(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core_;
};

// The tween library. A tween moves a value from its start to an end value
// over `duration` seconds, eased (OutQuad unless set), and runs once per
// frame after the frame's updates and routines (before LateUpdate) on scaled
// time, or unscaled time when asked. The start value is applied when the
// tween is made; the end value exactly on its last step, then the
// completion callback runs. A duration of 0 or less ends on the next frame.
// Tweens need a running engine; they end with it.
class Tween {
public:
    // Calls onValue with values from `from` to `to`.
    static Tweener Float(float from, float to, float duration, std::function<void(float)> onValue);
    // From the getter's value now to endValue, written through the setter.
    static Tweener To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tweener To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
    static Tweener To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                      float duration);
    // Tweens only the alpha of a colour.
    static Tweener Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                        float duration);
    // World position and local scale of a transform.
    static Tweener Move(Transform* transform, Vector3 endPosition, float duration);
    static Tweener Scale(Transform* transform, Vector3 endScale, float duration);

    // Kills every running tween bound to `target`; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static void KillAll(bool complete = false);
    static int ActiveCount();

private:
    static Tweener Make(std::function<void(float)> apply, float duration);
};

}  // namespace engine
