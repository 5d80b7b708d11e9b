#pragma once
#include "platform/core/Component.h"
#include "world/ObstacleType.h"

// The base of every obstacle. Only the kind of its template so far.
class ObstacleGeneral : public engine::Component {
public:
    static constexpr const char* ObstacleTypeField = "obstacleType";

    ObstacleType obstacleType = ObstacleType::None;

    ObstacleType GetObstacleType() const { return obstacleType; }

    template <class V>
    void Fields(V& v) {
        v(ObstacleTypeField, obstacleType);
    }
};
