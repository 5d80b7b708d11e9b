#pragma once
#include "guikit/layout/GUILayoutCell.h"

// The run screen's distance bar, one bar per course section. Only what the
// run screen calls so far.
class ProgressBarColor : public GUILayoutCell {
public:
    float minFill = 0.1f;
    float maxFill = 0.9f;

    template <class V>
    void Fields(V& v) {
        GUILayoutCell::Fields(v);
        v("minFill", minFill);
        v("maxFill", maxFill);
    }

    void Initialize() {}
    void UpdateFill(float distance, bool isIntermediateValue) {
        (void)distance;
        (void)isIntermediateValue;
    }
};
