#pragma once
#include "world/AnimatedObstacle.h"

// Mushrooms: a plain animated bouncer.
class MushroomsObstacle : public AnimatedObstacle {
public:
    template <class V>
    void Fields(V& v) {
        AnimatedObstacle::Fields(v);
    }
};
