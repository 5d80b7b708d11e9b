/*
 * Moves camera, light, material, particle, texture and layout values between a begin and an end.
 * Each class passes its range to a visitor in Fields, after the base settings, and overrides
 * TweenUpdateRuntime, which Tweener::Sample calls with the shaped factor. Some hold an optional
 * Ref to the thing they change and use the object's own when it is empty. Some also declare a
 * static setter that takes the object, an end value and a duration.
 */
#pragma once
// Tweens of cameras, the scene's light, materials, particles, quads and
// layout cells.
#include <string>

#include "guikit/tweens/Tweener.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {
class Camera;
class ColorQuad;
class ParticleSystem;
class Renderer;
}  // namespace engine
// These are global types: declared inside the tweens' namespace, the same names would mean
// different classes.
class GUILayoutCell;
class GUILayouter;

namespace Modules::Legacy::Tweens {

class TweenFOV : public Tweener {
public:
    // Not passed to Fields, so a listener has to be attached in code.
    engine::Action<> OnFovUpdate;
    float beginFOV = 0.0f;
    float endFOV = 0.0f;

    template <class V>
    void Fields(V& v) {
        // The base settings go first, so a visitor meets ease, duration and delay before the
        // range.
        Tweener::Fields(v);
        v("beginFOV", beginFOV);
        v("endFOV", endFOV);
    }
    // Replaces the base step for this class: the factor advances only if this override calls
    // Tweener::Update.
    void Update() override;

protected:
    // f has been clamped and eased, but with useCurve on the curve's result is passed on as it is,
    // so f may leave 0 to 1.
    void TweenUpdateRuntime(float f, bool isFinished) override;
};

class TweenCameraSize : public Tweener {
public:
    // With both ends at their default of 0 there is no range to move through, so set them before
    // playing.
    float beginSize = 0.0f;
    float endSize = 0.0f;

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("beginSize", beginSize);
        v("endSize", endSize);
    }

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;
};

// A letterbox: the viewport's height, centred vertically.
class TweenCameraHeight : public Tweener {
public:
    float beginHeight = 0.0f;
    float endHeight = 0.0f;

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("beginHeight", beginHeight);
        v("endHeight", endHeight);
    }

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;
};

class TweenAmbientLight : public Tweener {
public:
    engine::Color beginColor;
    engine::Color endColor;

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("beginColor", beginColor);
        v("endColor", endColor);
    }

    // The caller gives just the end colour and the duration; the returned tween can still be given
    // a delay or finish callbacks.
    static TweenAmbientLight* SetGlobalAmbientColor(engine::GameObject* object, engine::Color color, float duration);

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;
};

class TweenMaterialTransparency : public Tweener {
public:
    float beginTransparency = 0.0f;
    float endTransparency = 1.0f;
    std::string shaderTransparencyId;
    engine::Ref<engine::Renderer> materialOwner;  // else the object's renderer

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("beginTransparency", beginTransparency);
        v("endTransparency", endTransparency);
        v("shaderTransparencyId", shaderTransparencyId);
        v("materialOwner", materialOwner);
    }

    // Tweener::Awake samples at once when shouldSetBeginStateAtStart is set, so whatever a sample
    // reads must be ready before the base version is called.
    void Awake() override;
    static TweenMaterialTransparency* SetTransparency(engine::GameObject* object, float transparency, float duration);

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;

private:
    engine::Renderer* Owner() const;
    // Runtime state that Fields does not visit; it starts at 0 in a new component.
    int propertyId = 0;
};

class TweenParticleSystemStartSize : public Tweener {
public:
    // Left alone, the range runs from size 0 to size 1.
    float beginSize = 0.0f;
    float endSize = 1.0f;
    engine::Ref<engine::ParticleSystem> particleSystem;  // else the object's own

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("beginSize", beginSize);
        v("endSize", endSize);
        v("particleSystem", particleSystem);
    }

    static TweenParticleSystemStartSize* SetSize(engine::GameObject* object, float size, float duration);

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;

private:
    engine::ParticleSystem* System() const;
};

class TweenTextureOffset : public Tweener {
public:
    engine::Vector2 beginOffset;
    engine::Vector2 endOffset;
    engine::Ref<engine::ColorQuad> colorQuad;  // else the object's own

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("beginOffset", beginOffset);
        v("endOffset", endOffset);
        v("colorQuad", colorQuad);
    }

    static TweenTextureOffset* SetOffset(engine::GameObject* object, engine::Vector2 offset, float duration);

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;

private:
    engine::ColorQuad* Quad() const;
};

// Grows or shrinks a layout cell and lays its layouters out again.
class TweenGUICellSize : public Tweener {
public:
    float beginSize = 0.0f;
    float endSize = 0.0f;
    engine::Ref<GUILayoutCell> target;  // else the object's own

    template <class V>
    void Fields(V& v) {
        Tweener::Fields(v);
        v("beginSize", beginSize);
        v("endSize", endSize);
        v("target", target);
    }

    void Awake() override;

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override;

private:
    // Neither layouter is passed to Fields, so both start empty and have to be found at run time.
    engine::Ref<GUILayouter> rootLayouter;
    engine::Ref<GUILayouter> cellLayouter;
};

}  // namespace Modules::Legacy::Tweens
