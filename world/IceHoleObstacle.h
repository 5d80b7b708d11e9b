#pragma once
#include "platform/core/Event.h"
#include "platform/core/StaticState.h"
#include "platform/math/Vector3.h"
#include "world/ObstacleGeneral.h"

// A hole in the ice with piranhas in it. It tells the flight core when the
// piranhas reach and kill the penguin, and when the penguin dives in.
class IceHoleObstacle : public ObstacleGeneral {
public:
    static engine::Event<>& OnFlyingCharacterReached() { return Statics().onFlyingCharacterReached; }
    static engine::Event<>& OnFlyingCharacterKilled() { return Statics().onFlyingCharacterKilled; }
    // The hole's right edge first, then its left edge.
    static engine::Event<engine::Vector3, engine::Vector3>& OnIceHoleEntered() { return Statics().onIceHoleEntered; }

private:
    struct Events {
        engine::Event<> onFlyingCharacterReached;
        engine::Event<> onFlyingCharacterKilled;
        engine::Event<engine::Vector3, engine::Vector3> onIceHoleEntered;
    };
    static Events& Statics() {
        static Events s;
        static engine::StaticReset reset{"IceHoleObstacle", [] { s = Events{}; }};
        return s;
    }
};
