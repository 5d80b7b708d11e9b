#pragma once
#include "flight/LevelState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"

// The run. Only its state event so far.
class Level : public engine::Component {
public:
    // Raised at the end of every level-state change with the penguin's position.
    static engine::Event<LevelState, engine::Vector3>& OnLevelStateChanged();
};
