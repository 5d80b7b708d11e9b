/*
 * Keeps the running tweens in one list that a frame hook steps. A factory packs the start and end
 * values into an apply closure, Make writes the start value and hands the shared core to the
 * runner, and the returned Tweener holds the same core, so its setters change a tween that is
 * already listed. Each step advances the elapsed time, shapes the fraction through the ease or
 * curve and calls the closure. Ending a tween clears its active flag; the entry leaves the list
 * later, so callbacks may start or kill tweens while the list is being walked.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace engine {

namespace detail {

// The state of one tween, shared by the runner's list and the Tweener handles, so a handle can
// still be asked about a tween that has left the list.
struct TweenCore {
    std::function<void(float)> apply;  // value fraction -> writes the value
    float duration = 0.0f;
    float elapsed = 0.0f;
    Ease ease = kDefaultEase;
    std::function<float(float)> curve;
    bool unscaled = false;
    Action<> onComplete;
    Ref<Object> target;
    // Tells a tween that never had a target from one whose target was destroyed; the Ref is null
    // in both cases.
    bool bound = false;
    bool active = true;
    // Set by Finish alone; a tween killed without completing ends with both active and complete
    // false.
    bool complete = false;

    // A custom curve wins over the ease, and its result is not clamped.
    float Fraction(float t) const { return curve ? curve(t) : Evaluate(ease, t); }
};

}  // namespace detail

namespace {

using detail::TweenCore;

// The running tweens, stepped by a frame hook of the running engine.
class TweenRunner {
public:
    static TweenRunner& Get() {
        // Never destroyed: an engine outliving static destruction may still
        // drop its hook and call back here.
        static TweenRunner* runner = new TweenRunner();
        return *runner;
    }

    void Add(std::shared_ptr<TweenCore> core) {
        EnsureHook();
        tweens_.push_back(std::move(core));
    }

    void Step() {
        iterating_ = true;
        const std::size_t count = tweens_.size();  // tweens made meanwhile start next frame
        for (std::size_t i = 0; i < count; ++i) {
            // A copy, because apply or a callback may add a tween and make the vector reallocate;
            // it also keeps the core alive through this pass.
            std::shared_ptr<TweenCore> c = tweens_[i];
            if (!c->active) continue;
            // Checked before apply, so a tween whose target is gone ends without another write and
            // without its completion callback.
            if (c->bound && !c->target) {
                c->active = false;
                continue;
            }
            c->elapsed += c->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
            // A duration of 0 or less goes straight to the end instead of dividing by it. With a
            // duration of 0.5 and 0.6 elapsed the ratio 1.2 is cut to 1, so the last step lands on
            // the end.
            float t = c->duration > 0.0f ? Mathf::Min(1.0f, c->elapsed / c->duration) : 1.0f;
            c->apply(c->Fraction(t));
            // Active is read again because apply itself may have killed the tween.
            if (t >= 1.0f && c->active) Finish(*c);
        }
        iterating_ = false;
        Compact();
    }

    static void Finish(TweenCore& c) {
        // Cleared before the callback runs, so a Kill from inside it returns early and the
        // callback cannot run twice.
        c.active = false;
        c.complete = true;
        if (c.onComplete) c.onComplete();
    }

    static void End(TweenCore& c, bool complete) {
        if (!c.active) return;
        if (!complete) {
            c.active = false;
            return;
        }
        // A destroyed target gets no final write, but the completion callback still runs.
        if (!c.bound || c.target) c.apply(c.Fraction(1.0f));
        Finish(c);
    }

    int Kill(const Object* target, bool complete) {
        if (!target) return 0;
        int n = 0;
        // A completion callback may start or kill tweens: work on a copy.
        auto snapshot = tweens_;
        for (auto& c : snapshot) {
            // Tweens that an earlier callback in this loop has ended are passed over and not
            // counted.
            if (c->active && c->bound && c->target.get() == target) {
                End(*c, complete);
                ++n;
            }
        }
        Compact();
        return n;
    }

    void KillAll(bool complete) {
        auto snapshot = tweens_;
        for (auto& c : snapshot) End(*c, complete);
        Compact();
    }

    int ActiveCount() const {
        return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& c) { return c->active; }));
    }

    void Reset() {
        for (auto& c : tweens_) c->active = false;
        tweens_.clear();
    }

private:
    void Compact() {
        // Erasing during Step would shift the entries under its index; Step compacts by itself
        // once its loop is over.
        if (iterating_) return;
        std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& c) { return !c->active; });
    }

    void EnsureHook() {
        // A live token means the hook is still in place. Without a current engine no hook is made,
        // and the next Add tries again.
        if (!hookToken_.expired()) return;
        Engine* engine = Engine::Current();
        if (!engine) return;
        // The token dies with the hook, that is with the engine: its tweens
        // end then, and the next engine gets a hook of its own.
        std::shared_ptr<int> token(new int(0), [](int* p) {
            delete p;
            TweenRunner::Get().Reset();
        });
        // Held weakly here, so that the hook's closure is the token's lasting owner; a strong
        // reference would keep the token from dying with the hook.
        hookToken_ = token;
        engine->AddFrameHook(FramePhase::MainThreadQueue, [token] { TweenRunner::Get().Step(); });
    }

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::weak_ptr<int> hookToken_;
    bool iterating_ = false;
};

StaticReset reset_{"Tween", [] { TweenRunner::Get().Reset(); }};

template <class T>
T LerpUnclamped(const T& a, const T& b, float k) {
    // A k above 1 goes past the end, which lets a curve overshoot: from 10 to 20, k = 1.1 gives
    // 21.
    return a + (b - a) * k;
}

}  // namespace

// --- Tweener

Tweener& Tweener::SetEase(Ease ease) {
    if (core_) {
        core_->ease = ease;
        // Fraction prefers a curve, so one set earlier must go for the ease to take effect.
        core_->curve = nullptr;
    }
    return *this;
}

Tweener& Tweener::SetEase(std::function<float(float)> curve) {
    if (core_) core_->curve = std::move(curve);
    return *this;
}

Tweener& Tweener::SetUnscaledTime(bool unscaled) {
    if (core_) core_->unscaled = unscaled;
    return *this;
}

Tweener& Tweener::OnComplete(Action<> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

Tweener& Tweener::SetTarget(const Object* target) {
    if (core_) {
        core_->target = Ref<Object>(const_cast<Object*>(target));
        // A null target unbinds the tween, which then no longer depends on an object and is not
        // found by Kill for a target.
        core_->bound = target != nullptr;
    }
    return *this;
}

void Tweener::Kill(bool complete) {
    if (core_) TweenRunner::End(*core_, complete);
}

bool Tweener::IsActive() const { return core_ && core_->active; }
bool Tweener::IsComplete() const { return core_ && core_->complete; }
float Tweener::Elapsed() const { return core_ ? core_->elapsed : 0.0f; }
float Tweener::Duration() const { return core_ ? core_->duration : 0.0f; }

// --- Tween

Tweener Tween::Make(std::function<void(float)> apply, float duration) {
    auto core = std::make_shared<TweenCore>();
    core->apply = std::move(apply);
    core->duration = duration;
    // Writes the start value at once, with a plain 0 that bypasses ease and curve; those are
    // usually set on the returned handle, before the first step reads them.
    core->apply(0.0f);
    TweenRunner::Get().Add(core);
    return Tweener(core);
}

Tweener Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return Make([=, f = std::move(onValue)](float k) { f(LerpUnclamped(from, to, k)); }, duration);
}

Tweener Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    // Read once, here; later changes to the value from elsewhere are overwritten by the next step.
    float start = getter();
    return Make([=, s = std::move(setter)](float k) { s(LerpUnclamped(start, endValue, k)); }, duration);
}

Tweener Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    Color start = getter();
    return Make([=, s = std::move(setter)](float k) { s(LerpUnclamped(start, endValue, k)); }, duration);
}

Tweener Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration) {
    Vector3 start = getter();
    return Make([=, s = std::move(setter)](float k) { s(LerpUnclamped(start, endValue, k)); }, duration);
}

Tweener Tween::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration) {
    float start = getter().a;
    return Make(
        [=, g = std::move(getter), s = std::move(setter)](float k) {
            // The colour is read afresh on each call, so changes made to its red, green and blue
            // while the fade runs are kept.
            Color c = g();
            c.a = LerpUnclamped(start, endAlpha, k);
            s(c);
        },
        duration);
}

Tweener Tween::Move(Transform* transform, Vector3 endPosition, float duration) {
    // A dead or null transform gives an empty handle, and setters chained on it do nothing.
    if (!IsAlive(transform)) return {};
    Ref<Transform> ref(transform);
    Vector3 start = transform->position();
    return Make(
               [=](float k) {
                   // Checked here as well as by the runner, since SetTarget may have bound the
                   // tween to another object that outlives this transform.
                   if (Transform* t = ref.get()) t->SetPosition(LerpUnclamped(start, endPosition, k));
               },
               duration)
        .SetTarget(transform);
}

Tweener Tween::Scale(Transform* transform, Vector3 endScale, float duration) {
    if (!IsAlive(transform)) return {};
    Ref<Transform> ref(transform);
    Vector3 start = transform->localScale();
    return Make(
               [=](float k) {
                   if (Transform* t = ref.get()) t->SetLocalScale(LerpUnclamped(start, endScale, k));
               },
               duration)
        .SetTarget(transform);
}

int Tween::Kill(const Object* target, bool complete) { return TweenRunner::Get().Kill(target, complete); }
void Tween::KillAll(bool complete) { TweenRunner::Get().KillAll(complete); }
int Tween::ActiveCount() { return TweenRunner::Get().ActiveCount(); }

}  // namespace engine
