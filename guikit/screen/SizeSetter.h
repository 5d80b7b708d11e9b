/*
 * Provides components that adapt an object to the current screen when it wakes. Awake leads to
 * Init, which calls ForceInit the first time, and that calls the subclass's UpdateSize. Each
 * subclass chooses what to rescale and keeps its own factor types, while rounding and self-removal
 * are shared in the base. The object's values are changed in place, so they must still be
 * base-screen values when Awake runs.
 */
#pragma once
#include "guikit/screen/SizeHelper.h"
#include "platform/core/Component.h"

// Rescales something on its own object by the fit factors once, when made.
class SizeSetter : public engine::Component {
public:
    bool destroyAfterInit = false;
    RoundFloatEnum roundFloatPreference = RoundFloatEnum::DontRoundFloat;
    // Not among the Fields, unlike the two settings above.
    bool start = false;  // already applied

    template <class V>
    void Fields(V& v) {
        v("destroyAfterInit", destroyAfterInit);
        v("roundFloatPreference", roundFloatPreference);
    }

    void Awake() override { Init(); }
    // Applies once: later calls do nothing.
    void Init();
    // Applies the scaling even when it has been applied already, on top of the earlier result.
    void ForceInit();

protected:
    // Must read the current value, scale it and write it back; the base makes sure Init runs it
    // once.
    virtual void UpdateSize() = 0;
};

class PositionSetter : public SizeSetter {
public:
    SizeFactor positionFactorType = SizeFactor::MinFactor;

    template <class V>
    void Fields(V& v) {
        // The base fields are visited first; without this call destroyAfterInit and
        // roundFloatPreference would be left out.
        SizeSetter::Fields(v);
        v("positionFactorType", positionFactorType);
    }

protected:
    void UpdateSize() override;
};

class ScaleSetter : public SizeSetter {
public:
    SizeFactor scaleFactorType = SizeFactor::MinFactor;

    template <class V>
    void Fields(V& v) {
        SizeSetter::Fields(v);
        v("scaleFactorType", scaleFactorType);
    }

protected:
    void UpdateSize() override;
};

class ColliderSetter : public SizeSetter {
public:
    SizeFactor colliderFactorType = SizeFactor::MinFactor;
    Fit colliderFitType = Fit::DontFit;
    // Separate from the collider's type, so the object can move by one ratio while its collider
    // grows by another.
    SizeFactor positionFactorType = SizeFactor::MinFactor;

    template <class V>
    void Fields(V& v) {
        SizeSetter::Fields(v);
        v("colliderFactorType", colliderFactorType);
        v("colliderFitType", colliderFitType);
        v("positionFactorType", positionFactorType);
    }

protected:
    void UpdateSize() override;
};

class MaskSetter : public SizeSetter {
public:
    SizeFactor maskFactorType = SizeFactor::MinFactor;
    SizeFactor positionFactorType = SizeFactor::MinFactor;

    template <class V>
    void Fields(V& v) {
        SizeSetter::Fields(v);
        v("maskFactorType", maskFactorType);
        v("positionFactorType", positionFactorType);
    }

protected:
    void UpdateSize() override;
};

class SpriteSetter : public SizeSetter {
public:
    // Multiplies the sprite's own scale, not the transform's, which ScaleSetter handles.
    SizeFactor spriteFactorType = SizeFactor::MinFactor;
    SizeFactor positionFactorType = SizeFactor::MinFactor;

    template <class V>
    void Fields(V& v) {
        SizeSetter::Fields(v);
        v("spriteFactorType", spriteFactorType);
        v("positionFactorType", positionFactorType);
    }

protected:
    void UpdateSize() override;
};
