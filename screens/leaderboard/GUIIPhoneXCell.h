/*
 * Declares three layout cells that differ in which phone models enlarge them. The extras are
 * visited as fields, next to those of the base cell, and default to zero, which leaves the size
 * unchanged.
 */
#pragma once
#include "guikit/layout/GUILayoutCell.h"

// Layout cells that grow on notched phone models. This desktop reports no
// such model, so they lay out as plain cells.
class GUIIPhoneXCell : public GUILayoutCell {
public:
    float iPhoneXAdditionalSize = 0.0f;
    // Gives the iPhone 12 models the same extra as the iPhone X.
    bool applyForIphone12 = false;

    template <class V>
    void Fields(V& v) {
        // Fields is a template and cannot be virtual, so each class must pass the visitor on to
        // its base itself.
        GUILayoutCell::Fields(v);
        v("iPhoneXAdditionalSize", iPhoneXAdditionalSize);
        v("applyForIphone12", applyForIphone12);
    }

    void Awake() override;
};

class GUIIPhone12Cell : public GUILayoutCell {
public:
    float iPhone12MiniAdditionalSize = 0.0f;
    float iPhone12OrProAdditionalSize = 0.0f;
    float iPhone12ProMaxAdditionalSize = 0.0f;

    template <class V>
    void Fields(V& v) {
        GUILayoutCell::Fields(v);
        v("iPhone12MiniAdditionalSize", iPhone12MiniAdditionalSize);
        v("iPhone12OrProAdditionalSize", iPhone12OrProAdditionalSize);
        v("iPhone12ProMaxAdditionalSize", iPhone12ProMaxAdditionalSize);
    }

    void Awake() override;
};

// Has no Awake of its own, so no model changes its size.
class GUIIPadProXCell : public GUILayoutCell {
public:
    template <class V>
    void Fields(V& v) {
        GUILayoutCell::Fields(v);
    }
};
