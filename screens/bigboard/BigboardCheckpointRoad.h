#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/sprites/SlicedSprite.h"

// Kept on the map template; the checkpoints lay out their own roads.
class BigboardCheckpointRoad : public engine::Component {
public:
    engine::Ref<engine::Transform> lastCheckpointTransform;
    engine::Ref<engine::Transform> nextCheckpointTransform;
    engine::Ref<engine::SlicedSprite> roadSlicedSprite;

    template <class V>
    void Fields(V& v) {
        v("lastCheckpointTransform", lastCheckpointTransform);
        v("nextCheckpointTransform", nextCheckpointTransform);
        v("roadSlicedSprite", roadSlicedSprite);
    }

    void ConnectCheckpoints() {}
};

// Kept on the map template; it has no behaviour.
class BigboardLocationInfo : public engine::Component {
public:
    template <class V>
    void Fields(V&) {}
};
