#pragma once
#include "world/BackgroundType.h"

// A factor on the random part of an obstacle's gap while a background is current.
struct BackgroundOffsetMultiplierSetting {
    BackgroundType backgroundType = BackgroundType::StartLocation;
    float offsetMultiplier = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("backgroundType", backgroundType);
        v("offsetMultiplier", offsetMultiplier);
    }
};
